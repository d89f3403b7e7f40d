#include "platform/files/savefile.h"

#include "platform/files/failure.h"
#include "platform/files/filemode.h"
#include "platform/files/filling.h"
#include "platform/files/keptcopies.h"
#include "platform/files/linkrule.h"
#include "platform/files/ownership.h"
#include "platform/files/paths.h"
#include "platform/files/regularfile.h"
#include "platform/files/staletemporaries.h"
#include "platform/files/temporaryrecords.h"
#include "platform/files/writers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHashFunctions>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vm::savefile {
namespace {
bool refuseBeside = false;
std::function<void()> beforePutBack;
std::function<void()> beforeInPlaceWrite;
std::function<void(KeepStep)> onKeepStep;

void keepStep(KeepStep step)
{
    if (onKeepStep)
        onKeepStep(step);
}

QString tr(const char* text) { return QCoreApplication::translate("TextFile", text); }

// A write that stopped short: full disk, file-size limit, or a size that did not come out.
bool isShortWrite(int e) { return e == EFBIG || e == ENOSPC || e == EIO; }

// Why the new bytes could not be written, for a file whose old bytes are still in place.
QString unwrittenReason(int e)
{
    return isShortWrite(e) ? tr("not all of the new text could be written (%1)").arg(errnoText(e)) : errnoText(e);
}

// A file to write: its folder, held by the caller for the whole write, and its name there.
struct Where {
    int dir = -1;
    QByteArray name;
    QString folder;   // the folder's path, for messages and records
    QString path() const { return pathOf(name); }
    QString pathOf(const QByteArray& n) const
    {
        return (folder.endsWith(u'/') ? folder : folder + u'/') + QFile::decodeName(n);
    }
};

void removeLeftovers(const Where& where)
{
    removeStaleTemporaries(where.dir, {QFile::decodeName(where.name)});
}

// A new file of the user's only, at a hidden name beside `where` that nothing held before; named
// in `record`, when given, from before it is made.
int createTemporary(const Where& where, QByteArray* name, TemporaryRecord* record = nullptr)
{
    const QByteArray prefix = QFile::encodeName(QFileInfo(temporaryPrefix(QFile::decodeName(where.name))).fileName());
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = prefix + randomTemporarySuffix();
        const bool recorded = record && record->name(where.dir, where.folder, *name);
        const int fd = ::openat(where.dir, name->constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 && recorded)
            record->made(fd);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Opens the very file `seen` describes for writing in place, and reads its old bytes: in a
// folder of another user's, its owner may have put a link, a pipe or another file at the name
// since. The descriptor, or -1 with the reason.
int openInPlace(const Where& where, const struct stat& seen, QByteArray* old, QString* reason)
{
    const int fd = regularfile::openAt(where.dir, where.name.constData(), O_RDWR | O_NOFOLLOW, &seen, nullptr, reason);
    if (fd < 0)
        return -1;
    if (QString why; !regularfile::readAll(fd, old, &why)) {
        *reason = tr("cannot keep a copy of the old file: %1").arg(why);
        ::close(fd);
        return -1;
    }
    return fd;
}

enum class Overwritten {
    Yes,
    PutBack,     // failed, the old bytes in place
    Torn,        // failed, and the old bytes could not be put back: they are in the copy alone
    Unclosed,    // written, but the close failed
};

// Writes bytes into the file opened by openInPlace() and closes it; a failure puts the old
// bytes back. Unsynced where the caller syncs its files at once. `copy` is where the old bytes
// are kept, named when they could not be put back.
Overwritten overwrite(int fd, const QByteArray& bytes, const QByteArray& old, std::optional<int> mode, bool sync,
                      const QString& copy, QString* reason)
{
    if (beforeInPlaceWrite)
        beforeInPlaceWrite();
    // The mode first: new bytes in a file left wider than asked would reach those it shuts out.
    if (mode && changeMode(fd, mode_t(*mode)) != 0) {
        *reason = tr("the file on disk is unchanged; its mode could not be changed (%1)").arg(errnoText(errno));
        ::close(fd);
        return Overwritten::PutBack;
    }
    int e = ::lseek(fd, 0, SEEK_SET) < 0 ? errno : fillFile(fd, bytes, sync);
    if (e != 0) {
        const int restored = ::lseek(fd, 0, SEEK_SET) < 0 ? errno : fillFile(fd, old, sync);
        ::close(fd);
        if (restored != 0) {
            *reason = tr("%1; the old file could not be put back either (%2), its copy is %3")
                          .arg(errnoText(e), errnoText(restored), copy);
            return Overwritten::Torn;
        }
        *reason = tr("the file on disk is unchanged; %1").arg(unwrittenReason(e));
        return Overwritten::PutBack;
    }
    if ((e = closeChecked(fd)) != 0) {
        *reason = errnoText(e);
        return Overwritten::Unclosed;
    }
    return Overwritten::Yes;
}

// The in-place path: keep a copy of the old bytes in the lasting folder, write the new ones
// into the file itself, and put the old ones back if anything fails. The old bytes are handed
// to previous when asked for; *changed tells a failure that left the file without its old bytes.
bool writeInPlace(const Where& where, const struct stat& seen, const QByteArray& bytes, std::optional<int> mode,
                  QString* reason, QByteArray* previous = nullptr, bool* changed = nullptr)
{
    QByteArray old;
    const int fd = openInPlace(where, seen, &old, reason);
    if (fd < 0)
        return false;
    kept::Copy kept;
    if (QString why; !kept::keep(where.path(), old, bytes, &kept, &why)) {
        *reason = tr("cannot keep a copy of the old file: %1").arg(why);
        ::close(fd);
        return false;
    }
    const Overwritten done = overwrite(fd, bytes, old, mode, true, QFile::decodeName(kept.path), reason);
    kept::release(kept, done == Overwritten::Torn);
    if (changed)
        *changed = done == Overwritten::Torn || done == Overwritten::Unclosed;
    if (done != Overwritten::Yes)
        return false;
    if (previous)
        *previous = std::move(old);
    return true;
}
}

QString refusalAt(int dirFd, const QByteArray& name)
{
    struct stat st {};
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (S_ISDIR(st.st_mode))
        return tr("it is a folder");
    // Mode bits, not access(): root may write anything, but a read-only file stays read-only.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        return tr("the file is read-only");
    return {};
}

QString temporaryPrefix(const QString& target)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".velmorane-"));
}

