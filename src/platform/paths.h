#pragma once

#include <QString>

// Per-user and program-folder locations. VELMORANE_HOME, when set, holds every per-user file.
namespace vm::paths {
QString configDir();
QString dataDir();
QString cacheDir();
QString runtimeDir();
QString programDataDir();
}
