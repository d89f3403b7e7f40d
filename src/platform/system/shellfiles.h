#pragma once

#include <QString>

namespace vm {

// The private temporary folder of this run with a final "/", so callers append a file name;
// empty when that folder could not be made (never the program folder).
QString GetTempFolder();

// True when a file or folder of that path exists; "" gives False.
bool PathExistsCheck(const QString& path);

// Opens a file with the desktop's program for it, without waiting. Returns the shell's code:
// ShellStartedCode (33) when handed over, else 32 or less, with vm::currentError() set.
int ShellOpenDocument(const QString& path);

// The last component of a path, a trailing "/" ignored; "" for an empty path.
QString GetFileTitleOf(const QString& path);

// Copies the stock picture `name` from the program's picture library to folder/name,
// replacing it. False with vm::currentError() set (naming the picture and the reason).
bool CopyLibraryImage(const QString& name, const QString& folder);

// The picture library: <program data>/images, or the folder a test set.
QString libraryImageFolder();
void setLibraryImageFolder(const QString& folder); // empty restores the default

} // namespace vm
