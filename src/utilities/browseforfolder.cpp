/*
 * Turns a folder given as a path or a number into an absolute path and opens the folder dialog on
 * it. The root is settled first, because the start folder is then checked against it and replaced
 * by it when it lies outside. Both use the same lookup, which differs only for the desktop and
 * unlisted numbers.
 */
#include "utilities/browseforfolder.h"

#include "platform/windows/dialogservice.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vm {

namespace {

// No value means the input is a path. "5" and "5.7" both give 5, while "/data/web" does not parse
// and gives none.
std::optional<int> folderNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return int(number);
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    // A value that is neither text nor convertible counts as 0, so only text can be taken as a
    // path.
    return ok ? std::optional<int>(number) : std::optional<int>(0);
}

QString standardFolder(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? QDir::homePath() : path;
}

QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

// The path a value names; the root of the file system for the desktop when it is a root.
QString folderPath(const QVariant& value, bool asRoot)
{
    const std::optional<int> number = folderNumber(value);
    if (!number)
        return QDir::cleanPath(QFileInfo(value.toString().trimmed()).absoluteFilePath());
    switch (*number) {
    case 5: return standardFolder(QStandardPaths::DocumentsLocation);
    case 13: return standardFolder(QStandardPaths::MusicLocation);
    case 14: return standardFolder(QStandardPaths::MoviesLocation);
    case 16: return desktopFolder();
    case 39: return standardFolder(QStandardPaths::PicturesLocation);
    case 40: return QDir::homePath();
    default: return asRoot ? QDir::rootPath() : desktopFolder();
    }
}

// The added slash keeps "/data/web2" from passing as inside "/data/web". The file-system root is
// tested apart, since "/" plus a slash would match no normal path.
bool isInside(const QString& path, const QString& folder)
{
    if (path == folder || folder == QDir::rootPath())
        return true;
    return path.startsWith(folder + QLatin1Char('/'));
}

}

QString browseRootFolder(const QVariant& root)
{
    const QString path = folderPath(root, true);
    return QFileInfo(path).isDir() ? path : QDir::rootPath();
}

QString browseStartFolder(const QVariant& start, const QString& rootFolder)
{
    QString path = folderPath(start, false);
    // With only "/data" existing, "/data/a/b" becomes "/data/a" and then "/data". The root test
    // ends the climb.
    while (!QFileInfo(path).isDir() && path != QDir::rootPath())
        path = QFileInfo(path).path();
    return isInside(path, rootFolder) ? path : rootFolder;
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QVariant& start, const QVariant& root)
{
    const QString rootFolder = browseRootFolder(root);
    return dialogs().folder(owner, title, browseStartFolder(start, rootFolder), rootFolder);
}

}
