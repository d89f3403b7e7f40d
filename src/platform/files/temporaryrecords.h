#pragma once

#include <QByteArray>
#include <QString>

// A temporary a write makes beside its target lies there, at a hidden name, until it is renamed
// over the target or removed; a run killed meanwhile would leave it for ever in a folder the
// program may never look at again. So each is named, while it lives, in a record of the private
// folder (keptCopiesDir()), locked by the run; the next start removes what the records of dead
// runs name (removeLeftTemporaries()).
namespace vm::savefile {

class TemporaryRecord {
public:
    TemporaryRecord() = default;
    ~TemporaryRecord();   // the record goes: the temporary is renamed or removed by now
    TemporaryRecord(const TemporaryRecord&) = delete;
    TemporaryRecord& operator=(const TemporaryRecord&) = delete;

    // Names `name` in the folder held as `dirFd` (reached by `folder`), before the file is made
    // there. False when no record can be kept: the write goes on without one, as it always did.
    bool name(int dirFd, const QString& folder, const QByteArray& name);
    // The file is made, as `fd`: what proves it the program's own to the next start.
    void made(int fd);

private:
    bool write(const QByteArray& content);
    int m_fd = -1;
    int m_dirFd = -1;   // the private folder
    QByteArray m_record;
    QByteArray m_named;   // what name() wrote
};

// Removes the temporaries that the records of runs no longer alive name: each only when it is
// still the very file the run made (its device and inode), a plain file of the user's, in the
// very folder it was made in (reached by the path rule); the records go.
void removeLeftTemporaries();

}
