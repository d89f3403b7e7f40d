/*
 * Small file helpers: the temp folder, existence checks, opening a document, file titles and
 * copying a library picture. CopyLibraryImage finds its source through libraryImageFolder, where a
 * folder set by setLibraryImageFolder wins over the program's data folder. Its failures go through
 * failWith, which records the current error and returns false.
 */
#include "platform/system/shellfiles.h"
#include "platform/files/regularfile.h"

#include "platform/files/failure.h"
#include "platform/files/paths.h"
#include "platform/system/shellopen.h"
#include "platform/text/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm {

namespace {

QString& libraryOverride()
{
    static QString folder;
    return folder;
}

bool failWith(int number, const QString& description)
{
    setCurrentError(Failure{number, programBaseName(), description});
    return false;
}

} // namespace

QString GetTempFolder()
{
    const QString folder = paths::tempDir();
    if (folder.isEmpty())
        return {};
    // Ends in a slash so a file name can be appended directly; an empty folder stays empty above,
    // as a slash alone would mean the root.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool PathExistsCheck(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

int ShellOpenDocument(const QString& path)
{
    ShellExecuteWithErrors(path, 1, QString(), QDir::homePath(), QStringLiteral("Open"), nullptr);
    return lastShellCode();
}

QString GetFileTitleOf(const QString& path)
{
    QString trimmed = path;
    // Stops at one character so the root survives as "/" and yields an empty title; "/a/b//"
    // becomes "/a/b" and yields "b".
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed == QLatin1String("/") ? QString() : trimmed.section(QLatin1Char('/'), -1);
}

QString libraryImageFolder()
{
    if (!libraryOverride().isEmpty())
        return libraryOverride();
    return paths::programDataDir() + QStringLiteral("/images");
}

void setLibraryImageFolder(const QString& folder)
{
    libraryOverride() = folder;
}

bool CopyLibraryImage(const QString& name, const QString& folder)
{
    const QString source = libraryImageFolder() + QLatin1Char('/') + name;
    QByteArray bytes;
    // The whole picture is in memory before the target is touched, so a failed read leaves an
    // existing target unchanged.
    if (QString why; !regularfile::read(source, &bytes, &why))
        return failWith(53, QStringLiteral("The picture %1 could not be read from %2: %3")
                                .arg(name, QDir::toNativeSeparators(libraryImageFolder()), why));
    QString error;
    const QString target = QDir(folder).filePath(name);
    if (!textfile::writeAs(writers::Writer::LibraryPicture, target, bytes, QString(), &error))
        return failWith(75, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), error));
    return true;
}

} // namespace vm
