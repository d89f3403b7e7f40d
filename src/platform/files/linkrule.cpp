/*
 * Resolves a path one part at a time from a held folder, checking the owner of each symbolic link
 * it meets, and yields a held folder plus the last name in it. resolve() and resolveIn() start
 * walk(), which hands a link to follow(), which in turn calls walk() on the link's text; one Walk
 * passes by reference through that recursion. openFolder() and openToSend() then open the name
 * relative to the held folder, so the full path is not looked up a second time.
 */
#include "platform/files/linkrule.h"

#include "platform/files/failure.h"
#include "platform/files/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vm::linkrule {

namespace {
// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

QString tr(const char* text) { return QCoreApplication::translate("LinkRule", text); }

// The link budget and failure reason of one resolution. Nested walks share it, so a link pointing
// to itself runs the budget out instead of recursing without end.
struct Walk {
    int linksLeft = kMostLinks;
    QString reason;
    bool fail(QString text)
    {
        reason = std::move(text);
        return false;
    }
};

// Folders are held by O_PATH: enough to work relative to, and a folder the user may pass
// through but not list is still reached.
int openFolderAt(int dir, const char* name)
{
    return ::openat(dir, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool walk(HeldFolder dir, const QByteArray& text, Walk& w, Place* out);

// Follows the link `part` of `dir` (already known to be one, open as `entry`) to its end.
bool follow(const HeldFolder& dir, const QByteArray& part, int entry, const struct stat& st, Walk& w, Place* out)
{
    // Takes over `entry`: it is closed on each way out, and before the recursion, so a chain of
    // links does not pile up link descriptors.
    const QString at = dir.pathOf(part);
    if (!mayFollow(st.st_uid)) {
        ::close(entry);
        return w.fail(refusalText(at, st.st_uid));
    }
    // The 40th link brings the count to 0 and is still followed; the 41st makes it -1 and fails.
    if (--w.linksLeft < 0) {
        ::close(entry);
        return w.fail(errnoText(ELOOP));
    }
    QByteArray target(PATH_MAX, '\0');
    // The empty name reads the link that `entry` itself holds, so swapping the name after the
    // owner check changes nothing.
    const ssize_t n = ::readlinkat(entry, "", target.data(), size_t(target.size()));
    const int e = errno;
    ::close(entry);
    // readlinkat() cuts a long text silently, so a result that fills the whole buffer may be
    // incomplete and is refused.
    if (n <= 0 || n >= target.size())
        return w.fail(errnoText(n < 0 ? e : ENAMETOOLONG));
    target.truncate(n);
    if (target.startsWith('/'))
        return walk(HeldFolder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), QStringLiteral("/")), target, w, out);
    // A relative target starts in the folder holding the link. It is opened anew because walk()
    // consumes its folder while `dir` still belongs to the caller.
    return walk(HeldFolder(::openat(dir.fd(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC), dir.path()), target, w, out);
}

// Resolves `text` from `dir`: every part but the last becomes a held folder, links followed
// by the rule; the last part is followed too when it is a link.
bool walk(HeldFolder dir, const QByteArray& text, Walk& w, Place* out)
{
    if (!dir.isOpen())
        return w.fail(errnoText(errno));
    QList<QByteArray> parts;
    // "a//b/./c" gives a, b, c. ".." is kept, because after a link the parent is that of the
    // folder really reached, not of the text before it.
    for (const QByteArray& part : text.split('/'))
        if (!part.isEmpty() && part != ".")
            parts << part;
    // "/" has no parts left, so "." makes the place the starting folder itself.
    if (parts.isEmpty())
        parts << ".";
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray& part = parts.at(i);
        const bool last = i + 1 == parts.size();
        if (part == "." || part == "..") {
            if (last) {
                out->folder = std::move(dir);
                out->name = part;
                return true;
            }
            // ".." is never a link.
            const int up = openFolderAt(dir.fd(), "..");
            if (up < 0)
                return w.fail(errnoText(errno));
            dir = HeldFolder(up, QDir::cleanPath(dir.path() + QStringLiteral("/..")));
            continue;
        }
        // With O_PATH, O_NOFOLLOW opens a link itself rather than failing, so fstat() below
        // reports the link's own owner and type.
        const int entry = ::openat(dir.fd(), part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (entry < 0 || ::fstat(entry, &st) != 0) {
            const int e = errno;
            if (entry >= 0)
                ::close(entry);
            // A missing last part is a success, giving the place where a new file would go; a
            // missing part earlier in the path fails.
            if (last && e == ENOENT) {
                out->folder = std::move(dir);
                out->name = part;
                return true;
            }
            return w.fail(errnoText(e));
        }
        if (S_ISLNK(st.st_mode)) {
            Place target;
            if (!follow(dir, part, entry, st, w, &target))
                return false;
            // The nested walk has already followed any further links, so its place is the final
            // answer.
            if (last) {
                *out = std::move(target);
                return true;
            }
            // More parts follow, so the target must be entered. For l/f with l -> /b/c the nested
            // walk returns folder /b and name c; c is opened here and f is then looked up in it. A
            // link put at c meanwhile fails the open.
            const int next = openFolderAt(target.folder.fd(), target.name.constData());
            if (next < 0)
                return w.fail(errnoText(errno));
            dir = HeldFolder(next, target.path());
            continue;
        }
        if (last) {
            ::close(entry);
            out->folder = std::move(dir);
            out->name = part;
            return true;
        }
        // Reopened through the very entry checked: nothing can come between.
        const int next = S_ISDIR(st.st_mode) ? ::openat(entry, ".", O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
        // A plain file in the middle of a path was never opened as a folder, so errno says nothing
        // about it and ENOTDIR is supplied.
        const int e = S_ISDIR(st.st_mode) ? errno : ENOTDIR;
        ::close(entry);
        if (next < 0)
            return w.fail(errnoText(e));
        dir = HeldFolder(next, dir.pathOf(part));
    }
    return w.fail(errnoText(ENOENT));
}

// Whether people other than the user may add names to the folder: another owner, group or
// world write, or the sticky bit of a shared folder.
bool othersMayWriteIn(int folderFd)
{
    struct stat st {};
    // When the folder cannot be examined the answer is yes, which leads openToSend() to refuse.
    if (::fstat(folderFd, &st) != 0)
        return true;
    // The user's own folder at 0755 gives false; one at 1777 gives true, and so does root's at
    // 0755, since its owner can write there.
    return (st.st_uid != ::geteuid() && (st.st_mode & S_IWUSR)) || (st.st_mode & (S_IWGRP | S_IWOTH | S_ISVTX));
}

HeldFolder startOf(const QString& path)
{
    if (path.startsWith(u'/'))
        return HeldFolder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), QStringLiteral("/"));
    return HeldFolder(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC), QDir::currentPath());
}
}

