/*
 * Writes bytes through open descriptors and makes them durable, handing errors back as errno
 * values with 0 for success. fillFile() builds on writeAll() and expects the descriptor to stand
 * at the file's start.
 */
#include "platform/files/filling.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::savefile {

int writeAll(int fd, const char* data, qint64 size)
{
    // A short write is no error: the loop goes on with the rest, and the next write reports the
    // cause.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        size -= n;
    }
    return 0;
}

int fillFile(int fd, const QByteArray& bytes, bool sync)
{
    if (int e = writeAll(fd, bytes.constData(), bytes.size()))
        return e;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    // Only a file that held more is cut: FAT through FUSE refuses any cut.
    if (st.st_size != bytes.size() && (::ftruncate(fd, bytes.size()) != 0 || ::fstat(fd, &st) != 0))
        return errno;
    if (sync && ::fsync(fd) != 0)
        return errno;
    return st.st_size == bytes.size() ? 0 : EIO;
}

int closeChecked(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

int syncFileSystemAt(int dirFd)
{
    // A folder held by O_PATH syncs nothing.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ::sync();
        return 0;
    }
    // The errno is taken before close(), which could overwrite it.
    const int e = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return e;
}

int syncFolder(int dirFd)
{
    // Unlike syncFileSystemAt(), a folder that cannot be opened is an error here.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return e;
}
}
