#pragma once

#include <QString>

namespace vm {

// Opens a document with its associated program: 33 when it was handed over, else the
// shell's refusal code (at most 32). Reports nothing and never waits for the program.
int ShellOpenDocument(const QString& path);

}
