#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

class QFile;

// The one way the program opens a file it then reads or writes. Another user may put a pipe or
// a device in a file's place after it was looked at: the open never blocks (O_NONBLOCK, cleared
// once the descriptor is checked), and what was opened must be a regular file and, when the
// caller looked at one before, that very file (same device and inode).
namespace vm::regularfile {

bool sameFile(const struct stat& a, const struct stat& b);

// Opens `name` in the folder held as `dirFd` (AT_FDCWD for a path) with `flags` (O_RDONLY,
// O_RDWR..., O_NOFOLLOW when wanted; O_NONBLOCK and O_CLOEXEC are added). -1 with the reason
// when the open fails, when it is no regular file, or when it is not `expected` (if given).
// *st, when given, describes what was opened.
int openAt(int dirFd, const char* name, int flags, const struct stat* expected, struct stat* st, QString* reason);

// The same for a path, its links followed as the system follows them.
int open(const QString& path, int flags, QString* reason, struct stat* st = nullptr);

// Opens `file` on `path` for reading through openAt. False with the reason.
bool openForReading(QFile* file, const QString& path, QString* reason);

// Reads a regular file whole; false with the reason. A file larger than `limit` (when not
// negative) is refused unread.
bool read(const QString& path, QByteArray* bytes, QString* reason, qint64 limit = -1, struct stat* st = nullptr);
// The same for a descriptor already checked.
bool readAll(int fd, QByteArray* bytes, QString* reason);

// The reasons given for a file that is not what was expected.
QString notRegularText();
QString replacedText();
}
