#pragma once

#include <QString>

namespace vm::modulecheck {

// Why the library file at `path` must not be loaded into the program, or nothing. A damaged
// library can end the whole program in the loader, so it is known before: a file cut short,
// or one whose bytes are not those the build made (`sha256`, hex). A file that is no library
// (empty, text) is left to the loader, which refuses it safely with its own reason.
QString defect(const QString& path, const char* sha256);

}
