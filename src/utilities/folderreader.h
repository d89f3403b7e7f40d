#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace vm {

struct FolderEntry {
    enum class Kind { File, Folder, LinkToFile, LinkToFolder, Other };
    QString name;
    Kind kind = Kind::Other;
    qint64 size = 0;          // files and links to files: the file's size
    QDateTime modified;       // local time; of the target for a link
    quint64 device = 0;       // folders: what identifies them on disk
    quint64 inode = 0;
};

struct FolderContents {
    QList<FolderEntry> entries;   // case-insensitive name order, dot entries left out
    QStringList problems;         // "name: reason" for entries that could not be taken
};

// How much readFolder tells of each entry.
enum class FolderDetail {
    Full,
    // The kinds, with device and inode for folders: sizes and times are left out, and an
    // entry is looked at on disk only when the listing does not give its kind.
    Kinds,
};

// Reads one folder without following the links inside it: links are reported as links with
// their target's kind, FIFOs, sockets and devices as Other, and nothing is opened. False with
// the reason when the folder itself cannot be read.
bool readFolder(const QString& folder, FolderContents* out, QString* error, FolderDetail detail = FolderDetail::Full);

struct MatchingNames {
    QStringList files;   // regular files
    QStringList links;   // links to files, which the file lists leave out
};

// The names of a folder's entries that match the filter ("*.htm;*.js"), in order, from one
// read of the folder; nothing when the folder cannot be read.
MatchingNames matchingNames(const QString& folder, const QString& filter);
// Only the regular files.
QStringList matchingFileNames(const QString& folder, const QString& filter);

// Joins a folder and a name without doubling the "/" of the root.
QString childPath(const QString& folder, const QString& name);

}
