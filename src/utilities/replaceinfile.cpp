#include "utilities/replaceinfile.h"

#include "editor/textops.h"
#include "platform/files/failure.h"
#include "platform/files/linkrule.h"
#include "platform/files/paths.h"
#include "platform/files/regularfile.h"
#include "platform/files/staletemporaries.h"
#include "platform/text/charsetdeclarations.h"
#include "platform/text/charsets.h"
#include "platform/text/memorybudget.h"
#include "platform/text/pagetext.h"
#include "platform/text/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringMatcher>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ReplaceInFile", text); }

template <typename Char>
bool isBreak(Char c)
{
    return c == u'\r' || c == u'\n';
}

// The n units of text from at, fewer where it ends.
template <typename View>
View part(View text, qsizetype at, qsizetype n)
{
    at = std::min(at, text.size());
    return text.sliced(at, std::min(n, text.size() - at));
}

// Length of a line end at i (CR LF, LF or CR), 0 when there is none.
template <typename View>
qsizetype breakLength(View text, qsizetype i)
{
    if (i >= text.size() || !isBreak(text[i]))
        return 0;
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

// The search text as pieces of text separated by line breaks.
QStringList searchPieces(const QString& search)
{
    QString unified = search;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(u'\r', u'\n');
    return unified.split(u'\n');
}

// Length of the match of the pieces at i, or -1.
template <typename View, typename Piece>
qsizetype matchAt(View text, qsizetype i, const QList<Piece>& pieces, Qt::CaseSensitivity cs)
{
    qsizetype at = i;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (k > 0) {
            const qsizetype br = breakLength(text, at);
            if (!br)
                return -1;
            at += br;
        }
        const Piece& piece = pieces.at(k);
        if (part(text, at, piece.size()).compare(piece, cs) != 0)
            return -1;
        at += piece.size();
    }
    return at - i;
}

// The replace loop of either text kind, QString or UTF-8 bytes: find(at) gives the next place
// where the first piece starts, written(match) what replaces a match. The text itself when
// nothing matched.
template <typename View, typename Text, typename Piece, typename Find, typename Written>
Text replaceMatches(const Text& text, const QList<Piece>& pieces, const Written& written, Qt::CaseSensitivity cs,
                    const Find& find, int* count)
{
    const View haystack(text);
    const Piece& first = pieces.first();
    Text out;
    qsizetype from = 0;   // start of the text not yet copied
    qsizetype at = 0;
    while (at < haystack.size()) {
        // The next place where the first piece (or, when it is empty, a line break) starts.
        qsizetype candidate = -1;
        if (!first.isEmpty()) {
            candidate = find(at);
        } else {
            for (qsizetype i = at; i < haystack.size(); ++i)
                if (isBreak(haystack[i])) {
                    candidate = i;
                    break;
                }
        }
        if (candidate < 0)
            break;
        const qsizetype length = pieces.size() == 1 ? first.size() : matchAt(haystack, candidate, pieces, cs);
        if (length <= 0) {
            at = candidate + 1;
            continue;
        }
        if (out.isNull())
            out.reserve(text.size() + 64);
        out.append(haystack.sliced(from, candidate - from));
        out.append(written(haystack.sliced(candidate, length)));
        ++*count;
        at = from = candidate + length;
    }
    if (*count == 0)
        return text;
    out.append(haystack.sliced(from));
    return out;
}

