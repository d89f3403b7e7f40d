#include "platform/files/keptcopies.h"

#include "platform/files/failure.h"
#include "platform/files/filling.h"
#include "platform/files/paths.h"
#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"
#include "platform/files/staletemporaries.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vm::savefile {
namespace kept {
namespace {
// Writes a small file of the private folder at a name nothing holds; 0 or the errno (EEXIST:
// the name is taken). A record cut short names no copy: the copy is made after it.
int writeRecord(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int e = fillFile(fd, bytes);
    if (const int closed = closeChecked(fd); e == 0)
        e = closed;
    if (e != 0)
        ::unlink(path.constData());
    return e;
}

// The copy is still at its name, with its record: a start that took it for a crash's leftover
// before it was locked has not removed it.
bool stillKept(const Copy& kept)
{
    struct stat mine {}, there {};
    return ::fstat(kept.fd, &mine) == 0 && ::lstat(kept.path.constData(), &there) == 0 && regularfile::sameFile(mine, there)
        && ::access(kept.record().constData(), F_OK) == 0;
}

// A name for a copy of target's bytes; it stays well inside the file-name limit.
QString copyBase(const QString& target)
{
    return QFileInfo(target).fileName().left(100) + QStringLiteral(".old-");
}

// The record goes first, naming a copy not made yet, so that a kill at any point leaves no copy
// without its record. It holds the old size (a copy cut short, whose file was not touched yet,
// is known for one at the next start) and the new text's size and digest.
int makeKeptCopy(const QString& target, qint64 oldSize, const QByteArray& bytes, Copy* kept)
{
    const QByteArray base = QFile::encodeName(QDir(keptCopiesDir()).filePath(copyBase(target)));
    const QByteArray record = QByteArrayList{QFile::encodeName(QFileInfo(target).absoluteFilePath()), QByteArray::number(oldSize),
                                             QByteArray::number(bytes.size()), digest(bytes)}
                                  .join('\0');
    int e = EEXIST;
    for (int attempt = 0; attempt < 100 && e == EEXIST; ++attempt) {
        kept->path = base + randomTemporarySuffix();
        if ((e = writeRecord(kept->record(), record)) != 0)
            continue;
        kept->fd = ::open(kept->path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        e = kept->fd < 0 ? errno : ::flock(kept->fd, LOCK_EX) != 0 ? errno : stillKept(*kept) ? 0 : EEXIST;
        if (e == 0)
            return 0;
        if (kept->fd >= 0)
            ::close(kept->fd);
        kept->fd = -1;
        ::unlink(kept->record().constData());
    }
    return e;
}

constexpr char kRunPrefix[] = "run-";
constexpr char kRunSuffix[] = ".pages";
constexpr char kNamedPrefix[] = "named-";
constexpr char kNamedSuffix[] = ".copy";
constexpr char kEntry[] = "page";
constexpr char kReady[] = "ready";

QString recordPattern(const char* prefix, const char* suffix)
{
    return QStringLiteral("%1\?\?\?\?\?\?%2").arg(QLatin1String(prefix), QLatin1String(suffix));
}

// A private copy a record lists goes, and only from the private folder held as dirFd, whatever
// path the record holds.
void removePrivateCopy(int dirFd, const QString& folder, const QString& copy)
{
    const QFileInfo info(copy);
    const QByteArray name = QFile::encodeName(info.fileName());
    if (info.path() == folder && !name.isEmpty() && name != "." && name != "..")
        ::unlinkat(dirFd, name.constData(), 0);
}

// The file holds the bytes of `copy` (its old ones) or new ones of that size and digest.
bool holdsOldOrNew(const QString& target, const QString& copy, qint64 newSize, const QByteArray& newDigest)
{
    QByteArray now, old;
    return regularfile::read(target, &now, nullptr)
        && ((now.size() == newSize && digest(now) == newDigest) || (regularfile::read(copy, &old, nullptr) && old == now));
}

// The files a crashed run's record lists that hold neither their old nor their new bytes, with
// their copies; the private copies of the others go.
QList<LeftCopy> checkRun(int dirFd, const QString& folder, const QByteArray& content)
{
    struct Entry {
        QString target, copy;
        bool privateCopy = false;
        qint64 newSize = -1;
        QByteArray newDigest;
    };
    QList<Entry> pending, ready;
    const QList<QByteArray> fields = content.split('\0');
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields.at(i) == kReady) {
            ready += pending;
            pending.clear();
        } else if (fields.at(i) == kEntry && i + 5 < fields.size()) {
            pending.append({QFile::decodeName(fields.at(i + 1)), QFile::decodeName(fields.at(i + 2)), fields.at(i + 3) == "1",
                            fields.at(i + 4).toLongLong(), fields.at(i + 5)});
            i += 5;
        }
    }
    QList<LeftCopy> left;
    // Not ready: no file was touched yet.
    for (const Entry& one : std::as_const(pending))
        if (one.privateCopy)
            removePrivateCopy(dirFd, folder, one.copy);
    for (const Entry& one : std::as_const(ready)) {
        if (holdsOldOrNew(one.target, one.copy, one.newSize, one.newDigest)) {
            if (one.privateCopy)
                removePrivateCopy(dirFd, folder, one.copy);
        } else if (QFileInfo::exists(one.copy)) {
            left.append({one.target, one.copy});
        }
    }
    return left;
}
}

