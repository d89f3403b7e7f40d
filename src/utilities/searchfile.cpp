#include "utilities/searchfile.h"

#include "editor/literalfind.h"
#include "platform/files/regularfile.h"
#include "platform/text/textfile.h"
#include "utilities/replaceinfile.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("SearchFile", text); }

constexpr qsizetype kBlock = 256 * 1024;
constexpr qsizetype kBinaryProbe = 64 * 1024;

FileSearchResult outcome(FileSearchResult::Outcome o, const QString& reason = QString())
{
    return {o, reason};
}

FileSearchResult failed() { return outcome(FileSearchResult::Outcome::Unreadable, qt_error_string(errno)); }

bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Two letters outside ASCII fold to ASCII ones: KELVIN SIGN to "k" and LONG S to "s", in UTF-8 or
// in gb18030's four-byte codes (which GBK pages are read with too); no other charset has them.
bool foldsIntoAscii(const char* bytes, qsizetype size)
{
    const auto has = [&](const char* code, size_t length) { return ::memmem(bytes, size_t(size), code, length) != nullptr; };
    return has("\xE2\x84\xAA", 3) || has("\xC5\xBF", 2) || has("\x81\x36\xBF\x32", 4) || has("\x81\x30\x97\x37", 4);
}
// The longest of those codes, less one: the bytes kept from a block for the next to see them whole.
constexpr qsizetype kFoldingCodeTail = 3;

// Whether bytes of an ASCII text found at `at` read as that text whatever the file's charset. In
// Shift_JIS, Big5, GBK, gb18030 and EUC-KR a lead byte takes an ASCII letter or digit after it as
// its trail, so the byte before must be ASCII; in ISO-2022-JP every byte of a kanji is ASCII, so
// no escape may come before.
bool readsAsFound(const char* bytes, qsizetype at, bool escapedBefore)
{
    return (at == 0 || uchar(bytes[at - 1]) < 0x80) && !escapedBefore && !std::memchr(bytes, '\x1B', size_t(at));
}

// Reads until size bytes or the end of the file; -1 with errno on an error.
qsizetype readUpTo(int fd, char* into, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, into + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Looks for the text in the file read whole from its start and decoded. Text already `foundInBytes`
// is there as they are wherever the file's charset reads every ASCII byte as itself.
FileSearchResult searchDecoded(int fd, const QString& path, const literalfind::Literal& text, bool foundInBytes = false)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failed();
    if (st.st_size > kLargestTextFile)
        return outcome(FileSearchResult::Outcome::Unreadable, tr("too large (over 256 MB)"));
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return failed();
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        const qsizetype n = readUpTo(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0)
            return failed();
        size += n;
        if (size < bytes.size())
            break;
        // The file grew since it was measured.
        if (bytes.size() > kLargestTextFile)
            return outcome(FileSearchResult::Outcome::Unreadable, tr("too large (over 256 MB)"));
        bytes.resize(bytes.size() * 2);
    }
    bytes.truncate(size);
    if (foundInBytes && textfile::keepsAsciiBytes(textfile::readingFormat(bytes, path)))
        return outcome(FileSearchResult::Outcome::Match);
    textfile::Decoded decoded;
    QString reason;
    if (!textfile::decode(bytes, &decoded, &reason, path))
        return outcome(FileSearchResult::Outcome::Binary, reason);
    const bool found = literalfind::findForward(decoded.utf8, 0, text, false).has_value();
    return outcome(found ? FileSearchResult::Outcome::Match : FileSearchResult::Outcome::NoMatch);
}

}

FileTextSearch::FileTextSearch(const QString& text, bool matchCase)
    : m_inBytes(isAscii(text))
    , m_decoded(text, matchCase, false)
{
    if (!m_inBytes || text.isEmpty())
        return;
    m_needle = text.toLatin1();
    for (int c = 0; c < 256; ++c)
        m_fold[size_t(c)] = matchCase ? (unsigned char)(c) : (unsigned char)(asciiLower(char(c)));
    if (!matchCase)
        std::transform(m_needle.begin(), m_needle.end(), m_needle.begin(), asciiLower);
    m_mayFold = !matchCase && (m_needle.contains('k') || m_needle.contains('s'));
    // Horspool's shifts, by the byte as compared.
    const qsizetype m = m_needle.size();
    for (int c = 0; c < 256; ++c) {
        qsizetype shift = m;
        for (qsizetype i = 0; i + 1 < m; ++i)
            if (m_fold[size_t(c)] == (unsigned char)(m_needle[i]))
                shift = m - 1 - i;
        m_skip[size_t(c)] = shift;
    }
}