// Where a piece of search bytes (not empty) next starts in a text, ASCII letters in either case
// when cs says so. Each case of its first byte is looked for by memchr once as the search goes
// on, so a common first letter costs no rescans.
class PieceFinder {
public:
    PieceFinder(QByteArrayView text, QByteArrayView piece, Qt::CaseSensitivity cs)
        : m_text(text)
        , m_piece(piece)
        , m_cs(cs)
    {
        const char c = piece.isEmpty() ? '\0' : piece.front();
        m_firsts[0] = m_firsts[1] = c;
        if (cs == Qt::CaseInsensitive && (c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
            m_firsts[0] = char(c | 0x20);
            m_firsts[1] = char(c & ~0x20);
        }
    }

    qsizetype indexIn(qsizetype from)
    {
        const qsizetype last = m_text.size() - m_piece.size();
        while (from <= last) {
            const qsizetype at = std::min(next(0, from), next(1, from));
            if (at > last)
                return -1;
            if (m_text.sliced(at, m_piece.size()).compare(m_piece, m_cs) == 0)
                return at;
            from = at + 1;
        }
        return -1;
    }

private:
    // The next place of first byte k at or after from; the text's size when there is none.
    qsizetype next(int k, qsizetype from)
    {
        if (m_next[k] < from) {
            const void* p = std::memchr(m_text.data() + from, m_firsts[k], size_t(m_text.size() - from));
            m_next[k] = p ? static_cast<const char*>(p) - m_text.data() : m_text.size();
        }
        return m_next[k];
    }

    QByteArrayView m_text, m_piece;
    Qt::CaseSensitivity m_cs;
    char m_firsts[2] = {};
    qsizetype m_next[2] = {-1, -1};
};

// Whether matching the UTF-8 bytes finds what matching the decoded text does. Case folding
// outside ASCII is Unicode's alone, and two letters outside ASCII fold to ASCII ones: the long
// s (U+017F) to s and the Kelvin sign (U+212A) to k.
bool bytesMatchAsText(const QByteArray& utf8, const QString& search, bool matchCase)
{
    if (!search.isValidUtf16())
        return false;
    if (matchCase)
        return true;
    const bool ascii = std::all_of(search.cbegin(), search.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return false;
    const bool foldedInto = std::any_of(search.cbegin(), search.cend(), [](QChar c) {
        return c.toLower() == u's' || c.toLower() == u'k';
    });
    return !foldedInto || (!utf8.contains("\xC5\xBF") && !utf8.contains("\xE2\x84\xAA"));
}

struct FileStamp {
    qint64 size = -1;
    qint64 mtimeNs = -1;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileStamp& o) const
    {
        return size == o.size && mtimeNs == o.mtimeNs && device == o.device && inode == o.inode;
    }
};

FileStamp stampOf(const struct stat& st)
{
    return {st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_dev, st.st_ino};
}

bool stamp(const QString& path, FileStamp* out)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *out = stampOf(st);
    return true;
}

// The text with its replacements, as UTF-8; false when nothing in it changed. The bytes are
// matched as they are where that finds what matching the text does, sparing two conversions
// of the whole text.
bool replacedText(const QByteArray& utf8, const QString& search, const QString& replacement,
                  const ReplaceOptions& options, const QByteArray& lineEnd, QByteArray* out, int* count)
{
    if (replaceAllUtf8(utf8, search, replacement, options.matchCase, options.preserveCase, lineEnd, out, count))
        return *count > 0 && *out != utf8;
    const QString text = pagetext::text(utf8);
    const QString changed = replaceAll(text, search, replacement, options.matchCase, options.preserveCase,
                                       QString::fromLatin1(lineEnd), count);
    if (*count == 0 || changed == text)
        return false;
    *out = pagetext::bytes(changed);
    return true;
}

// Makes the backup folder beside path, the user's alone (it holds the old text of pages), by the
// path rule: a link another user planted is never followed (the backup itself is written by
// the rule too).
bool makeBackupFolder(const QString& path, QString* error)
{
    QString reason;
    if (paths::makePrivateDir(QFileInfo(path).dir().filePath(QStringLiteral("backup")), &reason))
        return true;
    *error = tr("no backup could be made: %1").arg(reason);
    return false;
}

// Whether the save that follows can replace the file, asked before its backup is made:
// the shared save check, then the target's folder takes a new file or the target itself can
// be written.
bool canRewrite(savefile::Batch& writer, const QString& path, QString* target, QString* error)
{
    if (!writer.resolve(path, target, error))
        return false;
    const QFileInfo info(*target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0 && ::access(QFile::encodeName(info.filePath()).constData(), W_OK) != 0) {
        *error = vm::errnoText(errno);
        return false;
    }
    return true;
}

// Removes the names of a page that runs cut off left behind: hidden names in the pattern of the
// program's temporaries beside the page (at `file`, its own link followed) and in its backup
// folder, and a backup that is still a name of the page (a run cut off before it wrote the page).
// Only the user's own files go, each by its name in its folder as held by the path rule.
void dropLeftNames(const QString& path, const QString& file, const struct stat& page)
{
    const QString name = QFileInfo(path).fileName();
    if (const linkrule::HeldFolder folder = linkrule::openFolder(QFileInfo(file).absolutePath(), nullptr); folder.isOpen())
        removeStaleTemporaries(folder.fd(), {QFileInfo(file).fileName()});
    const linkrule::HeldFolder backup = linkrule::openFolder(QFileInfo(path).dir().filePath(QStringLiteral("backup")), nullptr);
    if (!backup.isOpen())
        return;
    removeStaleTemporaries(backup.fd(), {name});
    const QByteArray native = QFile::encodeName(name);
    struct stat st {};
    if (::fstatat(backup.fd(), native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
        && regularfile::sameFile(st, page))
        ::unlinkat(backup.fd(), native.constData(), 0);
}

}

QString replaceTextRefusal(const QString& search, const QString& replacement)
{
    const QString refusal = textfile::outsideTextRefusal(search);
    return refusal.isEmpty() ? textfile::outsideTextRefusal(replacement) : refusal;
}

