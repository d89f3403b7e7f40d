#include "ftp/client/localfolder.h"

#include "platform/folderentries.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::ftp {

namespace {
QString errnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool isLinkAt(int dirfd, const QByteArray& name)
{
    struct stat st {};
    return ::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Opens `name` again for use and checks that it is still the file `seen` describes.
int reopen(int dirfd, const QByteArray& name, int flags, const struct stat& seen)
{
    const int fd = ::openat(dirfd, name.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat now {};
    if (fd >= 0 && (::fstat(fd, &now) != 0 || !sameFile(now, seen))) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}

bool plainLocalName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/')
        && !name.contains(QChar(0));
}

QString displacedText(const QString& path)
{
    return path + QStringLiteral(": another file took its place");
}

LocalFolder::~LocalFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

LocalFolder::LocalFolder(LocalFolder&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(other.m_path) {}

LocalFolder& LocalFolder::operator=(LocalFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = other.m_path;
    }
    return *this;
}

LocalFolder LocalFolder::adopt(int fd, const QString& path)
{
    LocalFolder f;
    f.m_fd = fd;
    f.m_path = QDir::cleanPath(path);
    return f;
}

LocalFolder LocalFolder::open(const QString& path, QString* reason)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        *reason = errnoText(errno);
    return adopt(fd, path);
}

QString LocalFolder::pathOf(const QString& name) const
{
    return m_path == QLatin1String("/") ? m_path + name : m_path + u'/' + name;
}

QString LocalFolder::refusal(const QString& name) const
{
    if (!plainLocalName(name))
        return QStringLiteral("Unsafe name not written: ") + name;
    if (isLinkAt(m_fd, QFile::encodeName(name)))
        return pathOf(name) + QStringLiteral(": a link, left alone");
    return QString();
}

LocalFolder LocalFolder::child(const QString& name, bool* made, QString* reason) const
{
    *made = false;
    if (!plainLocalName(name)) {
        *reason = QStringLiteral("Unsafe name not written: ") + name;
        return {};
    }
    const QByteArray n = QFile::encodeName(name);
    const QString path = pathOf(name);
    if (::mkdirat(m_fd, n.constData(), 0777) == 0)
        *made = true;
    const int e = errno;
    // No O_NONBLOCK needed: O_DIRECTORY refuses a pipe before it is opened.
    const int fd = ::openat(m_fd, n.constData(), O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int why = *made || e == EEXIST ? errno : e;
        if (isLinkAt(m_fd, n))
            *reason = path + QStringLiteral(": a link, left alone");
        else
            *reason = QStringLiteral("Cannot create the folder %1: %2").arg(path, errnoText(why));
        return {};
    }
    return adopt(fd, path);
}

QString LocalFolder::whereNow() const
{
    QByteArray link(4096, '\0');
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(m_fd)).constData(), link.data(),
                                 size_t(link.size()));
    if (n <= 0 || n >= link.size())
        return QString();
    link.truncate(n);
    return link.startsWith('/') && !link.endsWith(" (deleted)") ? QFile::decodeName(link) : QString();
}

bool LocalFolder::holds(const QString& name, int fd) const
{
    struct stat mine {}, there {};
    return ::fstat(fd, &mine) == 0
        && ::fstatat(m_fd, QFile::encodeName(name).constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(mine, there);
}

LocalSource openSource(const LocalFolder& folder, const QString& name)
{
    LocalSource out;
    const QByteArray n = QFile::encodeName(name);
    // The entry itself, link or not: what is checked is what is then used.
    const int entry = ::openat(folder.fd(), n.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (entry < 0 || ::fstat(entry, &st) != 0) {
        out.reason = errnoText(errno);
        if (entry >= 0)
            ::close(entry);
        return out;
    }
    const bool viaLink = S_ISLNK(st.st_mode);
    if (viaLink) {
        if (st.st_uid != ::geteuid()) {
            ::close(entry);
            out.kind = LocalSource::ForeignLink;
            return out;
        }
        // The user's own link is followed: its target, read from this very link.
        QByteArray target(4096, '\0');
        const ssize_t length = ::readlinkat(entry, "", target.data(), size_t(target.size()));
        ::close(entry);
        if (length <= 0 || length >= target.size())
            return out;
        target.truncate(length);
        out.fd = ::openat(folder.fd(), target.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (out.fd < 0 || ::fstat(out.fd, &st) != 0)
            return out;
    } else {
        ::close(entry);
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
            out.fd = reopen(folder.fd(), n, S_ISDIR(st.st_mode) ? O_RDONLY | O_DIRECTORY : O_RDONLY, st);
            if (out.fd < 0) {
                out.kind = LocalSource::Refused;
                out.reason = displacedText(folder.pathOf(name)) + QStringLiteral(", left alone");
                return out;
            }
        }
    }
    if (out.fd >= 0)
        ::fcntl(out.fd, F_SETFL, ::fcntl(out.fd, F_GETFL) & ~O_NONBLOCK);
    if (S_ISREG(st.st_mode))
        out.kind = LocalSource::File;
    else if (S_ISDIR(st.st_mode))
        out.kind = viaLink ? LocalSource::LinkedFolder : LocalSource::Folder;
    else
        out.kind = LocalSource::Other;
    if (out.kind == LocalSource::Other && out.fd >= 0) {
        ::close(out.fd);
        out.fd = -1;
    }
    return out;
}

QString sourceRefusal(LocalSource& source, const QString& path)
{
    if (source.kind == LocalSource::File)
        return QString();
    if (source.fd >= 0)
        ::close(source.fd);
    source.fd = -1;
    switch (source.kind) {
    case LocalSource::ForeignLink:
        return path + QStringLiteral(": a link of another user, left alone");
    case LocalSource::Refused:
        return source.reason;
    case LocalSource::Missing:
        return path + QStringLiteral(": ") + source.reason;
    default:
        return path + QStringLiteral(": not a plain file");
    }
}

QList<QByteArray> entryNames(const LocalFolder& folder)
{
    QList<QByteArray> names = vm::folderEntryNames(folder.fd());
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        return QString::compare(QFile::decodeName(a), QFile::decodeName(b), Qt::CaseInsensitive) < 0;
    });
    return names;
}

}
