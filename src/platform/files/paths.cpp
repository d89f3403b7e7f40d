#include "platform/files/paths.h"

#include "platform/files/failure.h"
#include "platform/files/filemode.h"
#include "platform/files/linkrule.h"
#include "platform/files/ownership.h"
#include "platform/files/runfolders.h"
#include "platform/files/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::paths {
namespace {

QString home() { return qEnvironmentVariable("VELMORANE_HOME"); }

QString perUser(const char* sub, QStandardPaths::StandardLocation loc)
{
    const QString h = home();
    if (!h.isEmpty())
        return QDir(h).filePath(QLatin1String(sub));
    return QDir(QStandardPaths::writableLocation(loc)).filePath(QStringLiteral("velmorane"));
}

std::unique_ptr<QTemporaryDir>& runTemp()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void removeRunTemp() { runTemp().reset(); }
}

QString configDir() { return perUser("config", QStandardPaths::GenericConfigLocation); }
QString dataDir() { return perUser("data", QStandardPaths::GenericDataLocation); }
QString cacheDir() { return perUser("cache", QStandardPaths::GenericCacheLocation); }

namespace {
bool refuse(QString* why, const char* text, const QString& dir)
{
    *why = QCoreApplication::translate("paths", text).arg(QDir::toNativeSeparators(dir));
    return false;
}

bool refuseWithErrno(QString* why, const QString& dir)
{
    *why = QCoreApplication::translate("paths", "cannot use the folder %1: %2")
               .arg(QDir::toNativeSeparators(dir), errnoText(errno));
    return false;
}

constexpr const char* NotAFolder = QT_TRANSLATE_NOOP("paths", "%1 is a link or not a folder");
constexpr const char* OtherOwner = QT_TRANSLATE_NOOP("paths", "%1 belongs to another user");

// Only the user can add, rename or remove entries in `dir`: a real folder of the user's that
// nobody else may write in. Left as it is: it need not be the program's.
bool heldByUser(const QString& dir, QString* why)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0)
        return refuseWithErrno(why, dir);
    if (!S_ISDIR(st.st_mode))
        return refuse(why, NotAFolder, dir);
    if (st.st_uid != ::geteuid())
        return refuse(why, OtherOwner, dir);
    if ((st.st_mode & 022) != 0)
        return refuse(why, QT_TRANSLATE_NOOP("paths", "other users can write in %1"), dir);
    return true;
}

