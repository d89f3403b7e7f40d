/*
 * Opens files by descriptor and judges what was really opened, whatever the name led to before.
 * The opening functions that take a path come down to openAt, and read then hands its descriptor
 * to readAll, which leaves closing it to the caller. Failures in openAt and readAll end in fail,
 * so they leave both a text for the user and an errno for code to test.
 */
#include "platform/files/regularfile.h"

#include "platform/files/failure.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace vm::regularfile {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("RegularFile", text); }

int fail(int fd, int e, QString text, QString* reason)
{
    if (fd >= 0)
        ::close(fd);
    if (reason)
        *reason = std::move(text);
    // Set after the close, which may change errno itself.
    errno = e;
    return -1;
}

int failWithErrno(int fd, QString* reason)
{
    // Saved first, before errnoText or the close can overwrite it.
    const int e = errno;
    return fail(fd, e, errnoText(e), reason);
}
}

QString notRegularText() { return tr("it is not a regular file"); }
QString replacedText() { return tr("another file took its place"); }

// The owner too: a file another user made in its place may have been given the freed inode number.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_uid == b.st_uid;
}

int openAt(int dirFd, const char* name, int flags, const struct stat* expected, struct stat* st, QString* reason)
{
    // O_NOCTTY keeps a terminal found at this name from becoming the process's controlling one.
    const int fd = ::openat(dirFd, name, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        // O_NOFOLLOW met a link: something else than the file looked at is there now.
        return fail(-1, e, expected && e == ELOOP ? replacedText() : errnoText(e), reason);
    }
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return failWithErrno(fd, reason);
    // Compared before the type, so a pipe put in the expected file's place is reported as a
    // replacement (ESTALE), not as a non-regular file (EINVAL).
    if (expected && !sameFile(now, *expected))
        return fail(fd, ESTALE, replacedText(), reason);
    if (!S_ISREG(now.st_mode))
        return fail(fd, EINVAL, notRegularText(), reason);
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return failWithErrno(fd, reason);
    if (st)
        *st = now;
    return fd;
}

int open(const QString& path, int flags, QString* reason, struct stat* st)
{
    return openAt(AT_FDCWD, QFile::encodeName(path).constData(), flags, nullptr, st, reason);
}

bool openForReading(QFile* file, const QString& path, QString* reason)
{
    const int fd = open(path, O_RDONLY, reason);
    if (fd < 0)
        return false;
    // Once this succeeds the QFile owns the descriptor and closes it; until then it is closed
    // here.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (reason)
            *reason = file->errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool readAll(int fd, QByteArray* bytes, QString* reason)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // With -1, fail closes nothing: the descriptor stays the caller's.
        failWithErrno(-1, reason);
        return false;
    }
    QByteArray out;
    qsizetype used = 0;
    try {
        // Room for the whole file and one byte more, so that its end is seen at once; a file
        // that grows meanwhile is read to its end.
        out.resize(qsizetype(st.st_size) + 1);
        for (;;) {
            // A 10-byte file gets an 11-byte buffer: after 10 bytes are read, the next read has 1
            // byte of room and returns 0. A file that reports size 0 but has content grows it from
            // 1 to 2, 4 and so on.
            if (used == out.size())
                out.resize(out.size() * 2);
            const ssize_t n = ::read(fd, out.data() + used, size_t(out.size() - used));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failWithErrno(-1, reason);
                return false;
            }
            if (n == 0)
                break;
            used += n;
        }
    } catch (const std::bad_alloc&) {
        fail(-1, ENOMEM, errnoText(ENOMEM), reason);
        return false;
    }
    // The caller's bytes are replaced only now, so a failed read leaves them as they were.
    out.truncate(used);
    *bytes = std::move(out);
    return true;
}

bool read(const QString& path, QByteArray* bytes, QString* reason, qint64 limit, struct stat* st)
{
    struct stat seen {};
    const int fd = open(path, O_RDONLY, reason, &seen);
    if (fd < 0)
        return false;
    // A file of exactly `limit` bytes still passes.
    if (limit >= 0 && seen.st_size > limit) {
        ::close(fd);
        if (reason)
            *reason = errnoText(EFBIG);
        errno = EFBIG;
        return false;
    }
    const bool ok = readAll(fd, bytes, reason);
    ::close(fd);
    if (ok && st)
        *st = seen;
    return ok;
}

}
