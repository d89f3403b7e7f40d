#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

// The old bytes of files written in place, kept in the lasting per-user folder keptCopiesDir()
// with records naming the files, so that a crash that cut a write short is named at the next
// start (takeLeftCopies()).
namespace vm::savefile::kept {

// The copy of one file's old bytes and its record, locked while the write lasts.
struct Copy {
    QByteArray path;
    int fd = -1;
    QByteArray record() const { return path + ".file"; }
};

// Keeps `old`, target's bytes, durably, before the file is touched, with a record of what
// `bytes`, its new ones, come to: a file found holding either is whole. False with the reason.
bool keep(const QString& target, const QByteArray& old, const QByteArray& bytes, Copy* copy, QString* why);

// The write ended: the copy goes, or, when it is the only whole one left and has been named
// to the user, stays without its record.
void release(const Copy& copy, bool keepFile);

// What tells a file's bytes apart after a crash.
QByteArray digest(const QByteArray& bytes);

// A new file of the private folder held as dirFd, at a name of `prefix`, six letters and
// `suffix`; its descriptor, or -1 with errno.
int createIn(int dirFd, const QByteArray& prefix, const QByteArray& suffix, QByteArray* name);

// A record of the private folder held as dirFd, opened for reading when it is the user's own and
// nobody else can write it: what another user put there is never acted on. -1 otherwise.
int openOwnRecord(int dirFd, const QByteArray& name);

// The copies named to the user as the only earlier text of a file (what a crash, or a write
// that could not put the old bytes back, left). No later write replaces one until the user has
// acted on it: restored the file from it, or moved or changed the copy.
class NamedCopies {
public:
    // Records `copy` as named for `target`, durably, in the private folder.
    void add(const QString& target, const QString& copy);
    // Why the file at `name` in the folder held as dirFd may not be replaced: it is such a copy
    // still. Empty when it may; a record the user has acted on goes.
    QString refusal(int dirFd, const QByteArray& name);
    // Drops the records the user has acted on.
    void prune();

private:
    struct Entry {
        QString record, target, copy;
        dev_t device = 0;
        ino_t inode = 0;
        QByteArray digest;
    };
    void load();
    static bool stillNamed(const Entry& entry);
    bool m_loaded = false;
    QList<Entry> m_entries;
};

// The record of a batch's files written in place: where the old bytes of each are kept and
// what its new bytes come to. Entries count once marked ready, their copies durable before any
// of the files is touched; the next start names each file they list that holds neither its old
// nor its new bytes. Locked while the batch lasts.
class RunRecord {
public:
    RunRecord() = default;
    ~RunRecord();   // closes it; the record stays
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // Writes `old`, target's bytes, to a new file of the private folder without syncing it: the
    // batch makes all its copies durable at once. Its path, or false with the reason.
    bool writeCopy(const QString& target, const QByteArray& old, QString* path, QString* why);
    // Notes where target's old bytes are kept (in the private folder, going with the record, or
    // not), and its new bytes; unsynced, as the copies are. False with the reason.
    bool add(const QString& target, const QString& copy, bool privateCopy, const QByteArray& newBytes, QString* why);
    // The folder the record is in, held, for its file system to be synced with the copies.
    int folderFd() const { return m_dirFd; }
    bool isOpen() const { return m_fd >= 0; }
    // Marks the entries so far ready and makes the record durable. False with the reason.
    bool markReady(QString* why);
    // Every file it lists holds its new bytes durably, or had its outcome told: it goes.
    void remove();
    // Closes it, leaving it for the next start.
    void leave() { close(); }

private:
    bool open(QString* why);
    void close();
    QString m_folder;
    QByteArray m_name;
    int m_fd = -1;
    int m_dirFd = -1;
};
}
