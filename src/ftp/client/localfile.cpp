#include "ftp/client/localfile.h"

#include "platform/filemode.h"
#include "platform/savefile.h"
#include "platform/staletemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::ftp {

namespace {
bool namedPartials = false;

QString errnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

mode_t defaultNewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool ownPlainFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

// Why an existing file is not one the download may continue; empty when it is.
QString refusal(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("a link, left alone");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a plain file, left alone");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("a file of another user, left alone");
    if (st.st_nlink != 1)
        return QStringLiteral("a file with other names (hard links), left alone");
    return QString();
}

QByteArray partialName(const QString& target, const QByteArray& suffix)
{
    return native(vm::savefile::temporaryPrefix(target)) + suffix;
}
}

void useNamedPartialsForTests(bool named) { namedPartials = named; }

LocalFile::~LocalFile()
{
    close();
}

bool LocalFile::open(const QString& target, Kind kind, QString* reason)
{
    m_target = target;
    m_kind = kind;
    const QByteArray path = native(target);
    struct stat st {};
    if (kind == Staged) {
        m_oldFile = ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
        return openStaged(reason);
    }
    // Non-blocking, so that a planted pipe cannot stall the open; the transfer writes blocking.
    const int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (kind == Fresh ? O_CREAT | O_EXCL : O_APPEND);
    m_fd = ::open(path.constData(), flags, 0666);
    if (m_fd < 0) {
        const int e = errno;
        *reason = ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode) ? refusal(st) : errnoText(e);
        return false;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    if (kind == Resume && ::fstat(m_fd, &st) == 0 && !(*reason = refusal(st)).isEmpty()) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

bool LocalFile::openStaged(QString* reason)
{
    const QByteArray folder = native(QFileInfo(m_target).absolutePath());
    // A file with no name cannot be reached by anyone before it is complete, and a kill
    // leaves nothing behind. Linking it in later goes through /proc.
    if (!namedPartials && ::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            return true;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            *reason = errnoText(errno);
            return false;
        }
    }
    // A file system without unnamed files: a fresh name of its own, made exclusively.
    m_tempName = partialName(m_target, "XXXXXX");
    m_fd = ::mkostemp(m_tempName.data(), O_CLOEXEC);
    if (m_fd < 0) {
        *reason = errnoText(errno);
        m_tempName.clear();
        return false;
    }
    return true;
}

qint64 LocalFile::size() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : 0;
}

bool LocalFile::linkIn(const QByteArray& to) const
{
    if (!m_tempName.isEmpty())
        return ::link(m_tempName.constData(), to.constData()) == 0;
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", m_fd);
    return ::linkat(AT_FDCWD, proc, AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0;
}

bool LocalFile::commit(QString* reason)
{
    const QByteArray target = native(m_target);
    struct stat st {};
    const bool present = ::lstat(target.constData(), &st) == 0;
    // Only a file of the user's own passes its mode on: a planted one could widen it.
    const mode_t mode = present && ownPlainFile(st) ? (st.st_mode & 07777) : defaultNewFileMode();
    if (vm::changeMode(m_fd, mode) != 0 || ::fsync(m_fd) != 0) {
        *reason = errnoText(errno);
        return false;
    }
    bool done = false;
    if (!present) {
        // Nothing is at the name: the link fails rather than replace what appears meanwhile.
        done = linkIn(target);
        if (!done && !m_tempName.isEmpty() && errno != EEXIST)
            done = ::rename(m_tempName.constData(), target.constData()) == 0;   // no hard links here
        else if (done && !m_tempName.isEmpty())
            ::unlink(m_tempName.constData());
    } else {
        QByteArray from = m_tempName;
        for (int attempt = 0; from.isEmpty() && attempt < 100; ++attempt) {
            const QByteArray name = partialName(m_target, vm::randomTemporarySuffix());
            if (linkIn(name))
                from = name;
            else if (errno != EEXIST)
                break;
        }
        done = !from.isEmpty() && ::rename(from.constData(), target.constData()) == 0;
        const int e = errno;
        if (!done && !from.isEmpty() && m_tempName.isEmpty())
            ::unlink(from.constData());
        errno = e;
    }
    if (!done) {
        *reason = errnoText(errno);
        return false;
    }
    m_tempName.clear();
    ::close(m_fd);
    m_fd = -1;
    return true;
}

void LocalFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempName.isEmpty())
        ::unlink(m_tempName.constData());   // staged and never committed
    m_tempName.clear();
}

void LocalFile::abandon()
{
    struct stat mine {};
    const bool empty = m_kind == Fresh && m_fd >= 0 && ::fstat(m_fd, &mine) == 0 && mine.st_size == 0;
    close();
    // Nothing arrived: no empty file is left behind, and only this very file is removed.
    struct stat there {};
    const QByteArray path = native(m_target);
    if (empty && ::lstat(path.constData(), &there) == 0 && there.st_dev == mine.st_dev && there.st_ino == mine.st_ino)
        ::unlink(path.constData());
}

void removeStalePartials(const QString& folder, const QSet<QString>& names)
{
    vm::removeStaleTemporaries(folder, names);
}

}
