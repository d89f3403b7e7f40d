#pragma once

#include <QString>
#include <QStringList>

// A file as it stood on disk when a document read or wrote it. Any write since (a save by
// another program, a download, a rename over it) gives a different stamp.
struct DiskStamp {
    bool known = false;    // the document read or wrote the file
    bool exists = false;
    qint64 modifiedNs = 0;
    qint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const DiskStamp&) const = default;
};

// The stamp of the file at path now (through links).
DiskStamp diskStampOf(const QString& path);

// Files the program itself wrote outside a document's own save (a download, a tool run): the
// open documents of them that changed on disk read them again, after asking when they hold
// unsaved changes. A path may name a folder, for every file below it.
void reloadWrittenFiles(const QStringList& paths);
