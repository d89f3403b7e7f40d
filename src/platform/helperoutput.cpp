/*
 * Cuts a helper process off from the program's input and output and sends its error text to a
 * temporary file, whose tail is read back later as trimmed lines. The redirection has to be set
 * before the process starts, and the caller keeps the returned file alive until it has read it.
 */
#include "platform/helperoutput.h"

#include "platform/paths.h"

#include <QDir>
#include <QProcess>

namespace vm {

std::shared_ptr<QTemporaryFile> detachHelperOutput(QProcess& process)
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // The private folder may have been cleared away while the program ran.
    const QString dir = paths::tempDir();
    // An unusable private folder becomes an empty entry, which the loop skips.
    for (const QString& folder : {dir.isEmpty() || !paths::ensurePrivateDir(dir) ? QString() : dir, QDir::tempPath()}) {
        if (folder.isEmpty())
            continue;
        auto file = std::make_shared<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("helper-XXXXXX")));
        if (file->open()) {
            process.setStandardErrorFile(file->fileName());
            return file;
        }
    }
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    return nullptr;
}

QStringList helperErrorLines(QTemporaryFile* file)
{
    constexpr qint64 kKept = 4096;
    // Only the tail is read: a file of 10000 bytes is read from 5904, so the first line may be
    // cut.
    if (!file || !file->seek(qMax<qint64>(0, file->size() - kKept)))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(file->read(kKept)).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

}
