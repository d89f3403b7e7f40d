#include "utilities/searchfile.h"

#include "platform/textfile.h"
#include "utilities/replaceinfile.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>

namespace vm {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("SearchFile", text); }

constexpr qint64 kBlock = 256 * 1024;
constexpr qint64 kBinaryProbe = 64 * 1024;

FileSearchResult outcome(FileSearchResult::Outcome o, const QString& reason = QString())
{
    return {o, reason};
}

bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Two letters outside ASCII fold to ASCII ones: KELVIN SIGN to "k" and LONG S to "s".
bool foldsIntoAscii(const QByteArray& block)
{
    return block.contains("\xE2\x84\xAA") || block.contains("\xC5\xBF");
}

FileSearchResult searchDecoded(QFile& file, const QString& text, bool matchCase)
{
    if (file.size() > kLargestTextFile)
        return outcome(FileSearchResult::Outcome::Unreadable, tr("too large (over 256 MB)"));
    file.seek(0);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return outcome(FileSearchResult::Outcome::Unreadable, file.errorString());
    textfile::Decoded decoded;
    QString reason;
    if (!textfile::decode(bytes, &decoded, &reason))
        return outcome(FileSearchResult::Outcome::Binary, reason);
    const bool found = QString::fromUtf8(decoded.utf8).contains(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return outcome(found ? FileSearchResult::Outcome::Match : FileSearchResult::Outcome::NoMatch);
}

}

FileSearchResult SearchFileForText(const QString& path, const QString& text, bool matchCase,
                                   const std::atomic<bool>* stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return outcome(FileSearchResult::Outcome::Unreadable, file.errorString());
    if (text.isEmpty() || file.size() == 0)
        return outcome(FileSearchResult::Outcome::NoMatch);

    QByteArray head = file.read(kBlock);
    if (file.error() != QFile::NoError)
        return outcome(FileSearchResult::Outcome::Unreadable, file.errorString());
    const bool utf16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
    if (!utf16 && std::memchr(head.constData(), 0, size_t(std::min<qint64>(head.size(), kBinaryProbe))))
        return outcome(FileSearchResult::Outcome::Binary, tr("binary file (it holds NUL bytes)"));
    if (utf16 || !isAscii(text))
        return searchDecoded(file, text, matchCase);

    QByteArray needle = text.toLatin1();
    if (!matchCase)
        std::transform(needle.begin(), needle.end(), needle.begin(), asciiLower);
    const bool mayFold = !matchCase && (needle.contains('k') || needle.contains('s'));
    bool sawFoldingLetter = false;
    QByteArray block = std::move(head);
    while (!block.isEmpty()) {
        if (stopped(stop))
            return outcome(FileSearchResult::Outcome::Stopped);
        if (mayFold && !sawFoldingLetter)
            sawFoldingLetter = foldsIntoAscii(block);
        if (!matchCase)
            std::transform(block.begin(), block.end(), block.begin(), asciiLower);
        if (std::search(block.cbegin(), block.cend(), std::boyer_moore_horspool_searcher(needle.cbegin(), needle.cend()))
            != block.cend())
            return outcome(FileSearchResult::Outcome::Match);
        // Keep the tail so a match across two blocks is still seen.
        const qsizetype keep = std::min<qsizetype>(std::max<qsizetype>(needle.size() - 1, mayFold ? 2 : 0), block.size());
        const QByteArray next = file.read(kBlock);
        if (file.error() != QFile::NoError)
            return outcome(FileSearchResult::Outcome::Unreadable, file.errorString());
        if (next.isEmpty())
            break;
        block = block.right(keep) + next;
    }
    if (sawFoldingLetter)
        return searchDecoded(file, text, matchCase);
    return outcome(FileSearchResult::Outcome::NoMatch);
}

}
