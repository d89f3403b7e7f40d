#include "platform/files/runfolders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::runfolders {
namespace {
const QString kPattern = QStringLiteral("run-XXXXXX");

int openFolder(const QString& dir)
{
    return ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}
}

bool hold(const QString& dir)
{
    const int fd = openFolder(dir);
    if (fd < 0)
        return false;
    // A cleaner that took the folder first removes it; what is held must still stand at the name.
    struct stat held {}, named {};
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 || ::fstat(fd, &held) != 0
        || ::lstat(QFile::encodeName(dir).constData(), &named) != 0 || held.st_ino != named.st_ino
        || held.st_dev != named.st_dev) {
        ::close(fd);
        return false;
    }
    // Kept open, and so locked, until the process ends.
    return true;
}

std::unique_ptr<QTemporaryDir> createHeld(const QString& base)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(kPattern));
        if (!dir->isValid())
            return nullptr;
        if (hold(dir->path()))
            return dir;
    }
    return nullptr;
}

int removeDead(const QString& base)
{
    const QDir dir(base);
    const QString pattern = QString(kPattern).replace(QLatin1Char('X'), QLatin1Char('?'));
    int removed = 0;
    for (const QString& name : dir.entryList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        const QString path = dir.filePath(name);
        const int fd = openFolder(path);
        if (fd < 0)
            continue;
        struct stat st {};
        // Only the user's own folders; one a live run holds stays.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && QDir(path).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

}
