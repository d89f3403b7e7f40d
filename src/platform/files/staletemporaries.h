#pragma once

#include <QSet>
#include <QString>

namespace vm {

// Removes from `folder` what interrupted writes of the files `names` left beside them: hidden
// ".<name>.velmorane-XXXXXX" temporaries (and the fixed "-part" of older versions). Names are
// compared literally, since they may hold wildcard characters, and only plain files of the
// user's own go: whatever another user keeps there is left alone.
void removeStaleTemporaries(const QString& folder, const QSet<QString>& names);
// The same in a folder already held open.
void removeStaleTemporaries(int folderFd, const QSet<QString>& names);

// Whether `name` is one the program gives a temporary beside a file: ".<file>.velmorane-XXXXXX".
bool isTemporaryName(const QByteArray& name);

// Six random letters and digits, the end of a temporary's name as mkostemp makes it.
QByteArray randomTemporarySuffix();

}
