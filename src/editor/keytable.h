#pragma once

#include "editor/editorglobals.h"

// The key table as bytes: magic "VMKEYTAB", version, bindings (command, key), then up to ten
// macros, all counts and numbers as little-endian 32-bit fields. A table of an earlier version
// takes the default keys of the commands added since, where it leaves those keys free.
struct KeyTable {
    QList<EditorHotKey> bindings;
    QList<EditorMacro> macros;
};

QByteArray encodeKeyTable(const KeyTable& table);
// Checks the whole blob; on refusal returns false with the reason and leaves *table alone.
bool decodeKeyTable(const QByteArray& bytes, KeyTable* table, QString* reason = nullptr);
