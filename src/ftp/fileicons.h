#pragma once

#include <QIcon>
#include <QString>

namespace vm::ftp {

// The small-icon key of a file entry by its displayed name ("File2" when nothing matches).
QString IconByExtension(const QString& text);
// The picture for a key of the pane vocabulary ("Cdup", "FolderClose", "Link", "FolderLink",
// file keys); unknown keys get the generic file picture.
QIcon iconForKey(const QString& key);

}
