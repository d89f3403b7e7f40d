#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace vm {

// A folder is given as a path or as a special-folder number (0 and 16 desktop, 5 documents,
// 13 music, 14 videos, 39 pictures, 40 home; any other number counts as 0). A numeric text
// such as "5" is a number; an empty or missing value is 0.
//
// Where the tree starts: an existing folder given as a path or number; anything else, and 0,
// is the file-system root.
QString browseRootFolder(const QVariant& root);
// What the dialog selects first: the folder itself, or its nearest existing ancestor, kept
// inside root.
QString browseStartFolder(const QVariant& start, const QString& rootFolder);

// Lets the user pick a folder below root, starting at start. Returns its path, or an empty
// text when the user cancels.
QString BrowseForFolder(QWidget* owner, const QString& title, const QVariant& start = QVariant(),
                        const QVariant& root = QVariant());

}
