/*
 * Keeps a local folder open by descriptor and looks up its entries relative to that descriptor, so
 * the folder's path is resolved once, in open(), and not again for each name. open() and child()
 * both end in adopt(), and the object they return owns the descriptor until it is moved from or
 * destroyed. openSource() turns an entry into a kind plus, where it can be sent or walked, an open
 * descriptor; sourceRefusal() then turns whatever is not a plain file into a message.
 */
#include "ftp/client/localfolder.h"

#include "platform/files/failure.h"
#include "platform/files/folderentries.h"
#include "platform/files/linkrule.h"
#include "platform/files/regularfile.h"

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

// Looks at the entry itself, not at what it leads to. A missing name or a failed look-up also
// gives false, so false does not mean that something plain is there.
bool isLinkAt(int dirfd, const QByteArray& name)
{
    struct stat st {};
    return ::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

}

// A slash would reach into another folder, and a NUL would end the C string early, so that "a\0b"
// would act on "a". The dot names stand for the folder itself and its parent.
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

// The source is left with -1, so its destructor closes nothing and the descriptor has one owner.
LocalFolder::LocalFolder(LocalFolder&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(other.m_path) {}

LocalFolder& LocalFolder::operator=(LocalFolder&& other) noexcept
{
    // Moved onto itself, the object would otherwise close its descriptor and go on holding the
    // dead number.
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
    // Cleaning drops a trailing slash, which pathOf() relies on: "/srv/a/" is kept as "/srv/a",
    // and the name "x" then gives "/srv/a/x".
    f.m_path = QDir::cleanPath(path);
    return f;
}

LocalFolder LocalFolder::open(const QString& path, QString* reason)
{
    // By the path rule: a link of another user at any part of the path is not followed.
    linkrule::HeldFolder folder = linkrule::openFolder(path, reason);
    return folder.isOpen() ? adopt(folder.release(), path) : LocalFolder();
}

QString LocalFolder::pathOf(const QString& name) const
{
    // The root is the one cleaned path that ends in a slash; it gives "/x" and not "//x".
    return m_path == QLatin1String("/") ? m_path + name : m_path + u'/' + name;
}

QString LocalFolder::refusal(const QString& name) const
{
    if (!plainLocalName(name))
        return QStringLiteral("Unsafe name not written: ") + name;
    // A name that nothing holds passes, as does one held by an ordinary file or folder.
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
    // Making the folder is tried without looking first, so there is no gap between test and
    // creation. That it exists already is no failure yet: the openat() below decides whether it is
    // usable. The umask narrows the mode.
    if (::mkdirat(m_fd, n.constData(), 0777) == 0)
        *made = true;
    const int e = errno;
    // No O_NONBLOCK needed: O_DIRECTORY refuses a pipe before it is opened.
    const int fd = ::openat(m_fd, n.constData(), O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // If mkdirat() failed with, say, EACCES, openat() would only report that nothing is there,
        // so the first error is the one told. After a successful mkdirat() or EEXIST the error of
        // openat() is the cause. It is taken here because isLinkAt() may change errno.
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
    // readlink() neither ends the text with a NUL nor reports a cut, so a result that fills the
    // buffer counts as unknown.
    if (n <= 0 || n >= link.size())
        return QString();
    link.truncate(n);
    // The kernel adds " (deleted)" to the path of a removed folder, which then has no place to
    // name.
    return link.startsWith('/') && !link.endsWith(" (deleted)") ? QFile::decodeName(link) : QString();
}

// The name is looked at without following a link, so a link leading to the same file is compared
// as the link and not as its target. A name that is gone gives false.
bool LocalFolder::holds(const QString& name, int fd) const
{
    struct stat mine {}, there {};
    return ::fstat(fd, &mine) == 0
        && ::fstatat(m_fd, QFile::encodeName(name).constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && regularfile::sameFile(mine, there);
}

// Works in two looks: the first reads the entry's type and owner through an O_PATH descriptor,
// which does not open a pipe or device for reading; the second opens the place the path rule
// arrives at. The descriptor in the result is set for File, Folder and LinkedFolder and is -1
// otherwise.
LocalSource openSource(const LocalFolder& folder, const QString& name)
{
    LocalSource out;
    const QByteArray n = QFile::encodeName(name);
    const QString path = folder.pathOf(name);
    // The entry itself, link or not: what is checked is what is then used.
    const int entry = ::openat(folder.fd(), n.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (entry < 0 || ::fstat(entry, &st) != 0) {
        // The kind stays Missing for a failure of any sort here, and errno is put into words
        // before close() can change it.
        out.reason = errnoText(errno);
        if (entry >= 0)
            ::close(entry);
        return out;
    }
    ::close(entry);
    const bool viaLink = S_ISLNK(st.st_mode);
    if (viaLink && !linkrule::mayFollow(st.st_uid)) {
        out.kind = LocalSource::ForeignLink;
        out.reason = path + QStringLiteral(": a link of another user (%1), left alone").arg(linkrule::userName(st.st_uid));
        return out;
    }
    // Pipes, sockets and devices end here, before an open that could block. What a link leads to
    // is not known yet.
    if (!viaLink && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        out.kind = LocalSource::Other;
        return out;
    }
    // The user's own link is followed by the path rule, every link of its chain checked.
    linkrule::Place place;
    QString why;
    if (!linkrule::resolveIn(folder.fd(), folder.path(), n, &place, &why)) {
        out.kind = LocalSource::Refused;
        out.reason = path + QStringLiteral(": ") + why;
        return out;
    }
    // openToSend() fills st anew, so the first look is kept for the comparison below.
    const struct stat seen = st;
    out.fd = linkrule::openToSend(place, &st, &why);
    if (out.fd < 0) {
        // A failed open with a message is a refusal worth telling; one without a message is
        // treated as something that is not a file or folder.
        if (!why.isEmpty()) {
            out.kind = LocalSource::Refused;
            out.reason = path + QStringLiteral(": ") + why;
        } else {
            out.kind = LocalSource::Other;
        }
        return out;
    }
    // Another file may have taken the name between the two looks. A link is left out of the
    // comparison because the first look saw the link and the second its target.
    if (!viaLink && !regularfile::sameFile(st, seen)) {
        ::close(out.fd);
        out.fd = -1;
        out.kind = LocalSource::Refused;
        out.reason = displacedText(path) + QStringLiteral(", left alone");
        return out;
    }
    // A link to a regular file counts as File; just a link to a folder gets a kind of its own.
    out.kind = S_ISREG(st.st_mode) ? LocalSource::File : viaLink ? LocalSource::LinkedFolder : LocalSource::Folder;
    return out;
}

// A File keeps its descriptor for the caller. Otherwise the descriptor is closed and set to -1, so
// a later check of source.fd does not close it twice. ForeignLink and Refused already carry the
// path in their reason, while Missing holds the bare error and gets the path here.
QString sourceRefusal(LocalSource& source, const QString& path)
{
    if (source.kind == LocalSource::File)
        return QString();
    if (source.fd >= 0)
        ::close(source.fd);
    source.fd = -1;
    switch (source.kind) {
    case LocalSource::ForeignLink:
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
    // The names stay raw bytes and are decoded just for comparing, so each still opens its entry
    // even where decoding loses something. Names that differ only in case compare equal and come
    // in no fixed order.
    QList<QByteArray> names = vm::folderEntryNames(folder.fd());
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        return QString::compare(QFile::decodeName(a), QFile::decodeName(b), Qt::CaseInsensitive) < 0;
    });
    return names;
}

}
