/*
 * Lists a folder's entries in the order the system gives them. A folder that cannot be opened
 * yields the same empty list as an empty one.
 */
#include "platform/files/folderentries.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace vm {

QList<QByteArray> folderEntryNames(int folderFd)
{
    QList<QByteArray> names;
    const int fd = folderFd >= 0 ? ::openat(folderFd, ".", O_DIRECTORY | O_RDONLY | O_CLOEXEC) : -1;
    // On success the stream owns fd and closedir() closes it.
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0)
            names << QByteArray(d->d_name);
    }
    ::closedir(dir);
    return names;
}

}
