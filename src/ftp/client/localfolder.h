#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vm::ftp {

// A local folder held open. A walk reaches every name under it through the descriptor, so
// another local user who swaps the folder (or one above it) for a link cannot redirect it.
class LocalFolder {
public:
    LocalFolder() = default;
    ~LocalFolder();
    LocalFolder(LocalFolder&& other) noexcept;
    LocalFolder& operator=(LocalFolder&& other) noexcept;
    LocalFolder(const LocalFolder&) = delete;
    LocalFolder& operator=(const LocalFolder&) = delete;

    // The folder at `path`, by the path rule: the user's own links are followed, a link of
    // another user at any part of it is not. The reason names a refused link, not the folder.
    static LocalFolder open(const QString& path, QString* reason);
    // Takes over an open folder descriptor.
    static LocalFolder adopt(int fd, const QString& path);
    // The folder `name` in this one, made when missing (*made then says so), never reached
    // through a link. On failure the reason names the folder.
    LocalFolder child(const QString& name, bool* made, QString* reason) const;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const QString& path() const { return m_path; }
    QString pathOf(const QString& name) const;
    // Why `name` is not written here (an unsafe name, a link), for the log; empty when it may be.
    QString refusal(const QString& name) const;
    // Where the folder is now, should it have been moved; empty when that is not known.
    QString whereNow() const;
    // Whether `name` here is still the very file or folder open as `fd`.
    bool holds(const QString& name, int fd) const;

private:
    int m_fd = -1;
    QString m_path;
};

// The local name of a server's file: nothing that leaves the folder.
bool plainLocalName(const QString& name);

// An entry of a held folder opened for reading without a second look-up by its name: a link
// another user owns is not followed, a link of the user's own is, by the path rule (a link of
// another user further along its chain is refused).
struct LocalSource {
    enum Kind { Missing, File, Folder, LinkedFolder, ForeignLink, Refused, Other };
    Kind kind = Missing;
    int fd = -1;   // File, Folder, LinkedFolder: open; the caller owns it
    QString reason;   // Refused, ForeignLink: the whole message; Missing: why
};
LocalSource openSource(const LocalFolder& folder, const QString& name);
// Why `source`, found at `path`, is not sent as a file; empty for a file. Closes what it refuses.
QString sourceRefusal(LocalSource& source, const QString& path);

// The names in a held folder (without "." and ".."), in the order of their decoded names
// without case.
QList<QByteArray> entryNames(const LocalFolder& folder);

// The message of a file or folder that another file took the place of.
QString displacedText(const QString& path);

}
