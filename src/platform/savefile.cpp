/*
 * Replaces files so that a failed write leaves the old content in place wherever it can. Bytes
 * first go to a temporary beside the target, are synced and checked, and are then renamed over it;
 * staging and committing are separate steps, so a set of files can be staged whole before the
 * first target changes. Where the folder refuses a temporary but the file itself is writable,
 * staging only notes that, and the commit overwrites the file with a backup at hand. Errors travel
 * as errno values inside and become readable text on the way out.
 */
#include "platform/savefile.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::savefile {
namespace {
// Makes stage() act as if the folder refused a temporary, so the in-place path can be reached in
// any folder.
bool refuseBeside = false;

QString tr(const char* text) { return QCoreApplication::translate("TextFile", text); }
QString errnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Writes everything or returns the errno of the failing write; a file-size limit shows up
// as a short write followed by EFBIG (SIGXFSZ is ignored by the program).
int writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress and no errno: taken as an I/O error, since trying again could loop for ever.
        if (n == 0)
            return EIO;
        // After a short write the rest follows: with 4096 of 10000 bytes taken, the next call
        // starts at 4096 with 5904 left.
        data += n;
        size -= n;
    }
    return 0;
}

// Writes, syncs and checks the size of an open file; 0 or the errno of the failing step.
int fillFile(int fd, const QByteArray& bytes)
{
    if (int e = writeAll(fd, bytes.constData(), bytes.size()))
        return e;
    // The cut matters when an existing file is overwritten: 4 new bytes over 10 old ones would
    // leave 6 old ones at the end. The sync comes before any rename, so that errors the disk
    // reports late are still seen while the old file stands.
    if (::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    return st.st_size == bytes.size() ? 0 : EIO;
}

int closeChecked(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

mode_t defaultNewFileMode()
{
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644; without this a new file would keep the 0600 of mkostemp.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void removeLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QString prefix = QFileInfo(temporaryPrefix(target)).fileName();
    QDir dir = info.absoluteDir();
    const QStringList names = dir.entryList({prefix + QStringLiteral("??????")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        dir.remove(name);
}

// The in-place path: keep a copy of the old bytes in the private temporary folder, write
// the new ones into the file itself, and put the old ones back if anything fails.
bool writeInPlace(const QString& target, const QByteArray& bytes, QString* reason)
{
    const QByteArray native = QFile::encodeName(target);
    // Opened for reading and writing without O_TRUNC, because the old bytes are still to be read
    // through this same descriptor.
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *reason = errnoText(errno);
        return false;
    }
    QFile current;
    QByteArray old;
    // DontCloseHandle leaves `fd` open when `current` is closed; the new bytes are written through
    // it later.
    if (!current.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        *reason = current.errorString();
        ::close(fd);
        return false;
    }
    old = current.readAll();
    const bool readOk = current.error() == QFileDevice::NoError;
    const QString readError = current.errorString();
    current.close();
    // An incomplete copy could not restore the file, so nothing is written without a full one.
    if (!readOk) {
        *reason = tr("cannot keep a copy of the old file: %1").arg(readError);
        ::close(fd);
        return false;
    }

    const QString tempDir = paths::tempDir();
    QByteArray backupName = QFile::encodeName(QDir(tempDir).filePath(QFileInfo(target).fileName() + QStringLiteral(".old-XXXXXX")));
    // mkostemp replaces the X's in backupName itself, so from here on it holds the real path, used
    // for removing the copy or naming it in a message.
    const int backup = tempDir.isEmpty() ? -1 : ::mkostemp(backupName.data(), O_CLOEXEC);
    int e = backup < 0 ? (tempDir.isEmpty() ? ENOENT : errno) : fillFile(backup, old);
    // The close error counts only when nothing failed before it, so the first cause is the one
    // reported.
    if (backup >= 0 && closeChecked(backup) != 0 && e == 0)
        e = errno;
    if (e != 0) {
        if (backup >= 0)
            ::unlink(backupName.constData());
        *reason = tr("cannot keep a copy of the old file: %1").arg(errnoText(e));
        ::close(fd);
        return false;
    }

    // Reading left the offset at the end of the file; without the seek the new bytes would be
    // appended to the old.
    e = ::lseek(fd, 0, SEEK_SET) < 0 ? errno : fillFile(fd, bytes);
    if (e != 0) {
        // The same routine puts the old bytes back, and its truncation also removes what a longer
        // new text had added.
        const int restored = ::lseek(fd, 0, SEEK_SET) < 0 ? errno : fillFile(fd, old);
        ::close(fd);
        // The backup is now the only full copy of the old content, so it is kept and its path
        // given to the user.
        if (restored != 0) {
            *reason = tr("%1; the old file could not be put back either (%2), its copy is %3")
                          .arg(errnoText(e), errnoText(restored), QFile::decodeName(backupName));
            return false;
        }
        ::unlink(backupName.constData());
        *reason = errnoText(e);
        return false;
    }
    e = closeChecked(fd);
    ::unlink(backupName.constData());
    if (e != 0) {
        *reason = errnoText(e);
        return false;
    }
    return true;
}
}

QString temporaryPrefix(const QString& target)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".velmorane-"));
}

