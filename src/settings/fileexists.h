#pragma once

#include <QString>

namespace vm {

// True when the path names an ordinary file (read-only ones too). Folders, dot-files (hidden),
// dangling links and anything that fails are false, with no message. The last part may hold
// the wildcards * and ?; then any matching ordinary file counts.
bool IsExistingFile(const QString& path);

}