QString replaceAll(const QString& text, const QString& search, const QString& replacement, bool matchCase,
                   bool preserveCase, const QString& lineEnd, int* count)
{
    *count = 0;
    if (search.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringList pieces = searchPieces(search);
    // Built once: a plain indexOf folds case one character at a time.
    const QStringMatcher matcher(pieces.first(), cs);
    const QString written = searchPieces(replacement).join(lineEnd);
    const bool carryCase = preserveCase && !matchCase;
    return replaceMatches<QStringView>(
        text, pieces,
        [&](QStringView matched) { return carryCase ? textops::matchCase(matched.toString(), written) : written; }, cs,
        [&](qsizetype at) { return matcher.indexIn(text, at); }, count);
}

bool replaceAllUtf8(const QByteArray& utf8, const QString& search, const QString& replacement, bool matchCase,
                    bool preserveCase, const QByteArray& lineEnd, QByteArray* out, int* count)
{
    if (!bytesMatchAsText(utf8, search, matchCase))
        return false;
    *count = 0;
    if (search.isEmpty()) {
        *out = utf8;
        return true;
    }
    // Without case the pieces are ASCII, which a byte comparison without case takes as the text's does.
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<QByteArray> pieces;
    for (const QString& piece : searchPieces(search))
        pieces << piece.toUtf8();
    const QString typed = searchPieces(replacement).join(QString::fromLatin1(lineEnd));
    const QByteArray written = typed.toUtf8();
    const bool carryCase = preserveCase && !matchCase;
    PieceFinder finder(utf8, pieces.first(), cs);
    *out = replaceMatches<QByteArrayView>(
        utf8, pieces,
        [&](QByteArrayView matched) {
            return carryCase ? pagetext::bytes(textops::matchCase(pagetext::text(matched), typed)) : written;
        },
        cs, [&](qsizetype at) { return finder.indexIn(at); }, count);
    return true;
}

struct ReplaceBatch::Ready {
    QString path;
    QString file;     // the file itself, the user's own link followed
    QString backup;   // where its backup goes, if one is made
    FileStamp before;
    ReplaceResult result;
    int target = -1;   // its new bytes staged in the writer's batch
};

ReplaceBatch::ReplaceBatch(const ReplaceOptions& options) : m_options(options) {}

ReplaceBatch::~ReplaceBatch() = default;

qsizetype ReplaceBatch::pending() const { return qsizetype(m_ready.size()); }

bool ReplaceBatch::add(const QString& path, const QString& search, const QString& replacement, ReplaceResult* out)
{
    *out = ReplaceResult();
    if (const QString refusal = replaceTextRefusal(search, replacement); !refusal.isEmpty()) {
        out->error = refusal;
        return false;
    }
    // The file is read, decoded, replaced and encoded whole: asked of the memory rule first.
    if (const qint64 size = QFileInfo(path).size(); size >= memorybudget::askedFrom) {
        if (const QString refusal = memorybudget::stepRefusal(memorybudget::Step::FileReplace, size, 0, 0);
            !refusal.isEmpty()) {
            out->error = refusal;
            return false;
        }
    }
    QByteArray original;
    struct stat st {};
    QString why;
    const auto read = [&] {
        if (regularfile::read(path, &original, &why, kLargestTextFile, &st))
            return true;
        out->error = errno == EFBIG ? tr("the file is too large (over 256 MB)") : why;
        return false;
    };
    if (!read())
        return false;
    if (st.st_nlink > 1) {
        // Names the program made itself never keep a page from being changed.
        QString file;
        m_writer.resolve(path, &file, &why);
        dropLeftNames(path, file.isEmpty() ? path : file, st);
        if (!read())
            return false;
    }
    if (st.st_nlink > 1) {
        out->error = tr("the file has other hard links, which a rewrite would separate from it");
        return false;
    }
    const FileStamp before = stampOf(st);

    textfile::Decoded decoded;
    if (!textfile::decode(original, &decoded, &out->error, path))
        return false;
    // A file without line ends gets CR LF for a line break in the replacement.
    const bool hasLineEnd = decoded.utf8.contains('\n') || decoded.utf8.contains('\r');
    const QByteArray lineEnd = textfile::lineEndBytes(hasLineEnd ? decoded.format.lineEnd : textfile::LineEnd::CRLF);
    QByteArray utf8;
    if (!replacedText(decoded.utf8, search, replacement, m_options, lineEnd, &utf8, &out->replacements))
        return false;
    // Pure ASCII says nothing of the page's charset, and a declaration the replacement changed
    // names the one it is now in: the declaration decides, as on a save.
    const bool ascii = std::all_of(original.cbegin(), original.cend(), [](char c) { return uchar(c) < 0x80; });
    const bool fromFile = !(ascii && decoded.format.encoding == textfile::Encoding::Utf8 && !decoded.format.bom);
    const charsets::Reading reading = charsets::readingOf(path);
    decoded.format = textfile::formatToWrite(decoded.format, fromFile, charsets::declaredLabel(decoded.utf8, reading),
                                             charsets::declaredLabel(utf8, reading));
    const textfile::Encoded encoded = textfile::encodeChecked(utf8, decoded.format);
    if (!encoded.lossless) {
        out->error = tr("the replacement holds characters that the file's encoding (%1) cannot hold")
                         .arg(textfile::encodingName(decoded.format));
        return false;
    }
    if (m_options.mayWrite && !m_options.mayWrite()) {
        out->cancelled = true;
        return false;
    }
    // No backup of a file that is then left unchanged.
    FileStamp now;
    if (!stamp(path, &now) || !(now == before)) {
        out->error = tr("the file changed while it was being processed");
        return false;
    }
    QString target;
    if (!canRewrite(m_writer, path, &target, &out->error))
        return false;
    Ready ready{path, target, {}, before, *out, -1};
    const QString folder = QFileInfo(path).absolutePath();
    if (m_options.backup) {
        if (!m_backupFolders.contains(folder)) {
            if (!makeBackupFolder(path, &out->error))
                return false;
            m_backupFolders.insert(folder);
        }
        const QString named = QDir(QDir(folder).filePath(QStringLiteral("backup"))).filePath(QFileInfo(path).fileName());
        if (!m_writer.resolve(named, &ready.backup, &why)) {
            out->error = tr("no backup could be made: %1").arg(tr("Cannot save %1: %2.").arg(named, why));
            return false;
        }
    }
    ready.target = m_writer.stage(target, encoded.bytes, std::nullopt, &why);
    if (ready.target < 0) {
        out->error = tr("Cannot save %1: %2").arg(path, why);
        return false;
    }
    m_ready.push_back(std::move(ready));
    return true;
}

// The backup of a file about to get its new bytes: the old file itself under the backup's name
// where the new bytes replace it by a rename (no copy to write, no blocks to free), else a copy.
bool ReplaceBatch::keepBackup(const Ready& ready, QString* error)
{
    QString why;
    if (m_writer.keepOld(ready.target, ready.backup, &why))
        return true;
    *error = why == regularfile::replacedText()
        ? tr("the file changed while it was being processed")
        : tr("no backup could be made: %1").arg(tr("Cannot save %1: %2").arg(ready.backup, why));
    return false;
}

QList<std::pair<QString, ReplaceResult>> ReplaceBatch::flush()
{
    QString synced;
    const bool durable = m_writer.sync(&synced);
    const auto commit = [this](Ready& ready) {
        QString why;
        if (m_writer.commit(ready.target, &why)) {
            ready.result.written = true;
            return;
        }
        ready.result.error = why == regularfile::replacedText() ? tr("the file changed while it was being processed")
                                                                : tr("Cannot save %1: %2").arg(ready.path, why);
        m_writer.discard(ready.target);
    };
    // Files written in place go last: the old bytes of all of them are kept durably at once.
    std::vector<Ready*> inPlace;
    for (Ready& ready : m_ready) {
        ReplaceResult& result = ready.result;
        FileStamp now;
        if (!durable)
            result.error = tr("Cannot save %1: %2").arg(ready.path, synced);
        else if (!stamp(ready.path, &now) || !(now == ready.before))
            result.error = tr("the file changed while it was being processed");
        else if (!ready.backup.isEmpty() && !keepBackup(ready, &result.error)) {
        } else if (m_writer.writesInPlace(ready.target)) {
            inPlace.push_back(&ready);
            continue;
        } else {
            commit(ready);
            continue;
        }
        m_writer.discard(ready.target);
    }
    for (Ready* ready : inPlace)
        commit(*ready);
    QList<std::pair<QString, ReplaceResult>> done;
    for (const Ready& ready : m_ready)
        done.append({ready.path, ready.result});
    m_ready.clear();
    m_writer.syncFolders();
    return done;
}

QStringList ReplaceBatch::discardAll()
{
    QStringList paths;
    for (const Ready& ready : m_ready) {
        m_writer.discard(ready.target);
        paths << ready.path;
    }
    m_ready.clear();
    return paths;
}

ReplaceResult ReplaceInFile(const QString& path, const QString& search, const QString& replacement,
                            const ReplaceOptions& options)
{
    ReplaceBatch batch(options);
    ReplaceResult result;
    if (!batch.add(path, search, replacement, &result))
        return result;
    return batch.flush().value(0).second;
}

bool ReadFileLines(const QString& path, QString* text, QString* error)
{
    return textfile::readText(path, text, nullptr, error);
}

bool WriteFileText(const QString& path, const QString& text, QString* error)
{
    return textfile::writeAs(writers::Writer::ScriptText, path, text.toUtf8(), QString(), error);
}

}