void refuseTemporaryBesideForTests(bool refuse) { refuseBeside = refuse; }

namespace {
// A file written beside its target and not yet renamed over it; no temporary name when the
// folder refuses one and the bytes go in place at commit.
struct Staged {
    QString target;
    QByteArray tempName;
    bool inPlace = false;
};

bool stage(const QString& target, const QByteArray& bytes, std::optional<int> mode, Staged* out, QString* reason)
{
    out->target = target;
    const QByteArray native = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(native.constData(), &st) == 0;

    // The temporary lies in the target's own folder, as rename() works only within one file
    // system.
    QByteArray tempName = QFile::encodeName(temporaryPrefix(target) + QStringLiteral("XXXXXX"));
    // The forced refusal sets errno like a real one, so both take the same path below.
    const int fd = refuseBeside ? (errno = EACCES, -1) : ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        // Saved first, since access() below may overwrite errno.
        const int why = errno;
        // A folder the user may not write, holding a file the user may write.
        if ((why == EACCES || why == EPERM) && exists && S_ISREG(st.st_mode)
            && ::access(native.constData(), W_OK) == 0) {
            // Nothing is written yet: the target stays untouched until commit(), which needs the
            // same bytes again.
            out->inPlace = true;
            return true;
        }
        *reason = errnoText(why);
        return false;
    }

    // An explicit mode wins, then the mode of the file being replaced, then what the umask gives a
    // new file. The rename brings in a new inode, so the old permissions would be lost if they
    // were not copied here.
    const mode_t wanted = mode ? mode_t(*mode) : exists ? (st.st_mode & 07777) : defaultNewFileMode();
    int e = ::fchmod(fd, wanted) != 0 ? errno : fillFile(fd, bytes);
    // Closed whatever happened before, but a close error is reported only when there was no
    // earlier one.
    if (const int closed = closeChecked(fd); e == 0)
        e = closed;
    if (e != 0) {
        ::unlink(tempName.constData());
        *reason = e == EFBIG || e == ENOSPC || e == EIO
            ? tr("only part of the text could be written (%1)").arg(errnoText(e))
            : errnoText(e);
        return false;
    }
    out->tempName = tempName;
    return true;
}

bool commit(const Staged& staged, const QByteArray& bytes, std::optional<int> mode, QString* reason)
{
    const QByteArray native = QFile::encodeName(staged.target);
    if (staged.inPlace) {
        if (!writeInPlace(staged.target, bytes, reason))
            return false;
        // Staging set no mode for a file written in place, so a requested one is applied here;
        // without a request the file keeps its own.
        if (mode)
            ::chmod(native.constData(), mode_t(*mode));
        return true;
    }
    // The rename swaps the name in one step, so a reader opening the target finds either the old
    // file or the new one, never a part.
    if (::rename(staged.tempName.constData(), native.constData()) != 0) {
        *reason = errnoText(errno);
        ::unlink(staged.tempName.constData());
        return false;
    }
    removeLeftovers(staged.target);
    return true;
}

void discard(const Staged& staged)
{
    // A file staged for writing in place has no temporary, so there is nothing to remove.
    if (!staged.tempName.isEmpty())
        ::unlink(staged.tempName.constData());
}
}

bool write(const QString& target, const QByteArray& bytes, std::optional<int> mode, QString* reason)
{
    // The steps below write through `reason` without a check, so it has to point somewhere.
    QString ignored;
    if (!reason)
        reason = &ignored;
    Staged staged;
    return stage(target, bytes, mode, &staged, reason) && commit(staged, bytes, mode, reason);
}

bool writeSet(const QList<FileBytes>& files, QString* reason, int* failed)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    QList<Staged> staged;
    staged.reserve(files.size());
    // All files are staged before the first commit, so a full disk is mostly met while the targets
    // are intact. If the second of three fails, the first one's temporary is removed, *failed
    // becomes 1 and no target has changed.
    for (qsizetype i = 0; i < files.size(); ++i) {
        Staged one;
        if (!stage(files.at(i).target, files.at(i).bytes, std::nullopt, &one, reason)) {
            for (const Staged& s : staged)
                discard(s);
            if (failed)
                *failed = int(i);
            return false;
        }
        staged.append(one);
    }
    for (qsizetype i = 0; i < staged.size(); ++i) {
        // Targets before `i` are already replaced and stay so; *failed tells the caller how far it
        // got. commit() removes its own temporary when the rename fails, so only those after `i`
        // are discarded here.
        if (!commit(staged.at(i), files.at(i).bytes, std::nullopt, reason)) {
            for (qsizetype j = i + 1; j < staged.size(); ++j)
                discard(staged.at(j));
            if (failed)
                *failed = int(i);
            return false;
        }
    }
    return true;
}
}
