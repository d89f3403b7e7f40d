#include "platform/files/temporaryrecords.h"

#include "platform/files/keptcopies.h"
#include "platform/files/linkrule.h"
#include "platform/files/paths.h"
#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"
#include "platform/files/staletemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vm::savefile {

namespace {
constexpr char kPrefix[] = "beside-";
constexpr char kSuffix[] = ".temporary";

// What tells a file or folder apart from any other, even one made later at the same inode: its
// device, inode and birth time (where the file system keeps one). Of `name` in the folder held
// as `dirFd`, or of `dirFd` itself; "" when it cannot be read, or when `plainFileOfMine` and it is
// not a plain file of the user's.
QByteArray identity(int dirFd, const char* name = "", bool plainFileOfMine = false)
{
    struct statx st {};
    const int flags = *name ? AT_SYMLINK_NOFOLLOW : AT_EMPTY_PATH;
    if (::statx(dirFd, name, flags, STATX_TYPE | STATX_UID | STATX_INO | STATX_BTIME, &st) != 0
        || (plainFileOfMine && (!S_ISREG(st.stx_mode) || st.stx_uid != ::geteuid())))
        return {};
    QByteArray id = QByteArray::number(quint64(makedev(st.stx_dev_major, st.stx_dev_minor))) + ':'
        + QByteArray::number(quint64(st.stx_ino));
    if (st.stx_mask & STATX_BTIME)
        id += ':' + QByteArray::number(qint64(st.stx_btime.tv_sec)) + '.' + QByteArray::number(st.stx_btime.tv_nsec);
    return id;
}
}

TemporaryRecord::~TemporaryRecord()
{
    if (m_fd >= 0) {
        ::unlinkat(m_dirFd, m_record.constData(), 0);
        ::close(m_fd);
    }
    if (m_dirFd >= 0)
        ::close(m_dirFd);
}

bool TemporaryRecord::write(const QByteArray& content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(m_fd, content.constData() + done, size_t(content.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return ::ftruncate(m_fd, off_t(content.size())) == 0;
}

bool TemporaryRecord::name(int dirFd, const QString& folder, const QByteArray& name)
{
    const QByteArray held = identity(dirFd);
    if (held.isEmpty())
        return false;
    if (m_fd < 0) {
        const QString records = keptCopiesDir();
        if (!paths::makePrivateDir(records))
            return false;
        if (m_dirFd < 0)
            m_dirFd = ::open(QFile::encodeName(records).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_dirFd < 0)
            return false;
        // Locked at its name from the start: a start that took it for a dead run's before the
        // lock, and removed it, is noticed and another is made.
        for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
            m_fd = kept::createIn(m_dirFd, kPrefix, kSuffix, &m_record);
            struct stat mine {}, there {};
            if (m_fd >= 0
                && (::flock(m_fd, LOCK_EX) != 0 || ::fstat(m_fd, &mine) != 0
                    || ::fstatat(m_dirFd, m_record.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0
                    || !regularfile::sameFile(mine, there))) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
        if (m_fd < 0)
            return false;
    }
    m_named = QFile::encodeName(QDir(folder).absolutePath()) + '\0' + held + '\0' + name;
    return write(m_named);
}

void TemporaryRecord::made(int fd)
{
    if (const QByteArray made = identity(fd); m_fd >= 0 && !made.isEmpty())
        write(m_named + '\0' + made);
}

namespace {
// Removes the temporary one dead run's record names, when it is still the file the run made.
void removeNamed(const QByteArray& content)
{
    const QList<QByteArray> fields = content.split('\0');
    if (fields.size() != 4 || fields.at(3).isEmpty())
        return;   // the file was not made yet: nothing proves what is at the name
    const QByteArray& name = fields.at(2);
    if (name.contains('/') || !isTemporaryName(name))
        return;
    QString why;
    const linkrule::HeldFolder folder = linkrule::openFolder(QFile::decodeName(fields.at(0)), &why);
    if (folder.isOpen() && identity(folder.fd()) == fields.at(1)
        && identity(folder.fd(), name.constData(), true) == fields.at(3))
        ::unlinkat(folder.fd(), name.constData(), 0);
}
}

void removeLeftTemporaries()
{
    const QString records = keptCopiesDir();
    // A folder others could write in holds nothing to trust: narrowed first, or not read.
    if (!QFileInfo::exists(records) || !paths::makePrivateDir(records))
        return;
    const int dirFd = ::open(QFile::encodeName(records).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return;
    const QString pattern = QStringLiteral("%1\?\?\?\?\?\?%2").arg(QLatin1String(kPrefix), QLatin1String(kSuffix));
    for (const QString& record : QDir(records).entryList({pattern}, QDir::Files | QDir::Hidden)) {
        const QByteArray name = QFile::encodeName(record);
        const int fd = kept::openOwnRecord(dirFd, name);
        if (fd < 0)
            continue;
        // A run still alive holds its record.
        QByteArray content;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && regularfile::readAll(fd, &content, nullptr)) {
            removeNamed(content);
            ::unlinkat(dirFd, name.constData(), 0);
        }
        ::close(fd);
    }
    ::close(dirFd);
}

}