int createIn(int dirFd, const QByteArray& prefix, const QByteArray& suffix, QByteArray* name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = prefix + randomTemporarySuffix() + suffix;
        const int fd = ::openat(dirFd, name->constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int openOwnRecord(int dirFd, const QByteArray& name)
{
    struct stat st {};
    const int fd = regularfile::openAt(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW, nullptr, &st, nullptr);
    if (fd >= 0 && (st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool keep(const QString& target, const QByteArray& old, const QByteArray& bytes, Copy* kept, QString* why)
{
    if (!paths::makePrivateDir(keptCopiesDir(), why))
        return false;
    int e = makeKeptCopy(target, old.size(), bytes, kept);
    if (e != 0) {
        *why = errnoText(e);
        return false;
    }
    // Synced: on disk before the file itself is touched, lest a power cut take both.
    e = fillFile(kept->fd, old);
    if (e == 0)
        return true;
    *why = errnoText(e);
    ::unlink(kept->path.constData());
    ::unlink(kept->record().constData());
    ::close(kept->fd);
    return false;
}

void release(const Copy& kept, bool keepFile)
{
    if (!keepFile)
        ::unlink(kept.path.constData());
    ::unlink(kept.record().constData());
    ::close(kept.fd);
}

QByteArray digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

static bool writeUnsynced(int dirFd, const QString& folder, const QString& target, const QByteArray& old, QString* path,
                          QString* why)
{
    QByteArray name;
    const int fd = createIn(dirFd, QFile::encodeName(copyBase(target)), {}, &name);
    int e = fd < 0 ? errno : fillFile(fd, old, false);
    if (fd >= 0) {
        if (const int closed = closeChecked(fd); e == 0)
            e = closed;
        if (e != 0)
            ::unlinkat(dirFd, name.constData(), 0);
    }
    if (e != 0) {
        *why = errnoText(e);
        return false;
    }
    *path = QDir(folder).filePath(QFile::decodeName(name));
    return true;
}

void NamedCopies::add(const QString& target, const QString& copy)
{
    struct stat st {};
    QByteArray bytes;
    const QString folder = keptCopiesDir();
    if (::lstat(QFile::encodeName(copy).constData(), &st) != 0 || !regularfile::read(copy, &bytes, nullptr)
        || !paths::makePrivateDir(folder))
        return;
    const Entry entry{{}, QFileInfo(target).absoluteFilePath(), copy, st.st_dev, st.st_ino, digest(bytes)};
    const QByteArray content = QByteArrayList{QByteArray::number(quint64(entry.device)), QByteArray::number(quint64(entry.inode)),
                                              entry.digest, QFile::encodeName(entry.target), QFile::encodeName(copy)}
                                   .join('\0');
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    QByteArray name;
    const int fd = dirFd < 0 ? -1 : createIn(dirFd, kNamedPrefix, kNamedSuffix, &name);
    if (fd >= 0) {
        int e = fillFile(fd, content);
        if (const int closed = closeChecked(fd); e == 0)
            e = closed;
        if (e != 0)
            ::unlinkat(dirFd, name.constData(), 0);
        else if (m_loaded)
            m_entries.append({QDir(folder).filePath(QFile::decodeName(name)), entry.target, copy, entry.device, entry.inode, entry.digest});
    }
    if (dirFd >= 0)
        ::close(dirFd);
}

void NamedCopies::load()
{
    if (std::exchange(m_loaded, true))
        return;
    const QString folder = keptCopiesDir();
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return;
    for (const QString& name : QDir(folder).entryList({recordPattern(kNamedPrefix, kNamedSuffix)}, QDir::Files | QDir::Hidden)) {
        const int fd = openOwnRecord(dirFd, QFile::encodeName(name));
        QByteArray content;
        const bool read = fd >= 0 && regularfile::readAll(fd, &content, nullptr);
        if (fd >= 0)
            ::close(fd);
        const QList<QByteArray> fields = content.split('\0');
        if (read && fields.size() == 5)
            m_entries.append({QDir(folder).filePath(name), QFile::decodeName(fields.at(3)), QFile::decodeName(fields.at(4)),
                              dev_t(fields.at(0).toULongLong()), ino_t(fields.at(1).toULongLong()), fields.at(2)});
    }
    ::close(dirFd);
}

// The copy is still the one named, with the text it had, and the file does not hold that text.
bool NamedCopies::stillNamed(const Entry& entry)
{
    struct stat st {};
    QByteArray copy, now;
    return ::lstat(QFile::encodeName(entry.copy).constData(), &st) == 0 && st.st_dev == entry.device && st.st_ino == entry.inode
        && regularfile::read(entry.copy, &copy, nullptr) && digest(copy) == entry.digest
        && !(regularfile::read(entry.target, &now, nullptr) && now == copy);
}

QString NamedCopies::refusal(int dirFd, const QByteArray& name)
{
    load();
    struct stat st {};
    if (m_entries.isEmpty() || ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        if (entry.device != st.st_dev || entry.inode != st.st_ino)
            continue;
        if (stillNamed(entry))
            return QCoreApplication::translate("TextFile", "it holds the only earlier text of %1, which could not be written "
                                                           "whole; restore that file from it, or move it away, first")
                .arg(entry.target);
        QFile::remove(entry.record);
        m_entries.removeAt(i--);
    }
    return {};
}

void NamedCopies::prune()
{
    load();
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (!stillNamed(m_entries.at(i))) {
            QFile::remove(m_entries.at(i).record);
            m_entries.removeAt(i--);
        }
}

RunRecord::~RunRecord() { close(); }

void RunRecord::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_dirFd >= 0)
        ::close(m_dirFd);
    m_fd = m_dirFd = -1;
}

bool RunRecord::open(QString* why)
{
    if (m_fd >= 0)
        return true;
    m_folder = keptCopiesDir();
    if (!paths::makePrivateDir(m_folder, why))
        return false;
    m_dirFd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int e = m_dirFd < 0 ? errno : EEXIST;
    for (int attempt = 0; attempt < 100 && e == EEXIST; ++attempt) {
        m_fd = createIn(m_dirFd, kRunPrefix, kRunSuffix, &m_name);
        if (m_fd < 0) {
            e = errno;
            break;
        }
        // Locked at its name: a start that took it for a crash's leftover before it was locked
        // has not removed it.
        struct stat mine {}, there {};
        e = ::flock(m_fd, LOCK_EX) != 0 ? errno
            : ::fstat(m_fd, &mine) == 0 && ::fstatat(m_dirFd, m_name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
                    && regularfile::sameFile(mine, there)
            ? 0
            : EEXIST;
        if (e != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    if (e != 0) {
        *why = QCoreApplication::translate("TextFile", "the record of the files written in place cannot be made in %1 (%2)")
                   .arg(m_folder, errnoText(e));
        close();
    }
    return e == 0;
}

bool RunRecord::writeCopy(const QString& target, const QByteArray& old, QString* path, QString* why)
{
    return open(why) && writeUnsynced(m_dirFd, m_folder, target, old, path, why);
}

bool RunRecord::add(const QString& target, const QString& copy, bool privateCopy, const QByteArray& newBytes, QString* why)
{
    if (!open(why))
        return false;
    const QByteArray entry = QByteArray(kEntry) + '\0' + QFile::encodeName(QFileInfo(target).absoluteFilePath()) + '\0'
        + QFile::encodeName(copy) + '\0' + (privateCopy ? "1" : "0") + '\0' + QByteArray::number(newBytes.size()) + '\0'
        + digest(newBytes) + '\0';
    if (const int e = writeAll(m_fd, entry.constData(), entry.size())) {
        *why = errnoText(e);
        return false;
    }
    return true;
}

bool RunRecord::markReady(QString* why)
{
    const QByteArray mark = QByteArray(kReady) + '\0';
    int e = m_fd < 0 ? EBADF : writeAll(m_fd, mark.constData(), mark.size());
    if (e == 0 && ::fsync(m_fd) != 0)
        e = errno;
    if (e != 0)
        *why = errnoText(e);
    return e == 0;
}

void RunRecord::remove()
{
    if (m_fd >= 0)
        ::unlinkat(m_dirFd, m_name.constData(), 0);
    close();
}
}

QString keptCopiesDir() { return QDir(paths::dataDir()).filePath(QStringLiteral("save-copies")); }

QList<LeftCopy> takeLeftCopies()
{
    QList<LeftCopy> left;
    const QString folder = keptCopiesDir();
    // A folder others could write in holds nothing to trust: narrowed first, or not read.
    if (!QFileInfo::exists(folder) || !paths::makePrivateDir(folder))
        return left;
    const QDir dir(folder);
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return left;
    const QStringList records = dir.entryList({QStringLiteral("*.old-\?\?\?\?\?\?.file")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : records) {
        const QString record = dir.filePath(name);
        const QString copy = record.chopped(5);
        // The file's path, then the size of its old bytes, then its new bytes' size and digest
        // (each missing from records of older versions).
        QByteArray content;
        const int recordFd = kept::openOwnRecord(dirFd, QFile::encodeName(name));
        const bool read = recordFd >= 0 && regularfile::readAll(recordFd, &content, nullptr);
        if (recordFd >= 0)
            ::close(recordFd);
        if (!read)
            continue;
        const QList<QByteArray> fields = content.split('\0');
        const QString target = QFile::decodeName(fields.first());
        bool sized = false;
        const qint64 oldSize = fields.size() > 1 ? fields.at(1).toLongLong(&sized) : -1;
        bool newSized = false;
        const qint64 newSize = fields.size() > 3 ? fields.at(2).toLongLong(&newSized) : -1;
        const int fd = regularfile::openAt(dirFd, QFile::encodeName(name.chopped(5)).constData(), O_RDONLY | O_NOFOLLOW,
                                           nullptr, nullptr, nullptr);
        if (fd < 0) {
            // The write ended and its copy went, or was cut off before the copy was made.
            if (errno == ENOENT)
                QFile::remove(record);
            continue;
        }
        // A save of a run still alive holds its copy.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        struct stat st {};
        if (sized && ::fstat(fd, &st) == 0 && st.st_size < oldSize) {
            // Cut off while the copy was made: the file itself was not touched yet.
            QFile::remove(copy);
        } else if (newSized && kept::holdsOldOrNew(target, copy, newSize, fields.at(3))) {
            // Cut off before its first byte or after its last: the file is whole.
            QFile::remove(copy);
        } else {
            left.append({target, copy});
        }
        QFile::remove(record);
        ::close(fd);
    }
    kept::NamedCopies named;
    named.prune();
    for (const QString& name : dir.entryList({kept::recordPattern(kept::kRunPrefix, kept::kRunSuffix)}, QDir::Files | QDir::Hidden,
                                             QDir::Name)) {
        const int fd = kept::openOwnRecord(dirFd, QFile::encodeName(name));
        if (fd < 0)
            continue;
        // A run still alive holds its record.
        QByteArray content;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && regularfile::readAll(fd, &content, nullptr)) {
            const QList<LeftCopy> torn = kept::checkRun(dirFd, folder, content);
            // A copy outside the private folder (a backup) is one a later write could replace.
            for (const LeftCopy& one : torn)
                if (QFileInfo(one.copy).path() != folder)
                    named.add(one.target, one.copy);
            left += torn;
            QFile::remove(dir.filePath(name));
        }
        ::close(fd);
    }
    ::close(dirFd);
    return left;
}
}
