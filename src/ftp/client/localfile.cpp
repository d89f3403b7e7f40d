#include "ftp/client/localfile.h"

#include "platform/files/failure.h"
#include "platform/files/filemode.h"
#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"
#include "platform/files/staletemporaries.h"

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


QByteArray native(const QString& path) { return QFile::encodeName(path); }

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

// The temporary name beside `name` in the same folder.
QByteArray partialName(const QByteArray& name, const QByteArray& suffix)
{
    return native(QFileInfo(vm::savefile::temporaryPrefix(QFile::decodeName(name))).fileName()) + suffix;
}
}

void useNamedPartialsForTests(bool named) { namedPartials = named; }

LocalFile::~LocalFile()
{
    close();
}

bool LocalFile::open(const LocalFolder& folder, const QString& name, Kind kind, QString* reason)
{
    m_dir = folder.fd();
    m_name = native(name);
    m_kind = kind;
    struct stat st {};
    if (kind == Staged) {
        m_oldFile = ::fstatat(m_dir, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        return openStaged(reason);
    }
    // Non-blocking, so that a planted pipe cannot stall the open; the transfer writes blocking.
    const int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (kind == Fresh ? O_CREAT | O_EXCL : O_APPEND);
    m_fd = ::openat(m_dir, m_name.constData(), flags, 0666);
    if (m_fd < 0) {
        const int e = errno;
        *reason = ::fstatat(m_dir, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)
            ? refusal(st)
            : errnoText(e);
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

bool LocalFile::open(const QString& target, Kind kind, QString* reason)
{
    const QFileInfo info(target);
    m_ownFolder = LocalFolder::open(info.absolutePath(), reason);
    return m_ownFolder.isOpen() && open(m_ownFolder, info.fileName(), kind, reason);
}

bool LocalFile::openStaged(QString* reason)
{
    // A file with no name cannot be reached by anyone before it is complete, and a kill
    // leaves nothing behind. Linking it in later goes through /proc.
    if (!namedPartials && ::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::openat(m_dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            return true;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            *reason = errnoText(errno);
            return false;
        }
    }
    // A file system without unnamed files: a fresh name of its own, made exclusively.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = partialName(m_name, vm::randomTemporarySuffix());
        m_fd = ::openat(m_dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_tempName = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    *reason = errnoText(errno);
    return false;
}

qint64 LocalFile::size() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : 0;
}

bool LocalFile::linkIn(const QByteArray& to) const
{
    if (!m_tempName.isEmpty())
        return ::linkat(m_dir, m_tempName.constData(), m_dir, to.constData(), 0) == 0;
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", m_fd);
    return ::linkat(AT_FDCWD, proc, m_dir, to.constData(), AT_SYMLINK_FOLLOW) == 0;
}

bool LocalFile::stillMine(const QByteArray& name) const
{
    struct stat mine {}, there {};
    return ::fstat(m_fd, &mine) == 0 && ::fstatat(m_dir, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && regularfile::sameFile(mine, there);
}

bool LocalFile::commit(QString* reason)
{
    struct stat st {};
    const bool present = ::fstatat(m_dir, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // Only a file of the user's own passes its mode on: a planted one could widen it.
    const mode_t mode = present && ownPlainFile(st) ? (st.st_mode & 07777) : defaultNewFileMode();
    if (vm::changeMode(m_fd, mode) != 0 || ::fsync(m_fd) != 0) {
        *reason = errnoText(errno);
        return false;
    }
    bool done = false;
    if (!present) {
        // Nothing is at the name: the link fails rather than replace what appears meanwhile.
        done = linkIn(m_name);
        if (!done && !m_tempName.isEmpty() && errno != EEXIST)
            done = ::renameat(m_dir, m_tempName.constData(), m_dir, m_name.constData()) == 0;   // no hard links here
        else if (done && !m_tempName.isEmpty())
            ::unlinkat(m_dir, m_tempName.constData(), 0);
    } else {
        QByteArray from = m_tempName;
        for (int attempt = 0; from.isEmpty() && attempt < 100; ++attempt) {
            const QByteArray name = partialName(m_name, vm::randomTemporarySuffix());
            if (linkIn(name))
                from = name;
            else if (errno != EEXIST)
                break;
        }
        done = !from.isEmpty() && ::renameat(m_dir, from.constData(), m_dir, m_name.constData()) == 0;
        const int e = errno;
        if (!done && !from.isEmpty() && m_tempName.isEmpty())
            ::unlinkat(m_dir, from.constData(), 0);
        errno = e;
    }
    if (!done) {
        *reason = errnoText(errno);
        return false;
    }
    m_tempName.clear();
    // Another user who can write the folder may have put a file of theirs at the temporary
    // name just before it was renamed: then that file, not the download, sits at the target.
    if (!stillMine(m_name)) {
        m_oldFile = false;
        *reason = QStringLiteral("another file took its place");
        return false;
    }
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
        ::unlinkat(m_dir, m_tempName.constData(), 0);   // staged and never committed
    m_tempName.clear();
}

void LocalFile::abandon()
{
    struct stat mine {};
    const bool empty = m_kind == Fresh && m_fd >= 0 && ::fstat(m_fd, &mine) == 0 && mine.st_size == 0;
    // Nothing arrived: no empty file is left behind, and only this very file is removed.
    if (empty && stillMine(m_name))
        ::unlinkat(m_dir, m_name.constData(), 0);
    close();
}

void removeStalePartials(const QString& folder, const QSet<QString>& names)
{
    vm::removeStaleTemporaries(folder, names);
}

void removeStalePartials(const LocalFolder& folder, const QSet<QString>& names)
{
    vm::removeStaleTemporaries(folder.fd(), names);
}

}
