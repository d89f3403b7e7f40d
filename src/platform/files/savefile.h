#pragma once

#include "platform/files/writers.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>

// The one place that writes files to disk. Normally a hidden temporary file beside the target
// (".<name>.velmorane-XXXXXX") is written, synced and renamed over it, so the target is
// either the old or the new file. Where the folder refuses a temporary file but the target
// itself is writable, the bytes go in place after a copy of the old file is kept in a lasting
// per-user folder until the write ends (a batch keeps one copy per file, its backup where it
// makes one, all made durable at once); any failure puts the copy back, and a crash that left
// the file holding neither its old nor its new bytes leaves it for the next start to name. Under
// the own-file rule, a file others may read beyond what its new text allows is never written in
// place (a descriptor opened before would read it). A full write is checked by size,
// so a full disk or a file-size limit never leaves a truncated target. After a successful
// save, temporaries of earlier interrupted saves of the same target are removed.
namespace vm::savefile {

// Writes bytes to target. Its folder is held by the path rule (linkrule.h), so a link of
// another user above it is never followed; a link at the name itself is replaced, not
// followed (resolving the user's own links is the caller's business). The new file
// keeps the old one's mode (another user's no wider than the umask), gets mode when given,
// else the default for new files.
// False with the real reason on failure; the target then holds its old bytes.
bool write(const QString& target, const QByteArray& bytes, std::optional<int> mode, QString* reason);

// Why a save of `name` in the folder held as `dirFd` may not go ahead ("it is a folder", "the
// file is read-only"); empty when it may.
QString refusalAt(int dirFd, const QByteArray& name);

// Writes a copy of a file whose mode is `sourceMode` (a backup, a template or snippet made from
// a page, a preview or print copy) as write() does, never wider than copyMode() allows: a copy
// is never readable by more people than the file it copies, whatever an older copy allowed
// (one that must be written in place, and lets more people read it, is refused).
// A copy never takes a name that holds a file of another user.
bool writeCopy(const QString& target, const QByteArray& bytes, mode_t sourceMode, QString* reason);

// Writes bytes for `writer` by the rule the table of writers gives it (writers.h): the page
// rule as write(), the own-file rule as writeCopy() of a file of mode `sourceMode` (none: a
// file of no page, the user's default).
bool writeAs(writers::Writer writer, const QString& target, const QByteArray& bytes, std::optional<mode_t> sourceMode,
             QString* reason);

struct FileBytes {
    QString target;
    QByteArray bytes;
};

// Writes a set of files all or none: every file is first written beside its target as above;
// the renames over the targets happen only when all of them are written, and each replaced
// file is kept under a hidden name until the last rename succeeded. A failure puts every
// replaced file back, so every target keeps its old bytes. False with the reason (saying
// that no file was changed, or naming each file that could not be put back) and, in *failed,
// the index of the file that failed.
bool writeSet(const QList<FileBytes>& files, QString* reason, int* failed = nullptr);
// The same for `writer`, by its rule: under the own-file rule no file may be another user's.
bool writeSetAs(writers::Writer writer, const QList<FileBytes>& files, QString* reason, int* failed = nullptr);

class Batch {
public:
    Batch();
    ~Batch();   // what was staged and not committed goes; then finish()
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Where a save of path goes, by the path rule from its folder held for the run (the user's
    // own link at its end followed), and checked as textfile::canSave() does. False with the reason.
    bool resolve(const QString& path, QString* target, QString* reason);
    // Writes the bytes beside target (a copy of a file of mode `copyOf`, when given: no wider
    // than it). Its index, or -1 with the reason; the target is then untouched.
    int stage(const QString& target, const QByteArray& bytes, std::optional<mode_t> copyOf, QString* reason);
    // Makes every staged file durable. False with the reason: then nothing may be committed.
    bool sync(QString* reason);
    // Whether the staged file goes into its target in place (its folder takes no temporary).
    bool writesInPlace(int index) const;
    // Puts a staged (and synced) file in its target's place; false with the reason. A file
    // written in place first has its old bytes kept: the copies of all files staged in place
    // (their backups, where keepOld() made them, else private copies) are made durable at once
    // before the first of them is touched, and its new bytes are synced with the others by
    // syncFolders(); a crash in between leaves a record by which the next start names each
    // file that holds neither its old nor its new bytes (takeLeftCopies()).
    bool commit(int index, QString* reason);
    // Keeps the file that the staged file `index` replaces under the further name `target`, in
    // place of what target held (a backup), never readable by more people than the file. Where
    // the commit renames the staged file over it, that is the old file itself (a second link,
    // as a rename to a backup name keeps it); where the commit writes into the file in place,
    // or no link can be made, a copy of its bytes: a second name would take the new bytes too.
    // A kept name the commit did not separate from the file (failed, discarded) becomes a copy.
    // The kept name is the user's own: a folder or file of another user there is refused, and
    // the old file of another user is kept as a copy, not as a second name of theirs. A copy
    // named to the user as a file's only earlier text (kept::NamedCopies) is never replaced.
    // False with the reason: another file at the staged target's name, a refused write...
    bool keepOld(int index, const QString& target, QString* reason);
    // Drops a staged file: its target stays as it is.
    void discard(int index);
    // The new names made durable in their folders, and the files written in place.
    void syncFolders();
    // The same, and the leftovers of earlier writes removed: each folder listed once.
    void finish();

private:
    struct State;
    std::unique_ptr<State> m;
};

// The lasting per-user folder of the copies kept while files are written in place.
QString keptCopiesDir();

struct LeftCopy {
    QString target;   // the file that was being written
    QString copy;     // its bytes from before the write
};

// The copies that writes cut off by a crash left behind, with the files they belong to. Each
// is handed out once (its record goes); the copies themselves stay. A write still going on in
// a live run is not among them.
QList<LeftCopy> takeLeftCopies();

// The prefix of the temporary files a save of target creates beside it.
QString temporaryPrefix(const QString& target);

// Test seam: make the temporary file beside a target fail as an unwritable folder does
// (the tests may run as root, whom no folder refuses).
void refuseTemporaryBesideForTests(bool refuse);

// Test seam: runs after a rename of a set failed, before the replaced files are put back.
void beforePutBackForTests(std::function<void()> hook);

// Test seam: runs when a file written in place has its old bytes kept, before the new ones go in.
void beforeInPlaceWriteForTests(std::function<void()> hook);

// The steps of keeping a replaced file under a further name by a second link to it.
enum class KeepStep {
    Linked,   // the file has its hidden further name
    Kept,     // the kept name is the file's, its new bytes not yet in place
};
// Test seam: runs at each step.
void onKeepStepForTests(std::function<void(KeepStep)> hook);
}