void refuseTemporaryBesideForTests(bool refuse) { refuseBeside = refuse; }

void beforePutBackForTests(std::function<void()> hook) { beforePutBack = std::move(hook); }

void beforeInPlaceWriteForTests(std::function<void()> hook) { beforeInPlaceWrite = std::move(hook); }

void onKeepStepForTests(std::function<void(KeepStep)> hook) { onKeepStep = std::move(hook); }

namespace {
// A file written beside its target and not yet renamed over it; no temporary name when the
// folder refuses one and the bytes go in place at commit.
struct Staged {
    Where where;
    struct stat seen {};   // the target as it was looked at
    QByteArray tempName;   // in the target's folder
    std::shared_ptr<TemporaryRecord> record;   // names it for a later run while it lives
    bool inPlace = false;
    std::optional<int> inPlaceMode;   // a copy written in place: no more writable than its ceiling
    bool targetIntact = false;   // a failed staging that left the target as it was
};

// `mode` is the new file's mode when given; `ceiling` the most a copy of another file may have.
bool stage(const Where& where, const QByteArray& bytes, std::optional<int> mode, Staged* out, QString* reason,
           std::optional<mode_t> ceiling = std::nullopt, bool sync = true)
{
    out->where = where;
    struct stat& st = out->seen;
    // Never through a link: the caller resolved the name, and one planted since is replaced.
    const bool exists = ::fstatat(where.dir, where.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // A copy is a file of the program's own: never one that another user has put at its name.
    if (exists && ceiling) {
        if (*reason = ownership::fileRefusal(st, where.path()); !reason->isEmpty())
            return false;
    }

    QByteArray tempName;
    auto record = std::make_shared<TemporaryRecord>();
    const int fd = refuseBeside ? (errno = EACCES, -1) : createTemporary(where, &tempName, record.get());
    if (fd < 0) {
        const int why = errno;
        // A folder the user may not write, holding a file the user may write.
        if ((why == EACCES || why == EPERM) && exists && S_ISREG(st.st_mode)
            && ::faccessat(where.dir, where.name.constData(), W_OK, 0) == 0) {
            const mode_t wider = ceiling ? st.st_mode & 07777 & ~*ceiling : 0;
            // Whoever opened it while it let them read keeps reading through that descriptor,
            // whatever its mode becomes: the new text never goes into it.
            if (wider & 0444) {
                *reason = tr("it is readable by others, and it cannot be made private where it stands");
                out->targetIntact = true;
                return false;
            }
            out->inPlace = true;
            if (wider)
                out->inPlaceMode = int(st.st_mode & 07777 & *ceiling);
            return true;
        }
        *reason = errnoText(why);
        return false;
    }

    // The new file is the user's: another user's file at the name hands on no wider mode than
    // the user gives new files (their 0666 would open the user's text to everyone).
    const mode_t found = st.st_uid == ::geteuid() ? st.st_mode & 07777 : copyMode(st.st_mode);
    mode_t wanted = mode ? mode_t(*mode) : exists && S_ISREG(st.st_mode) ? found : defaultNewFileMode();
    if (ceiling)
        wanted &= *ceiling;
    int e = changeMode(fd, wanted) != 0 ? errno : fillFile(fd, bytes, sync);
    if (const int closed = closeChecked(fd); e == 0)
        e = closed;
    if (e != 0) {
        ::unlinkat(where.dir, tempName.constData(), 0);
        *reason = unwrittenReason(e);
        out->targetIntact = true;
        return false;
    }
    out->tempName = tempName;
    out->record = std::move(record);
    return true;
}

bool commit(const Staged& staged, const QByteArray& bytes, std::optional<int> mode, QString* reason)
{
    const Where& w = staged.where;
    if (staged.inPlace)
        return writeInPlace(w, staged.seen, bytes, staged.inPlaceMode ? staged.inPlaceMode : mode, reason);
    if (::renameat(w.dir, staged.tempName.constData(), w.dir, w.name.constData()) != 0) {
        *reason = errnoText(errno);
        ::unlinkat(w.dir, staged.tempName.constData(), 0);
        return false;
    }
    removeLeftovers(w);
    return true;
}

void discard(const Staged& staged)
{
    if (!staged.tempName.isEmpty())
        ::unlinkat(staged.where.dir, staged.tempName.constData(), 0);
}

// A file of a set that already holds its new bytes, and what brings its old state back.
struct Replaced {
    Where where;
    struct stat seen {};    // in place: the file written
    QByteArray kept;        // hidden name beside the target that holds the old file
    bool created = false;   // there was no file before
    bool inPlace = false;
    QByteArray oldBytes;    // in place: the bytes to write back
    bool failedChanged = false;   // in place: failed, and the file no longer holds its old bytes
};

// Keeps the old file under a hidden name in the temporaries' pattern (one left behind by a
// crash goes with the next save of the file): a second link to it, or a copy where the file
// system refuses the link. 0 or the errno of the failing step.
int keepOld(const Where& where, const struct stat& st, QByteArray* kept)
{
    const QByteArray prefix = QFile::encodeName(QFileInfo(temporaryPrefix(QFile::decodeName(where.name))).fileName());
    int e = EEXIST;
    for (int attempt = 0; attempt < 100 && e == EEXIST; ++attempt) {
        *kept = prefix + randomTemporarySuffix();
        e = ::linkat(where.dir, where.name.constData(), where.dir, kept->constData(), 0) == 0 ? 0 : errno;
    }
    if (e == 0 || !S_ISREG(st.st_mode))
        return e;
    const int oldFd = regularfile::openAt(where.dir, where.name.constData(), O_RDONLY | O_NOFOLLOW, &st, nullptr, nullptr);
    if (oldFd < 0)
        return errno;
    QByteArray bytes;
    const bool read = regularfile::readAll(oldFd, &bytes, nullptr);
    ::close(oldFd);
    if (!read)
        return EIO;
    const int fd = createTemporary(where, kept);
    if (fd < 0)
        return errno;
    e = changeMode(fd, st.st_mode & 07777) != 0 ? errno : fillFile(fd, bytes);
    if (const int closed = closeChecked(fd); e == 0)
        e = closed;
    if (e != 0)
        ::unlinkat(where.dir, kept->constData(), 0);
    return e;
}

// Puts the new bytes of a staged file in place and notes how to undo it.
bool replace(const Staged& staged, const QByteArray& bytes, Replaced* out, QString* reason)
{
    const Where& w = staged.where;
    out->where = w;
    if (staged.inPlace) {
        out->inPlace = true;
        out->seen = staged.seen;
        return writeInPlace(w, staged.seen, bytes, staged.inPlaceMode, reason, &out->oldBytes, &out->failedChanged);
    }
    struct stat st {};
    if (::fstatat(w.dir, w.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            *reason = errnoText(errno);
            discard(staged);
            return false;
        }
        out->created = true;
    } else if (!S_ISDIR(st.st_mode)) {
        if (const int e = keepOld(w, st, &out->kept)) {
            *reason = tr("the old file could not be kept aside (%1)").arg(errnoText(e));
            out->kept.clear();
            discard(staged);
            return false;
        }
    }
    if (::renameat(w.dir, staged.tempName.constData(), w.dir, w.name.constData()) != 0) {
        *reason = errnoText(errno);
        discard(staged);
        if (!out->kept.isEmpty())
            ::unlinkat(w.dir, out->kept.constData(), 0);
        return false;
    }
    return true;
}

// Brings back the old state of replaced files; the ones that keep their new bytes, each with
// the reason, in the order given.
QStringList putBack(const QList<Replaced>& done)
{
    QStringList stillNew;
    for (auto it = done.crbegin(); it != done.crend(); ++it) {
        const Where& w = it->where;
        QString why;
        if (it->inPlace) {
            writeInPlace(w, it->seen, it->oldBytes, std::nullopt, &why);
        } else if (it->created) {
            if (::unlinkat(w.dir, w.name.constData(), 0) != 0)
                why = errnoText(errno);
        } else if (!it->kept.isEmpty() && ::renameat(w.dir, it->kept.constData(), w.dir, w.name.constData()) != 0) {
            why = errnoText(errno);
            if (::faccessat(w.dir, it->kept.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
                why = tr("%1; the old file is kept as %2").arg(why, w.pathOf(it->kept));
        }
        if (!why.isEmpty())
            stillNew.prepend(tr("%1 (%2)").arg(w.path(), why));
    }
    return stillNew;
}

// Holds the folder of `target` by the path rule: a link of another user in it is never followed.
bool holdFolder(const QString& target, linkrule::HeldFolder* folder, Where* where, QString* reason)
{
    const QFileInfo info(target);
    *folder = linkrule::openFolder(info.absolutePath(), reason);
    if (!folder->isOpen())
        return false;
    where->dir = folder->fd();
    where->name = QFile::encodeName(info.fileName());
    where->folder = folder->path();
    if (where->name.isEmpty() || where->name == "." || where->name == "..") {
        *reason = errnoText(EISDIR);
        return false;
    }
    return true;
}
}

namespace {
bool writeWithin(const QString& target, const QByteArray& bytes, std::optional<int> mode, std::optional<mode_t> ceiling,
                 QString* reason)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    linkrule::HeldFolder folder;
    Where where;
    if (!holdFolder(target, &folder, &where, reason))
        return false;
    Staged staged;
    if (!stage(where, bytes, mode, &staged, reason, ceiling)) {
        // Only the temporary file was written; say so, lest a short write read as damage.
        struct stat st {};
        if (staged.targetIntact && ::fstatat(where.dir, where.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            *reason = tr("the file on disk is unchanged; %1").arg(*reason);
        return false;
    }
    return commit(staged, bytes, mode, reason);
}
}

bool write(const QString& target, const QByteArray& bytes, std::optional<int> mode, QString* reason)
{
    return writeWithin(target, bytes, mode, std::nullopt, reason);
}

bool writeCopy(const QString& target, const QByteArray& bytes, mode_t sourceMode, QString* reason)
{
    return writeWithin(target, bytes, std::nullopt, copyMode(sourceMode), reason);
}

bool writeAs(writers::Writer writer, const QString& target, const QByteArray& bytes, std::optional<mode_t> sourceMode,
             QString* reason)
{
    if (writers::ruleOf(writer) == writers::Rule::Page)
        return write(target, bytes, std::nullopt, reason);
    // A file of no page: no wider than the user's default.
    return writeCopy(target, bytes, sourceMode.value_or(0777), reason);
}

bool writeSetAs(writers::Writer writer, const QList<FileBytes>& files, QString* reason, int* failed)
{
    // Files of the program's own: no file of another user, none wider than the user's default.
    std::optional<mode_t> ceiling;
    if (writers::ruleOf(writer) == writers::Rule::Own)
        ceiling = copyMode(0777);
    QString ignored;
    if (!reason)
        reason = &ignored;
    auto failAt = [failed](qsizetype i) {
        if (failed)
            *failed = int(i);
        return false;
    };
    std::vector<linkrule::HeldFolder> folders(size_t(files.size()));
    QList<Staged> staged;
    staged.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        Staged one;
        Where where;
        if (!holdFolder(files.at(i).target, &folders[size_t(i)], &where, reason)
            || !stage(where, files.at(i).bytes, std::nullopt, &one, reason, ceiling)) {
            for (const Staged& s : staged)
                discard(s);
            *reason = tr("%1; no file was changed").arg(*reason);
            return failAt(i);
        }
        staged.append(one);
    }
    QList<Replaced> done;
    for (qsizetype i = 0; i < staged.size(); ++i) {
        Replaced one;
        if (replace(staged.at(i), files.at(i).bytes, &one, reason)) {
            done.append(one);
            continue;
        }
        for (qsizetype j = i + 1; j < staged.size(); ++j)
            discard(staged.at(j));
        if (beforePutBack)
            beforePutBack();
        QStringList stillNew = putBack(done);
        // Its reason leads the message.
        if (one.failedChanged)
            stillNew << staged.at(i).where.path();
        *reason = stillNew.isEmpty()
            ? tr("%1; no file was changed").arg(*reason)
            : tr("%1; these files already hold the new text and could not be put back: %2")
                  .arg(*reason, stillNew.join(QStringLiteral("; ")));
        return failAt(i);
    }
    for (const Replaced& r : done) {
        if (!r.kept.isEmpty())
            ::unlinkat(r.where.dir, r.kept.constData(), 0);
        removeLeftovers(r.where);
    }
    return true;
}

bool writeSet(const QList<FileBytes>& files, QString* reason, int* failed)
{
    return writeSetAs(writers::Writer::PageSave, files, reason, failed);
}

namespace {
// Gives the very file `seen` describes, at `from`, the further name `to` in place of what `to`
// held: first a hidden name beside `to` (which a later run clears as a leftover), then renamed
// over it. 0 or the errno of the failing step (ESTALE: another file is at `from`).
int linkAs(const Where& from, const struct stat& seen, const Where& to)
{
    const QByteArray prefix = QFile::encodeName(QFileInfo(temporaryPrefix(QFile::decodeName(to.name))).fileName());
    QByteArray name;
    int e = EEXIST;
    for (int attempt = 0; attempt < 100 && e == EEXIST; ++attempt) {
        name = prefix + randomTemporarySuffix();
        e = ::linkat(from.dir, from.name.constData(), to.dir, name.constData(), 0) == 0 ? 0 : errno;
    }
    if (e != 0)
        return e;   // a failed link made no name
    struct stat st {};
    if (::fstatat(to.dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !regularfile::sameFile(st, seen))
        e = ESTALE;
    if (e == 0)
        keepStep(KeepStep::Linked);
    if (e == 0 && ::renameat(to.dir, name.constData(), to.dir, to.name.constData()) != 0)
        e = errno;
    if (e != 0) {
        ::unlinkat(to.dir, name.constData(), 0);
        return e;
    }
    keepStep(KeepStep::Kept);
    return 0;
}

// Reads the very file `seen` describes, at `from`, into *bytes and stages a copy of it at `to`
// as writeCopy() does (unsynced where the caller syncs its files at once).
bool stageCopy(const Where& from, const struct stat& seen, const Where& to, Staged* staged, QByteArray* bytes,
               QString* reason, bool sync = true)
{
    const int fd = regularfile::openAt(from.dir, from.name.constData(), O_RDONLY | O_NOFOLLOW, &seen, nullptr, reason);
    if (fd < 0)
        return false;
    const bool read = regularfile::readAll(fd, bytes, reason);
    ::close(fd);
    return read && stage(to, *bytes, std::nullopt, staged, reason, copyMode(seen.st_mode), sync);
}

// Writes a copy of the very file `seen` describes, at `from`, to `to` as writeCopy() does.
bool copyAs(const Where& from, const struct stat& seen, const Where& to, QString* reason)
{
    Staged staged;
    QByteArray bytes;
    return stageCopy(from, seen, to, &staged, &bytes, reason) && commit(staged, bytes, std::nullopt, reason);
}

// Tells bytes apart within one run, far faster than a digest that must outlive it.
size_t sameRunHash(const QByteArray& bytes)
{
    return qHashBits(bytes.constData(), size_t(bytes.size()), QHashSeed::globalSeed());
}

// The one durable copy of the old bytes of a file a batch writes in place: its backup, or a
// private copy where it has none.
struct OldCopy {
    QString path;
    bool privateCopy = false;   // goes once the batch's new bytes are durable
    bool stays = false;         // the file could not be put back: the copy is all that is left
    size_t oldHash = 0;         // of the old bytes, to tell a file changed since (in this run)
    std::optional<Staged> unnamed;   // a backup still at its temporary name, until synced
    bool ready = false;         // durable at its name, and recorded: the file may be touched
    QString failed;             // why it could not be kept
};

struct BatchItem {
    Staged staged;
    QByteArray bytes;   // kept only for a file written in place
    std::optional<int> mode;
    bool open = false;   // staged, neither put in place nor discarded
    std::optional<Where> keptLink;   // a further name of the file it replaces, until it is replaced
    std::optional<OldCopy> oldCopy;   // written in place: where its old bytes are kept
};

// A file kept under a further name that it then did not give up to its new bytes: the name
// becomes a copy, lest a later write in place change both; failing that, it goes.
void separateKept(BatchItem& item)
{
    if (!item.keptLink)
        return;
    const Where to = *std::exchange(item.keptLink, std::nullopt);
    if (QString why; copyAs(item.staged.where, item.staged.seen, to, &why))
        return;
    struct stat st {};
    if (::fstatat(to.dir, to.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && regularfile::sameFile(st, item.staged.seen))
        ::unlinkat(to.dir, to.name.constData(), 0);
}

struct BatchFolder {
    linkrule::HeldFolder held;
    QSet<QString> written;   // names given new bytes in it
    bool synced = true;      // its new names are on disk
};

// Syncs each file system holding one of `folders` once; 0 or the errno of the first failure.
int syncFileSystems(const std::vector<int>& folders)
{
    std::vector<dev_t> done;
    for (const int dir : folders) {
        struct stat st {};
        if (::fstat(dir, &st) != 0 || std::find(done.begin(), done.end(), st.st_dev) != done.end())
            continue;
        done.push_back(st.st_dev);
        if (const int e = syncFileSystemAt(dir))
            return e;
    }
    return 0;
}
}

struct Batch::State {
    std::vector<BatchItem> items;
    std::map<QString, BatchFolder> folders;
    // Files written in place keep their old bytes in one copy each, all made durable at once
    // before the first of them is touched, and listed in one record until their new bytes are
    // durable too (also synced at once).
    kept::RunRecord record;
    std::vector<size_t> recorded;   // the items it lists
    std::vector<int> writtenInPlace;   // the folders of files written in place, not synced since
    kept::NamedCopies named;   // copies named as the only earlier text of a file: never replaced
    size_t looked = 0;   // the items looked at for a copy of their old bytes

    bool keepInPlace(BatchItem& item, const Where& to, QString* reason);
    void keepCopiesDurably();
    bool commitInPlace(BatchItem& item, QString* reason);
    void endRecord();
    void leaveRecord();

    // A new name in a folder, for the leftovers of earlier writes to be looked for at the end.
    void wrote(const Where& w)
    {
        for (auto& [path, folder] : folders)
            if (folder.held.fd() == w.dir) {
                folder.written.insert(QFile::decodeName(w.name));
                folder.synced = false;
            }
    }

    // The target's folder, held once per run.
    bool folderOf(const QString& target, Where* where, QString* reason)
    {
        const QFileInfo info(target);
        const QString folder = info.absolutePath();
        auto it = folders.find(folder);
        if (it == folders.end()) {
            linkrule::HeldFolder held = linkrule::openFolder(folder, reason);
            if (!held.isOpen())
                return false;
            it = folders.emplace(folder, BatchFolder{std::move(held), {}}).first;
        }
        where->dir = it->second.held.fd();
        where->folder = it->second.held.path();
        where->name = QFile::encodeName(info.fileName());
        if (where->name.isEmpty() || where->name == "." || where->name == "..") {
            *reason = errnoText(EISDIR);
            return false;
        }
        return true;
    }
};

Batch::Batch() : m(std::make_unique<State>()) {}

// Stages a copy of the old bytes of a file written in place at `to`, its backup: named, synced
// and recorded with the others before any of them is touched.
bool Batch::State::keepInPlace(BatchItem& item, const Where& to, QString* reason)
{
    OldCopy copy;
    QByteArray old;
    Staged staged;
    if (!stageCopy(item.staged.where, item.staged.seen, to, &staged, &old, reason, false))
        return false;
    // A backup folder that takes no temporary file either: the backup is written in place, durably.
    if (staged.inPlace && !savefile::commit(staged, old, std::nullopt, reason))
        return false;
    if (!staged.inPlace)
        copy.unnamed = staged;
    copy.path = to.path();
    copy.oldHash = sameRunHash(old);
    if (!record.add(item.staged.where.path(), copy.path, false, item.bytes, reason)) {
        if (copy.unnamed)
            savefile::discard(*copy.unnamed);
        return false;
    }
    item.oldCopy = std::move(copy);
    recorded.push_back(size_t(&item - items.data()));
    wrote(to);
    return true;
}

// Gives every open file written in place without a copy of its old bytes a private one; then
// one sync of each file system holding copies, their names, and the record marked ready.
void Batch::State::keepCopiesDurably()
{
    // Items staged since the last look; one not given a copy then is not open in place.
    for (size_t i = std::exchange(looked, items.size()); i < items.size(); ++i) {
        BatchItem& item = items[i];
        if (!item.open || !item.staged.inPlace || item.oldCopy)
            continue;
        OldCopy copy;
        copy.privateCopy = true;
        QByteArray old;
        QString why;
        const Where& w = item.staged.where;
        const int fd = regularfile::openAt(w.dir, w.name.constData(), O_RDONLY | O_NOFOLLOW, &item.staged.seen, nullptr, &why);
        const bool read = fd >= 0 && regularfile::readAll(fd, &old, &why);
        if (fd >= 0)
            ::close(fd);
        if (read && record.writeCopy(w.path(), old, &copy.path, &why)) {
            copy.oldHash = sameRunHash(old);
            if (!record.add(w.path(), copy.path, true, item.bytes, &why))
                copy.failed = why;
        } else {
            copy.failed = why;
        }
        item.oldCopy = std::move(copy);
        recorded.push_back(i);
    }
    std::vector<BatchItem*> pending;
    std::vector<int> folders{record.folderFd()};
    for (const size_t i : recorded) {
        OldCopy& copy = *items[i].oldCopy;
        if (!copy.ready && copy.failed.isEmpty()) {
            pending.push_back(&items[i]);
            if (copy.unnamed)
                folders.push_back(copy.unnamed->where.dir);
        }
    }
    if (pending.empty())
        return;
    int e = syncFileSystems(folders);
    std::vector<int> named;
    for (BatchItem* item : pending) {
        OldCopy& copy = *item->oldCopy;
        if (e != 0 || !copy.unnamed)
            continue;
        const Staged& s = *copy.unnamed;
        if (::renameat(s.where.dir, s.tempName.constData(), s.where.dir, s.where.name.constData()) != 0) {
            copy.failed = errnoText(errno);
            savefile::discard(s);
        } else if (std::find(named.begin(), named.end(), s.where.dir) == named.end()) {
            named.push_back(s.where.dir);
        }
        copy.unnamed.reset();
    }
    for (auto it = named.begin(); e == 0 && it != named.end(); ++it)
        e = syncFolder(*it);
    QString why = errnoText(e);
    const bool ready = e == 0 && record.markReady(&why);
    for (BatchItem* item : pending) {
        OldCopy& copy = *item->oldCopy;
        if (copy.failed.isEmpty() && !ready)
            copy.failed = why;
        copy.ready = copy.failed.isEmpty();
    }
}

// Puts the new bytes of a file in place, its old ones kept durably first; unsynced, as its
// neighbours are.
bool Batch::State::commitInPlace(BatchItem& item, QString* reason)
{
    keepCopiesDurably();
    const QByteArray bytes = std::exchange(item.bytes, {});
    OldCopy& copy = *item.oldCopy;
    if (!copy.ready) {
        *reason = tr("the file on disk is unchanged; cannot keep a copy of the old file: %1").arg(copy.failed);
        return false;
    }
    QByteArray old;
    const Where& w = item.staged.where;
    const int fd = openInPlace(w, item.staged.seen, &old, reason);
    if (fd < 0)
        return false;
    if (sameRunHash(old) != copy.oldHash) {
        ::close(fd);
        *reason = regularfile::replacedText();
        return false;
    }
    const Overwritten done = overwrite(fd, bytes, old, item.mode, false, copy.path, reason);
    copy.stays = done == Overwritten::Torn;
    if (copy.stays && !copy.privateCopy)
        named.add(w.path(), copy.path);
    if (done != Overwritten::PutBack)
        writtenInPlace.push_back(w.dir);
    return done == Overwritten::Yes;
}

// Once the files written in place are durable: the record and the private copies go.
void Batch::State::endRecord()
{
    if (!writtenInPlace.empty()) {
        // A failed sync leaves the record for the next start to check the files by.
        if (syncFileSystems(writtenInPlace) != 0)
            return;
        writtenInPlace.clear();
    }
    if (recorded.empty() || std::any_of(recorded.begin(), recorded.end(), [this](size_t i) { return items[i].open; }))
        return;
    for (const size_t i : recorded) {
        const OldCopy& copy = *items[i].oldCopy;
        if (copy.unnamed)
            savefile::discard(*copy.unnamed);
        if (copy.privateCopy && !copy.stays && !copy.path.isEmpty())
            QFile::remove(copy.path);
    }
    recorded.clear();
    record.remove();
}

// A record that could not end (its files not synced) stays, with its copies, for the next
// start to check the files by.
void Batch::State::leaveRecord()
{
    for (const size_t i : recorded)
        if (const OldCopy& copy = *items[i].oldCopy; copy.unnamed)
            savefile::discard(*copy.unnamed);
    recorded.clear();
    record.leave();
}


bool Batch::resolve(const QString& path, QString* target, QString* reason)
{
    Where where;
    linkrule::Place place;
    if (!m->folderOf(path, &where, reason) || !linkrule::resolveIn(where.dir, where.folder, where.name, &place, reason))
        return false;
    *target = place.path();
    *reason = refusalAt(place.folder.fd(), place.name);
    return reason->isEmpty();
}

Batch::~Batch()
{
    for (const BatchItem& item : m->items)
        if (item.open)
            savefile::discard(item.staged);
    finish();
}

int Batch::stage(const QString& target, const QByteArray& bytes, std::optional<mode_t> copyOf, QString* reason)
{
    Where where;
    if (!m->folderOf(target, &where, reason))
        return -1;
    BatchItem item;
    if (!savefile::stage(where, bytes, std::nullopt, &item.staged, reason, copyOf ? std::optional(copyMode(*copyOf)) : std::nullopt,
                         false)) {
        if (item.staged.targetIntact)
            *reason = tr("the file on disk is unchanged; %1").arg(*reason);
        return -1;
    }
    if (item.staged.inPlace) {
        item.bytes = bytes;
        item.mode = item.staged.inPlaceMode;
    }
    item.open = true;
    m->items.push_back(std::move(item));
    return int(m->items.size() - 1);
}

bool Batch::sync(QString* reason)
{
    // One sync of each file system holding staged files: their bytes are on disk before any
    // of them takes its target's name.
    std::vector<int> folders;
    for (const BatchItem& item : m->items)
        if (item.open && !item.staged.inPlace)
            folders.push_back(item.staged.where.dir);
    if (const int e = syncFileSystems(folders)) {
        *reason = errnoText(e);
        return false;
    }
    return true;
}

bool Batch::commit(int index, QString* reason)
{
    BatchItem& item = m->items.at(size_t(index));
    const Staged& staged = item.staged;
    if (staged.inPlace) {
        const bool done = m->commitInPlace(item, reason);
        item.open = false;
        return done;
    }
    item.open = false;
    const Where& w = staged.where;
    if (::renameat(w.dir, staged.tempName.constData(), w.dir, w.name.constData()) != 0) {
        *reason = errnoText(errno);
        ::unlinkat(w.dir, staged.tempName.constData(), 0);
        separateKept(item);
        return false;
    }
    item.keptLink.reset();   // the kept name holds the old file alone now
    m->wrote(w);
    return true;
}

bool Batch::writesInPlace(int index) const { return m->items.at(size_t(index)).staged.inPlace; }

bool Batch::keepOld(int index, const QString& target, QString* reason)
{
    BatchItem& item = m->items.at(size_t(index));
    const Staged& staged = item.staged;
    Where to;
    if (!m->folderOf(target, &to, reason))
        return false;
    if (*reason = ownership::folderRefusal(to.dir, to.folder); !reason->isEmpty())
        return false;
    if (*reason = ownership::nameRefusal(to.dir, to.name, to.path()); !reason->isEmpty())
        return false;
    if (*reason = m->named.refusal(to.dir, to.name); !reason->isEmpty())
        return false;
    // A file written in place keeps its inode: a second name of it would take the new bytes too.
    // Another user's file under the kept name would be theirs, not the user's: a copy.
    if (!staged.inPlace && staged.seen.st_uid == ::geteuid()) {
        const int e = linkAs(staged.where, staged.seen, to);
        if (e == 0) {
            item.keptLink = to;
            m->wrote(to);
            return true;
        }
        if (e == ESTALE) {
            *reason = regularfile::replacedText();
            return false;
        }
        // Another file system, or one without links: a copy.
    } else if (staged.inPlace && item.open && !item.oldCopy) {
        return m->keepInPlace(item, to, reason);
    }
    if (!copyAs(staged.where, staged.seen, to, reason))
        return false;
    m->wrote(to);
    return true;
}

void Batch::discard(int index)
{
    BatchItem& item = m->items.at(size_t(index));
    if (item.open)
        savefile::discard(item.staged);
    item.open = false;
    item.bytes.clear();
    separateKept(item);
}

void Batch::syncFolders()
{
    for (auto& [path, folder] : m->folders) {
        if (folder.synced)
            continue;
        syncFolder(folder.held.fd());
        folder.synced = true;
    }
    m->endRecord();
}

void Batch::finish()
{
    for (BatchItem& item : m->items)
        separateKept(item);
    // The new names on disk, and each folder listed once for what earlier runs left.
    syncFolders();
    for (auto& [path, folder] : m->folders) {
        if (folder.written.isEmpty())
            continue;
        removeStaleTemporaries(folder.held.fd(), folder.written);
        folder.written.clear();
    }
    m->leaveRecord();
    m->items.clear();
    m->looked = 0;
}
}
