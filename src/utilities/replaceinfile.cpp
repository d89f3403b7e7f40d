#include "utilities/replaceinfile.h"

#include "platform/charsets.h"
#include "platform/failure.h"
#include "platform/linkrule.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ReplaceInFile", text); }

bool isBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Length of a line end at i (CR LF, LF or CR), 0 when there is none.
qsizetype breakLength(QStringView text, qsizetype i)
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
qsizetype matchAt(QStringView text, qsizetype i, const QStringList& pieces, Qt::CaseSensitivity cs)
{
    qsizetype at = i;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (k > 0) {
            const qsizetype br = breakLength(text, at);
            if (!br)
                return -1;
            at += br;
        }
        const QString& piece = pieces.at(k);
        if (text.mid(at, piece.size()).compare(piece, cs) != 0)
            return -1;
        at += piece.size();
    }
    return at - i;
}

struct FileStamp {
    qint64 size = -1;
    qint64 mtimeNs = -1;
    nlink_t links = 0;
    bool operator==(const FileStamp& o) const { return size == o.size && mtimeNs == o.mtimeNs; }
};

bool stamp(const QString& path, FileStamp* out)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    out->size = st.st_size;
    out->mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out->links = st.st_nlink;
    return true;
}

bool makeBackup(const QString& path, const QByteArray& original, QString* error)
{
    const QFileInfo info(path);
    const QString folder = info.dir().filePath(QStringLiteral("backup"));
    // The folder is made in the file's folder as held by the path rule; the backup itself is
    // written by the rule too, so a link another user planted in either is never followed.
    QString reason;
    const linkrule::HeldFolder parent = linkrule::openFolder(info.absolutePath(), &reason);
    if (!parent.isOpen()) {
        *error = tr("no backup could be made: %1: %2").arg(info.absolutePath(), reason);
        return false;
    }
    if (::mkdirat(parent.fd(), "backup", 0777) != 0 && errno != EEXIST) {
        *error = tr("no backup could be made: the folder %1 could not be created (%2)")
                     .arg(folder, vm::errnoText(errno));
        return false;
    }
    struct stat st {};
    if (::fstatat(parent.fd(), "backup", &st, 0) != 0 || !S_ISDIR(st.st_mode)) {
        *error = tr("no backup could be made: %1 is not a folder").arg(folder);
        return false;
    }
    if (!textfile::writeFileAtomic(QDir(folder).filePath(info.fileName()), original, &reason)) {
        *error = tr("no backup could be made: %1").arg(reason);
        return false;
    }
    return true;
}

// Whether the save that follows can replace the file, asked before its backup is made:
// the shared save check, then the target's folder takes a new file or the target itself can
// be written.
bool canRewrite(const QString& path, QString* error)
{
    QString target;
    if (!textfile::canSave(path, &target, error))
        return false;
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0 && ::access(QFile::encodeName(info.filePath()).constData(), W_OK) != 0) {
        *error = vm::errnoText(errno);
        return false;
    }
    return true;
}

ReplaceResult failed(const QString& reason)
{
    ReplaceResult r;
    r.error = reason;
    return r;
}

}

QString replaceAll(const QString& text, const QString& search, const QString& replacement, bool matchCase,
                   const QString& lineEnd, int* count)
{
    *count = 0;
    if (search.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringList pieces = searchPieces(search);
    QString written = searchPieces(replacement).join(lineEnd);
    const QString& first = pieces.first();
    QString out;
    qsizetype from = 0;   // start of the text not yet copied
    qsizetype at = 0;
    while (at < text.size()) {
        // The next place where the first piece (or, when it is empty, a line break) starts.
        qsizetype candidate = -1;
        if (!first.isEmpty()) {
            candidate = text.indexOf(first, at, cs);
        } else {
            for (qsizetype i = at; i < text.size(); ++i)
                if (isBreak(text[i])) {
                    candidate = i;
                    break;
                }
        }
        if (candidate < 0)
            break;
        const qsizetype length = pieces.size() == 1 ? first.size() : matchAt(text, candidate, pieces, cs);
        if (length <= 0) {
            at = candidate + 1;
            continue;
        }
        if (out.isNull())
            out.reserve(text.size() + written.size());
        out += QStringView(text).mid(from, candidate - from);
        out += written;
        ++*count;
        at = from = candidate + length;
    }
    if (*count == 0)
        return text;
    out += QStringView(text).mid(from);
    return out;
}

ReplaceResult ReplaceInFile(const QString& path, const QString& search, const QString& replacement,
                            const ReplaceOptions& options)
{
    FileStamp before;
    if (!stamp(path, &before))
        return failed(vm::errnoText(errno));
    if (before.size > kLargestTextFile)
        return failed(tr("the file is too large (over 256 MB)"));
    if (before.links > 1)
        return failed(tr("the file has other hard links, which a rewrite would separate from it"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    const QByteArray original = file.readAll();
    if (file.error() != QFile::NoError)
        return failed(file.errorString());
    file.close();

    textfile::Decoded decoded;
    QString reason;
    if (!textfile::decode(original, &decoded, &reason))
        return failed(reason);
    const QString text = QString::fromUtf8(decoded.utf8);
    // A file without line ends gets CR LF for a line break in the replacement.
    const bool hasLineEnd = decoded.utf8.contains('\n') || decoded.utf8.contains('\r');
    const QString lineEnd = QString::fromLatin1(
        textfile::lineEndBytes(hasLineEnd ? decoded.format.lineEnd : textfile::LineEnd::CRLF));

    ReplaceResult result;
    const QString changed = replaceAll(text, search, replacement, options.matchCase, lineEnd, &result.replacements);
    if (result.replacements == 0 || changed == text)
        return result;
    const QByteArray utf8 = changed.toUtf8();
    // Pure ASCII says nothing of the page's charset, and a declaration the replacement changed
    // names the one it is now in: the declaration decides, as on a save.
    const bool ascii = std::all_of(original.cbegin(), original.cend(), [](char c) { return uchar(c) < 0x80; });
    const bool fromFile = !(ascii && decoded.format.encoding == textfile::Encoding::Utf8 && !decoded.format.bom);
    decoded.format = textfile::formatToWrite(decoded.format, fromFile, charsets::declaredLabel(text),
                                             charsets::declaredLabel(changed));
    if (!textfile::canEncode(utf8, decoded.format)) {
        result.error = tr("the replacement holds characters that the file's encoding (%1) cannot hold")
                           .arg(textfile::encodingName(decoded.format));
        return result;
    }
    if (options.mayWrite && !options.mayWrite()) {
        result.cancelled = true;
        return result;
    }
    // No backup of a file that is then left unchanged.
    auto unchangedSinceRead = [&] {
        FileStamp now;
        if (stamp(path, &now) && now == before)
            return true;
        result.error = tr("the file changed while it was being processed");
        return false;
    };
    if (!unchangedSinceRead() || !canRewrite(path, &result.error))
        return result;
    if (options.backup && !makeBackup(path, original, &result.error))
        return result;
    if (!unchangedSinceRead())
        return result;
    if (!textfile::writeFileAtomic(path, textfile::encode(utf8, decoded.format), &result.error))
        return result;
    result.written = true;
    return result;
}

bool ReadFileLines(const QString& path, QString* text, QString* error)
{
    return textfile::readText(path, text, nullptr, error);
}

bool WriteFileText(const QString& path, const QString& text, QString* error)
{
    return textfile::writeFileAtomic(path, text.toUtf8(), error);
}

}