// Holds `dir`, made when missing (0700, its missing parents too), by the path rule: a link of
// another user on the way is never followed; the folder itself may be a link of the user's
// only with `ownLinkAtEnd`. The folder is held readable, so that its mode can be changed
// through the descriptor.
bool holdFolder(const QString& dir, linkrule::HeldFolder* out, QString* why, bool ownLinkAtEnd = false)
{
    const QString absolute = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    const QString parent = QFileInfo(absolute).path();
    // Only a hint which parents to make: what is made is made relative to the held parent.
    if (parent != absolute && !QFileInfo::exists(parent)) {
        linkrule::HeldFolder above;
        if (!holdFolder(parent, &above, why, true))
            return false;
    }
    QString reason;
    linkrule::Place place;
    if (ownLinkAtEnd) {
        linkrule::resolve(absolute, &place, &reason);
    } else {
        place.folder = linkrule::openFolder(parent, &reason);
        place.name = parent == absolute ? QByteArray(".") : QFile::encodeName(QFileInfo(absolute).fileName());
    }
    if (!place.folder.isOpen()) {
        *why = QCoreApplication::translate("paths", "cannot use the folder %1: %2").arg(QDir::toNativeSeparators(dir), reason);
        return false;
    }
    const linkrule::HeldFolder& above = place.folder;
    const QByteArray& name = place.name;
    if (::mkdirat(above.fd(), name.constData(), 0700) != 0 && errno != EEXIST)
        return refuseWithErrno(why, dir);
    int fd = ::openat(above.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)   // a folder of the user's that the user may pass but not list
        fd = ::openat(above.fd(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENOTDIR ? refuse(why, NotAFolder, dir) : refuseWithErrno(why, dir);
    *out = linkrule::HeldFolder(fd, above.pathOf(name));
    // The program keeps its own files here: another user's folder could hand them over.
    *why = ownership::folderRefusal(fd, out->path());
    return why->isEmpty();
}

// Narrows a held folder of the user's to 0700.
bool narrow(const linkrule::HeldFolder& folder, const QString& dir, QString* why)
{
    struct stat st {};
    if (::fstat(folder.fd(), &st) != 0)
        return refuseWithErrno(why, dir);
    if (st.st_uid != ::geteuid())
        return refuse(why, OtherOwner, dir);
    if ((st.st_mode & 0777) == 0700)
        return true;
    if (changeMode(folder.fd(), 0700) != 0)
        return refuseWithErrno(why, dir);
    if (::fstat(folder.fd(), &st) != 0)
        return refuseWithErrno(why, dir);
    // A file system that keeps no modes takes the change without keeping it.
    if ((st.st_mode & 0777) != 0700) {
        errno = EPERM;
        return refuseWithErrno(why, dir);
    }
    return true;
}

// Makes `dir` a private folder of the program's: created 0700 when missing; an existing one
// must be a real folder of the user's, and is set to 0700 through its descriptor.
bool makePrivate(const QString& dir, QString* why)
{
    linkrule::HeldFolder folder;
    return holdFolder(dir, &folder, why) && narrow(folder, dir, why);
}

// `name` inside `parent`, when the parent is the user's alone and the folder can be made private.
QString privateFolderIn(const QString& parent, const QString& name, QStringList* reasons)
{
    const QString dir = QDir(parent).filePath(name);
    QString why;
    if (heldByUser(parent, &why) && makePrivate(dir, &why))
        return dir;
    reasons->append(why);
    return QString();
}
}

QString runtimeDir(QString* why)
{
    QStringList reasons;
    QString dir;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (home().isEmpty() && !xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        dir = privateFolderIn(xdg, QStringLiteral("velmorane"), &reasons);
    if (dir.isEmpty()) {
        // VELMORANE_HOME and the cache folder are the program's own: made and narrowed like the
        // folder inside them.
        const QString own = home().isEmpty() ? cacheDir() : home();
        QString ownWhy;
        if (ensurePrivateDir(own, &ownWhy) && makePrivate(own, &ownWhy))
            dir = privateFolderIn(own, QStringLiteral("runtime"), &reasons);
        else
            reasons.append(ownWhy);
    }
    if (why && dir.isEmpty())
        *why = reasons.join(QStringLiteral("; "));
    return dir;
}

QString userRegistryFile() { return QDir(configDir()).filePath(QStringLiteral("registry.json")); }

QString machineRegistryFile()
{
    if (!home().isEmpty())
        return QDir(home()).filePath(QStringLiteral("system-registry.json"));
    return QStringLiteral("/etc/velmorane/registry.json");
}

QString programDataDir()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString beside = QDir(exeDir).filePath(QStringLiteral("data"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral("../share/velmorane")));
}

bool ensurePrivateDir(const QString& dir, QString* error)
{
    linkrule::HeldFolder folder;
    QString why;
    if (holdFolder(dir, &folder, &why, true))
        return true;
    if (error)
        *error = why;
    return false;
}

bool makePrivateDir(const QString& dir, QString* error)
{
    linkrule::HeldFolder folder;
    QString why;
    if (holdFolder(dir, &folder, &why, true) && narrow(folder, dir, &why))
        return true;
    if (error)
        *error = why;
    return false;
}

bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString dir = QFileInfo(path).absolutePath();
    linkrule::HeldFolder folder;
    QString why;
    bool held = holdFolder(dir, &folder, &why, true);
    // A folder made wider by hand (or by an older version) is narrowed again; the file
    // itself gets 0600 from the write.
    struct stat st {};
    if (held && ::fstat(folder.fd(), &st) == 0 && (st.st_mode & 077) != 0
        && changeMode(folder.fd(), st.st_mode & 0700) != 0)
        held = refuseWithErrno(&why, dir);
    if (!held) {
        if (error)
            *error = why;
        return false;
    }
    return savefile::writeAs(writers::Writer::PrivateFile, path, bytes, 0600, error);
}

QString tempDir()
{
    auto& dir = runTemp();
    if (!dir) {
        QString error;
        const QString base = cacheDir();
        if (makePrivateDir(base, &error))
            dir = runfolders::createHeld(base);
        if (!dir || !dir->isValid())
            dir = std::make_unique<QTemporaryDir>();   // system temp as the last resort
        if (dir->isValid()) {
            linkrule::HeldFolder held;
            QString why;
            if (holdFolder(dir->path(), &held, &why))
                narrow(held, dir->path(), &why);
        }
        qAddPostRoutine(removeRunTemp);
    }
    return dir->isValid() ? dir->path() : QString();
}

QString prepare()
{
    const QString h = home();
    if (!h.isEmpty()) {
        const QFileInfo info(h);
        if (info.exists() && !info.isDir())
            return QCoreApplication::translate("paths", "VELMORANE_HOME names a file, not a folder: %1\n"
                                                        "Settings will not be saved in this session.")
                .arg(QDir::toNativeSeparators(h));
    }
    QString error;
    for (const QString& dir : {configDir(), dataDir(), cacheDir()}) {
        if (!ensurePrivateDir(dir, &error))
            return error;
    }
    return QString();
}
}
