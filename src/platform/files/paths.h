#pragma once

#include <QByteArray>
#include <QString>

// Per-user and program-folder locations. VELMORANE_HOME, when set, holds every per-user file:
// config/ (settings), data/ (database, personal dictionaries), cache/ (the private temp dir)
// and runtime/. Otherwise the XDG config, data and cache dirs plus "velmorane". Per-user
// folders are created 0700 and files 0600.
namespace vm::paths {
QString configDir();
QString dataDir();
QString cacheDir();

// The user's private folder for the single-instance lock and socket, made 0700 when missing:
// VELMORANE_HOME/runtime, else velmorane/ in XDG_RUNTIME_DIR, else runtime/ in cacheDir.
// A folder counts only when it is a real folder (no link) of the user's that nobody else can
// write in; one of the program's own made wider is narrowed to 0700 again. Empty, with the
// reasons in `why`, when no folder counts: never the shared temporary folder.
QString runtimeDir(QString* why = nullptr);

// The settings store files: the user's (in configDir) and the optional read-only system one
// (VELMORANE_HOME/system-registry.json, else /etc/velmorane/registry.json).
QString userRegistryFile();
QString machineRegistryFile();

// Read-only program data: <exe dir>/data, else <prefix>/share/velmorane.
QString programDataDir();

// A private folder for this run's temporary files (0700), created on first use and removed
// with everything in it when the application exits.
QString tempDir();

// Creates the per-user folders. Returns an empty text, or the reason they cannot exist
// (VELMORANE_HOME naming a file, a file in the way...). The program runs on either way.
QString prepare();

// Creates a folder and its missing parents with mode 0700. False with a reason on failure.
bool ensurePrivateDir(const QString& dir, QString* error = nullptr);

// The same for a folder that holds the program's records and copies: an existing one (or the
// user's own link's folder) is narrowed to 0700, or refused with the folder named.
bool makePrivateDir(const QString& dir, QString* error = nullptr);

// Writes a per-user file atomically (temporary file + rename) with mode 0600, creating its
// folder 0700. False with the reason; the old file is then untouched.
bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
}
