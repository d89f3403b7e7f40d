/*
 * Works out where the program keeps its per-user, machine-wide and installed files, and creates
 * the private folders among them. One environment variable moves the per-user and machine-wide
 * locations under a single folder; without it the standard locations apply. The paths are computed
 * afresh on each call, while the temporary folder is made once on first use and kept until the
 * application ends. Private files are written only after their folder exists and has been narrowed
 * to its owner.
 */
#include "platform/paths.h"

#include "platform/runfolders.h"
#include "platform/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>

namespace vm::paths {
namespace {
constexpr auto PrivateDirMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto PrivateFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString home() { return qEnvironmentVariable("VELMORANE_HOME"); }

// With the override set, `sub` keeps the kinds apart, as in <home>/config and <home>/data;
// otherwise `loc` does, and the last part is the same for each.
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

// Resetting the pointer destroys the QTemporaryDir, which removes the folder and what is in it.
void removeRunTemp() { runTemp().reset(); }
}

QString configDir() { return perUser("config", QStandardPaths::GenericConfigLocation); }
QString dataDir() { return perUser("data", QStandardPaths::GenericDataLocation); }
QString cacheDir() { return perUser("cache", QStandardPaths::GenericCacheLocation); }

QString runtimeDir()
{
    if (!home().isEmpty())
        return QDir(home()).filePath(QStringLiteral("runtime"));
    // A relative XDG_RUNTIME_DIR is ignored, since it would depend on the working directory; the
    // cache folder serves instead.
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir(xdg).filePath(QStringLiteral("velmorane"));
    return QDir(cacheDir()).filePath(QStringLiteral("runtime"));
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
    // A data folder next to the executable wins over the installed one, so a program in /usr/bin
    // without it uses /usr/share/velmorane.
    const QString beside = QDir(exeDir).filePath(QStringLiteral("data"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral("../share/velmorane")));
}

bool ensurePrivateDir(const QString& dir, QString* error)
{
    const QFileInfo info(dir);
    // An existing folder is accepted with whatever mode it has; narrowing is left to the callers
    // that need it.
    if (info.isDir())
        return true;
    // exists() follows links and is false for a dangling one, so the link itself is asked about
    // too.
    if (info.exists() || info.isSymLink()) {
        if (error)
            *error = QCoreApplication::translate("paths", "%1 is not a folder").arg(QDir::toNativeSeparators(dir));
        return false;
    }
    // Create parents one by one so each new folder gets 0700 and a file in the way is named.
    const QString parent = info.absolutePath();
    // For /a/b/c with only /a present, the calls go down to /a, then b is made and then c. The
    // comparison ends the recursion at the root, which is its own parent.
    if (parent != info.absoluteFilePath() && !ensurePrivateDir(parent, error))
        return false;
    if (!QDir().mkdir(dir, PrivateDirMode)) {
        // Another process may have made the folder since the check above; that counts as success.
        if (QFileInfo(dir).isDir())
            return true;
        if (error)
            *error = QCoreApplication::translate("paths", "cannot create the folder %1").arg(QDir::toNativeSeparators(dir));
        return false;
    }
    return true;
}

bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!ensurePrivateDir(dir, error))
        return false;
    // A folder made wider by hand (or by an older version) is narrowed again; the file
    // itself gets 0600 from the write.
    const QByteArray native = QFile::encodeName(dir);
    // For a folder of mode 0755, 0755 & 077 is 055, so it is changed to 0700. A failing chmod does
    // not stop the write.
    if (struct stat st {}; ::stat(native.constData(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(native.constData(), st.st_mode & 0700);
    return savefile::write(path, bytes, 0600, error);
}

QString tempDir()
{
    auto& dir = runTemp();
    if (!dir) {
        QString error;
        const QString base = cacheDir();
        if (ensurePrivateDir(base, &error))
            dir = runfolders::createHeld(base);
        // Reached when the cache folder could not be made or no folder could be created in it.
        if (!dir || !dir->isValid())
            dir = std::make_unique<QTemporaryDir>();   // system temp as the last resort
        if (dir->isValid())
            QFile::setPermissions(dir->path(), PrivateDirMode);
        // Run when the application object goes, so the folder is removed then and not left to the
        // destruction of statics.
        qAddPostRoutine(removeRunTemp);
    }
    return dir->isValid() ? dir->path() : QString();
}

QString prepare()
{
    const QString h = home();
    if (!h.isEmpty()) {
        // Only something other than a folder is refused here; a missing one is created below as
        // the parent of the others.
        const QFileInfo info(h);
        if (info.exists() && !info.isDir())
            return QCoreApplication::translate("paths", "VELMORANE_HOME names a file, not a folder: %1\n"
                                                        "Settings will not be saved in this session.")
                .arg(QDir::toNativeSeparators(h));
    }
    QString error;
    // The first failure ends the loop and its text is returned; an empty string means that all
    // four folders are there.
    for (const QString& dir : {configDir(), dataDir(), cacheDir(), runtimeDir()}) {
        if (!ensurePrivateDir(dir, &error))
            return error;
    }
    return QString();
}
}