qsizetype FileTextSearch::indexIn(const char* bytes, qsizetype size) const
{
    const qsizetype m = m_needle.size();
    const auto* hay = reinterpret_cast<const unsigned char*>(bytes);
    const auto* needle = reinterpret_cast<const unsigned char*>(m_needle.constData());
    const unsigned char last = needle[m - 1];
    for (qsizetype at = 0; at + m <= size; at += m_skip[hay[at + m - 1]]) {
        if (m_fold[hay[at + m - 1]] != last)
            continue;
        qsizetype i = 0;
        while (i + 1 < m && m_fold[hay[at + i]] == needle[i])
            ++i;
        if (i + 1 == m)
            return at;
    }
    return -1;
}

FileSearchResult FileTextSearch::search(const QString& path, const std::atomic<bool>* stop)
{
    // Through the regular-file open, so that a pipe or device put in the file's place cannot
    // hold the search.
    QString why;
    const Descriptor file(regularfile::openAt(AT_FDCWD, QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW,
                                              nullptr, nullptr, &why));
    if (file.get() < 0)
        return outcome(FileSearchResult::Outcome::Unreadable, why);
    if (m_decoded.isEmpty())
        return outcome(FileSearchResult::Outcome::NoMatch);

    // The block, behind room for the tail of the block before it.
    const qsizetype room = std::max(m_needle.size(), kFoldingCodeTail);
    if (m_buffer.empty())
        m_buffer.resize(size_t(room + kBlock));
    char* const block = m_buffer.data() + room;
    qsizetype size = readUpTo(file.get(), block, kBlock);
    if (size < 0)
        return failed();
    if (size == 0)
        return outcome(FileSearchResult::Outcome::NoMatch);
    const bool utf16 = size >= 2 && (std::memcmp(block, "\xFF\xFE", 2) == 0 || std::memcmp(block, "\xFE\xFF", 2) == 0);
    if (!utf16 && std::memchr(block, 0, size_t(std::min(size, kBinaryProbe))))
        return outcome(FileSearchResult::Outcome::Binary, tr("binary file (it holds NUL bytes)"));
    if (utf16 || !m_inBytes)
        return searchDecoded(file.get(), path, m_decoded);

    bool sawFoldingLetter = false;
    bool sawEscape = false;
    qsizetype tail = 0;   // bytes of the block before, kept just in front of this one
    for (;;) {
        if (stopped(stop))
            return outcome(FileSearchResult::Outcome::Stopped);
        const char* const from = block - tail;
        if (m_mayFold && !sawFoldingLetter)
            sawFoldingLetter = foldsIntoAscii(from, tail + size);
        // Found in the raw bytes, the text is there as they stand where no charset can read them
        // otherwise; else the file's charset tells.
        if (const qsizetype at = indexIn(from, tail + size); at >= 0)
            return readsAsFound(from, at, sawEscape) ? outcome(FileSearchResult::Outcome::Match)
                                                     : searchDecoded(file.get(), path, m_decoded, true);
        sawEscape = sawEscape || std::memchr(block, '\x1B', size_t(size));
        // Keep the tail so a match across two blocks is still seen, with the byte before it.
        const qsizetype keep = std::min(std::max(m_needle.size(), m_mayFold ? kFoldingCodeTail : 0), tail + size);
        std::memmove(block - keep, block + size - keep, size_t(keep));
        tail = keep;
        size = readUpTo(file.get(), block, kBlock);
        if (size < 0)
            return failed();
        if (size == 0)
            break;
    }
    if (sawFoldingLetter)
        return searchDecoded(file.get(), path, m_decoded);
    return outcome(FileSearchResult::Outcome::NoMatch);
}

FileSearchResult SearchFileForText(const QString& path, const QString& text, bool matchCase,
                                   const std::atomic<bool>* stop)
{
    return FileTextSearch(text, matchCase).search(path, stop);
}

}
