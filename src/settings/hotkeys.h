#pragma once

#include <QString>
#include <QtGlobal>

// The editors' key table in the settings store: HKCU Software\Tessaro\HotKeys, value HotKeys,
// REG_BINARY, holding the bytes of EditorGlobals::GetHotKeyTable.

// Stores the current table (with the seven unbound commands' bindings as they are now), then
// removes those bindings from the running editors. The stored table is replaced in one write,
// so a failure keeps the previous one. False with the reason on failure.
bool SaveHotKeys(QString* error = nullptr);

// Installs the stored table when it differs from the one last installed this run, then
// unbinds the seven commands again. A missing or one-byte value installs nothing.
bool LoadHotKeys(QString* error = nullptr);

// Creates (or opens) a key below a root handle such as HKEY_CURRENT_USER (0x80000001).
bool CreateNewKey(quint32 root, const QString& path);
