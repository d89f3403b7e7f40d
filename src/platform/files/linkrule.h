#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>

// The one path rule for what the program writes or sends. Other local users may plant links
// in shared folders or swap a folder for a link, so a symbolic link is followed only when it
// belongs to the user or to root: a link of anyone else is refused at any part of the path,
// each link of a chain checked. Every part is opened with O_NOFOLLOW relative to the folder
// before it, and the link checked is the very link then read, so what is checked is what is
// used. The user's own links are followed as ever.
namespace vm::linkrule {

// A folder held open, with the path it was reached by (for messages).
class HeldFolder {
public:
    HeldFolder() = default;
    HeldFolder(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const QString& path() const { return m_path; }
    QString pathOf(const QByteArray& name) const;
    // Gives up the descriptor to the caller.
    int release();

private:
    int m_fd = -1;
    QString m_path;
};

// Where the file a path names lives: its folder held open and its name there, which is never
// a link when it was reached (a link that leads nowhere gives the place of its target).
struct Place {
    HeldFolder folder;
    QByteArray name;
    QString path() const { return folder.pathOf(name); }
};

// Opens the folder at `path` by the rule. -1 on failure, with a reason naming the path, and
// for a refused link the link and its owner.
HeldFolder openFolder(const QString& path, QString* reason);

// Resolves `path` by the rule, following the user's own links at its last part too.
bool resolve(const QString& path, Place* out, QString* reason);
// The same for `name` in the folder held open as `folderFd`, reached by `folderPath`.
bool resolveIn(int folderFd, const QString& folderPath, const QByteArray& name, Place* out, QString* reason);

// Opens the plain file or folder at a resolved place for reading, to be sent: the file through
// the one regular-file open (regularfile.h), the very file looked at, O_NOFOLLOW; and
// a file with more than one name (hard link) that the user does not own is refused, since
// another user may have made the name the program reached it by; so is one in a folder other
// users can write in (shared, sticky, group- or world-writable), where another user may have
// linked a private file of the user's. -1 with the reason
// (anything else than a plain file or folder: an empty one); *st describes what is there.
int openToSend(const Place& place, struct stat* st, QString* reason);

// Test seam: runs between the look at a place and the open of what is there.
void beforeOpenToSendForTests(std::function<void()> hook);

// Whether a link of this owner is followed: the user's own, or root's.
bool mayFollow(uid_t owner);

// The text of a refused link: its path and its owner.
QString refusalText(const QString& link, uid_t owner);
// A user's login name, or the number when the system has no name for it.
QString userName(uid_t uid);

}
