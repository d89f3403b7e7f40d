#pragma once

#include <QString>

// The editors' key table as a file holding exactly its bytes. Nothing in the program runs
// these; they are kept for exporting and importing a key layout.

// data/hotkeys.dhk in the per-user data folder (the program folder is read-only).
QString hotKeyFilePath();

// Writes the current table atomically. False with the reason on failure.
bool SaveHotKeyFile(const QString& path = hotKeyFilePath(), QString* error = nullptr);

// Reads the file and installs it when it is a valid table (an invalid one installs nothing),
// then frees the seven menu keys again. False with the reason on failure.
bool LoadHotKeyFile(const QString& path = hotKeyFilePath(), QString* error = nullptr);
