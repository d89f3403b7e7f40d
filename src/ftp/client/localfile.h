#pragma once

#include "ftp/client/localfolder.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace vm::ftp {

// The local file a download writes into. Other local users may share the folder: nothing they
// plant at a name the download uses (a link, a file of theirs, a second hard link) is ever
// written through.
class LocalFile {
public:
    enum Kind {
        Fresh,    // a new file under the target's own name, kept when the transfer breaks
        Resume,   // the user's own plain file at the target, continued at its end
        Staged,   // a file beside the target that takes its place only when complete
    };

    LocalFile() = default;
    ~LocalFile();   // a staged file that was not committed goes away
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    // The file `name` in `folder`, which outlives this object. False with the reason (without
    // the file's name) when the file cannot be had safely.
    bool open(const LocalFolder& folder, const QString& name, Kind kind, QString* reason);
    // The same at `target`, its folder opened by its path (a folder the user chose).
    bool open(const QString& target, Kind kind, QString* reason);
    int descriptor() const { return m_fd; }
    qint64 size() const;
    bool replacesOldFile() const { return m_kind == Staged && m_oldFile; }
    // Staged: gives the finished file the old one's mode, syncs it and puts it at the target in
    // one step (over the old file, or at a name nothing holds). False with the reason; the
    // target is then as it was, unless another file took its place at that moment.
    bool commit(QString* reason);
    void close();
    // After a failed transfer: a staged file goes, and so does a fresh one that received nothing.
    void abandon();

private:
    bool openStaged(QString* reason);
    bool linkIn(const QByteArray& to) const;
    bool stillMine(const QByteArray& name) const;

    LocalFolder m_ownFolder;   // the folder opened by open(target)
    int m_dir = -1;
    QByteArray m_name;
    Kind m_kind = Fresh;
    int m_fd = -1;
    QByteArray m_tempName;   // a staged file's name, empty while it has none
    bool m_oldFile = false;
};

// Removes the partial files that earlier interrupted downloads of the files `names` in `folder`
// left behind, when they belong to the user; anything else at those names is left alone.
void removeStalePartials(const QString& folder, const QSet<QString>& names);
void removeStalePartials(const LocalFolder& folder, const QSet<QString>& names);

// Test seam: staged files get a name of their own, as on a file system without unnamed files.
void useNamedPartialsForTests(bool named);

}
