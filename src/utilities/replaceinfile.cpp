#include "utilities/replaceinfile.h"

#include "editor/literalfind.h"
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
#include <algorithm>
#include <functional>
#include <optional>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ReplaceInFile", text); }

// The search text as pieces of text separated by line breaks.
QStringList searchPieces(const QString& search)
{
    QString unified = search;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(u'\r', u'\n');
    return unified.split(u'\n');
}

// A text with each of its line ends as one LF, and where each LF that stands for a CR LF is.
class LineEndsAsLf {
public:
    explicit LineEndsAsLf(QByteArrayView utf8)
    {
        m_text.reserve(utf8.size());
        qsizetype from = 0;
        for (qsizetype cr; (cr = utf8.indexOf('\r', from)) >= 0;) {
            m_text.append(utf8.sliced(from, cr - from));
            const bool pair = cr + 1 < utf8.size() && utf8[cr + 1] == '\n';
            if (pair)
                m_joined.push_back(m_text.size());
            m_text.append('\n');
            from = cr + (pair ? 2 : 1);
        }
        m_text.append(utf8.sliced(from));
    }
    QByteArrayView text() const { return m_text; }
    // The offset in the text it was made from of an offset in this one.
    qsizetype original(qsizetype at) const
    {
        return at + (std::lower_bound(m_joined.begin(), m_joined.end(), at) - m_joined.begin());
    }

private:
    QByteArray m_text;
    std::vector<qsizetype> m_joined;
};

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

// The text with its replacements, as UTF-8; false when nothing in it changed.
bool replacedText(const QByteArray& utf8, const QString& search, const QString& replacement,
                  const ReplaceOptions& options, const QByteArray& lineEnd, QByteArray* out, int* count)
{
    *out = replaceAllUtf8(utf8, search, replacement, options.matchCase, options.preserveCase, lineEnd, count);
    return *count > 0 && *out != utf8;
}

// The charset a declaration label names, for messages.
QString charsetName(QStringView label)
{
    const QByteArray encoding = charsets::encodingForLabel(label);
    return encoding.isEmpty() ? tr("none") : QString::fromLatin1(encoding);
}

// The bytes a page whose text was replaced (`replaced`, by `replace`) is written as: in the
// charset it was read in, every byte outside the matches as it was. A replacement that changes
// the charset the page declares changes no other byte either: the page is written only where
// browsers then read it as it read before, with the replacements in place. A page that said
// nothing of its charset when read (pure ASCII, or Windows-1252 as a guess) reads as the new
// declaration has it, and must be valid in it. False with the reason when it cannot be written.
bool bytesToWrite(const QString& path, const QByteArray& original, const textfile::Decoded& decoded,
                  const QByteArray& replaced, const std::function<bool(const QByteArray&, QByteArray*)>& replace,
                  QByteArray* bytes, QString* error)
{
    const bool ascii = std::all_of(original.cbegin(), original.cend(), [](char c) { return uchar(c) < 0x80; });
    const bool fromFile = !(ascii && decoded.format.encoding == textfile::Encoding::Utf8 && !decoded.format.bom);
    const charsets::Reading reading = charsets::readingOf(path);
    const QString before = charsets::declaredLabel(decoded.utf8, reading);
    const QString now = charsets::declaredLabel(replaced, reading);
    const auto cannotHold = [&](const textfile::Format& format) {
        *error = tr("the replacement holds characters that the file's encoding (%1) cannot hold")
                     .arg(textfile::encodingName(format));
        return false;
    };
    if (charsets::encodingForLabel(now) == charsets::encodingForLabel(before)) {
        const textfile::Format format = textfile::formatToWrite(decoded.format, fromFile, before, now);
        textfile::Encoded encoded = textfile::encodeChecked(replaced, format);
        if (!encoded.lossless)
            return cannotHold(format);
        *bytes = std::move(encoded.bytes);
        return true;
    }
    textfile::Format format = decoded.format;
    QByteArray expected = replaced;
    if (!fromFile || decoded.format.guessed) {
        qsizetype held = 0;
        const textfile::Decoded declared = textfile::decodeAs(original, textfile::formatForLabel(now), &held);
        if (held > 0) {
            *error = tr("with the declaration the replacement leaves (%1), the page holds bytes that are no %1 "
                        "characters: browsers would show U+FFFD for them")
                         .arg(charsetName(now));
            return false;
        }
        if (!replace(declared.utf8, &expected))
            return false;
        format = declared.format;
    }
    textfile::Encoded encoded = textfile::encodeChecked(expected, format);
    if (!encoded.lossless)
        return cannotHold(format);
    textfile::Decoded after;
    if (textfile::decode(encoded.bytes, &after, nullptr, path) && after.utf8 == expected
        && textfile::readNotice(path, after.format, now).isEmpty()) {
        *bytes = std::move(encoded.bytes);
        return true;
    }
    *error = tr("the page's other bytes are %2, and would read as other text with the declaration the replacement "
                "leaves (%1): Replace in Files changes no byte outside what it finds. Change the declaration in the "
                "page itself for its save to write the page in the charset it names")
                 .arg(charsetName(now), textfile::encodingName(format));
    return false;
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

QByteArray replaceAllUtf8(const QByteArray& utf8, const QString& search, const QString& replacement, bool matchCase,
                          bool preserveCase, const QByteArray& lineEnd, int* count)
{
    *count = 0;
    if (search.isEmpty())
        return utf8;
    // Found as Find in Files finds text; a line break searched for matches any line end.
    const QStringList pieces = searchPieces(search);
    const literalfind::Literal literal(pieces.join(u'\n'), matchCase, false);
    std::optional<LineEndsAsLf> lf;
    if (pieces.size() > 1)
        lf.emplace(utf8);
    const QString typed = searchPieces(replacement).join(QString::fromLatin1(lineEnd));
    const QByteArray written = typed.toUtf8();
    const bool carryCase = preserveCase && !matchCase;
    QByteArray out;
    qsizetype from = 0;   // start of the text not yet copied
    literalfind::forEachMatch(lf ? lf->text() : QByteArrayView(utf8), literal, [&](literalfind::ByteRange m) {
        const qsizetype start = lf ? lf->original(m.start) : m.start;
        const qsizetype end = lf ? lf->original(m.end) : m.end;
        if (out.isNull())
            out.reserve(utf8.size() + 64);
        out.append(QByteArrayView(utf8).sliced(from, start - from));
        out.append(carryCase ? pagetext::bytes(textops::matchCase(pagetext::text(utf8.sliced(start, end - start)), typed))
                             : written);
        ++*count;
        from = end;
    });
    if (*count == 0)
        return utf8;
    out.append(QByteArrayView(utf8).sliced(from));
    return out;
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
    const auto replace = [&](const QByteArray& text, QByteArray* replaced) {
        return replacedText(text, search, replacement, m_options, lineEnd, replaced, &out->replacements);
    };
    QByteArray utf8;
    QByteArray bytes;
    if (!replace(decoded.utf8, &utf8) || !bytesToWrite(path, original, decoded, utf8, replace, &bytes, &out->error))
        return false;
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
    ready.target = m_writer.stage(target, bytes, std::nullopt, &why);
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
