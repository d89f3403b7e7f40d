#include "platform/system/helperoutput.h"

#include "platform/files/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace vm {

namespace {
// The private run folder. Made again when it alone was cleared away while the program ran;
// never with the folders above it, which are gone only with the whole home (a test's), where
// nothing is to be left behind.
QString runFolder()
{
    const QString dir = paths::tempDir();
    if (dir.isEmpty() || !QFileInfo(QFileInfo(dir).absolutePath()).isDir())
        return QString();
    return paths::ensurePrivateDir(dir) ? dir : QString();
}
}

std::shared_ptr<QTemporaryFile> detachHelperOutput(QProcess& process)
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    for (const QString& folder : {runFolder(), QDir::tempPath()}) {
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