bool mayFollow(uid_t owner) { return owner == ::geteuid() || owner == 0; }

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept
{
    // The old descriptor is closed only after the new value exists, so walk() can assign a folder
    // opened relative to the one it replaces.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

int HeldFolder::release()
{
    return std::exchange(m_fd, -1);
}

QString HeldFolder::pathOf(const QByteArray& name) const
{
    if (name == ".")
        return m_path;
    if (name == "..")
        return QDir::cleanPath(m_path + QStringLiteral("/.."));
    const QString n = QFile::decodeName(name);
    // The root path already ends in a slash: "/" and "etc" give "/etc", not "//etc".
    return m_path.endsWith(u'/') ? m_path + n : m_path + u'/' + n;
}

QString userName(uid_t uid)
{
    struct passwd pw {};
    struct passwd* found = nullptr;
    QByteArray buffer(16384, '\0');
    // getpwuid_r() also returns 0 when there is no such user, leaving `found` null. The name
    // points into `buffer`, so it is copied out before returning.
    if (::getpwuid_r(uid, &pw, buffer.data(), size_t(buffer.size()), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString refusalText(const QString& link, uid_t owner)
{
    return tr("%1 is a link of another user (%2), not followed").arg(link, userName(owner));
}

// `out` is written only on success.
bool resolve(const QString& path, Place* out, QString* reason)
{
    Walk w;
    if (path.isEmpty())
        w.fail(errnoText(ENOENT));
    else if (walk(startOf(path), QFile::encodeName(path), w, out))
        return true;
    if (reason)
        *reason = w.reason;
    return false;
}

bool resolveIn(int folderFd, const QString& folderPath, const QByteArray& name, Place* out, QString* reason)
{
    Walk w;
    // Reopening through "." gives the walk its own descriptor; `folderFd` stays the caller's to
    // close.
    if (walk(HeldFolder(::openat(folderFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC), folderPath), name, w, out))
        return true;
    if (reason)
        *reason = w.reason;
    return false;
}

HeldFolder openFolder(const QString& path, QString* reason)
{
    Place place;
    if (!resolve(path, &place, reason))
        return {};
    // Links at the end were already followed by resolve(), so one found now was put there since
    // and is refused.
    const int fd = openFolderAt(place.folder.fd(), place.name.constData());
    if (fd < 0) {
        if (reason)
            *reason = errnoText(errno);
        return {};
    }
    return HeldFolder(fd, place.path());
}

namespace {
std::function<void()> beforeOpenToSend;

// Opens for reading what is at a place, when it is the very file or folder `seen` describes
// (the one same-file rule: device, inode and owner). -1 with the reason.
int openSeen(const Place& place, const struct stat& seen, struct stat* now, QString* why)
{
    const char* name = place.name.constData();
    if (S_ISREG(seen.st_mode)) {
        QString reason;
        const int fd = regularfile::openAt(place.folder.fd(), name, O_RDONLY | O_NOFOLLOW, &seen, now, &reason);
        // These two errors pass their reason on as it is; other reasons are wrapped as a read
        // failure.
        if (fd < 0)
            *why = errno == ESTALE || errno == ELOOP ? reason : tr("cannot be read (%1)").arg(reason);
        return fd;
    }
    // Non-blocking, so that a pipe put there meanwhile cannot stall the open.
    const int fd = ::openat(place.folder.fd(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = errno == ELOOP ? regularfile::replacedText() : tr("cannot be read (%1)").arg(errnoText(errno));
        return -1;
    }
    // The name may have changed since the look, so what was really opened is compared with `seen`.
    if (::fstat(fd, now) != 0 || !regularfile::sameFile(*now, seen)) {
        ::close(fd);
        *why = regularfile::replacedText();
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
}

int openToSend(const Place& place, struct stat* st, QString* reason)
{
    QString why;
    int fd = -1;
    struct stat now {};
    // Looks at the name without following a link, so a link put there after resolution matches
    // neither accepted type and is not opened.
    if (::fstatat(place.folder.fd(), place.name.constData(), st, AT_SYMLINK_NOFOLLOW) != 0) {
        why = tr("cannot be read (%1)").arg(errnoText(errno));
    } else if (S_ISREG(st->st_mode) || S_ISDIR(st->st_mode)) {
        if (beforeOpenToSend)
            beforeOpenToSend();
        fd = openSeen(place, *st, &now, &why);
        // Uses the state of the opened file, not the earlier look, as the link count may have
        // changed. Folders are left out because their link count commonly exceeds 1.
        const bool manyNames = fd >= 0 && S_ISREG(now.st_mode) && now.st_nlink > 1;
        if (manyNames && now.st_uid != ::geteuid()) {
            why = tr("a file with other names (hard links) that belongs to another user (%1), not sent")
                      .arg(userName(now.st_uid));
        } else if (manyNames && othersMayWriteIn(place.folder.fd())) {
            // Another user may have linked a private file of the user's here.
            why = tr("a file with other names (hard links) in a folder other users can write in, not sent");
        } else if (fd >= 0) {
            *st = now;
            return fd;
        }
    }
    // Reached with an open descriptor when one of the hard link rules refused the file.
    if (fd >= 0)
        ::close(fd);
    if (reason)
        *reason = why;
    return -1;
}

void beforeOpenToSendForTests(std::function<void()> hook) { beforeOpenToSend = std::move(hook); }

}
