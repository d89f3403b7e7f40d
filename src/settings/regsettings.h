#pragma once

#include "platform/store/registrystore.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vm {

// The settings layer: every setting is read with a default and written as text, under
// root\prefix\application\section. The key path keeps the parts as given (empty parts give no
// separator); the store ignores empty parts and a trailing "\" when it resolves the path.

// The stored text, the stored 32-bit number (int), or the default. Never fails; binary and
// multi-text values, a missing key or value, or a text stored with 0 bytes give the default.
QVariant GetRegSetting(const QString& application, const QString& section, const QString& valueName,
                       const QString& defaultValue, quint32 root = HKEY_CURRENT_USER,
                       const QString& prefix = QStringLiteral("Software"));

// Writes the value as text, creating the key. The real result: false when the store refused
// it (HKLM, a failed write); the value then stays in memory for the session.
bool SaveRegSetting(const QString& application, const QString& section, const QString& valueName,
                    const QString& value, quint32 root = HKEY_CURRENT_USER,
                    const QString& prefix = QStringLiteral("Software"));

// Deletes one value, or with an empty value name the whole key with everything below it.
// Deleting what does not exist succeeds; a value delete never creates the key.
bool DeleteRegSetting(const QString& application, const QString& section, const QString& valueName,
                      quint32 root = HKEY_CURRENT_USER, const QString& prefix = QStringLiteral("Software"));

// The key path as the three routines build it: prefix, application, section joined by "\",
// empty parts skipped, the section's final separator kept.
QString regKeyPath(const QString& prefix, const QString& application, const QString& section);

// An open key: a root and a path. Opening never creates anything.
struct RegKey {
    quint32 root = 0;
    QString path;
    bool open = false;
};
RegKey RegOpenKeyForRead(quint32 root, const QString& path);

// Statuses of the primitives: 0 success, 2 not found, 5 refused, 29 write failed, -1 unsupported type.
constexpr long RegStatusOk = 0;
constexpr long RegStatusNotFound = 2;
constexpr long RegStatusAccessDenied = 5;
constexpr long RegStatusWriteFault = 29;
constexpr long RegStatusUnsupportedType = -1;

// Reads a text (SZ, EXPAND_SZ unexpanded) or DWORD value into *value (QString or int).
long RegReadValue(const RegKey& key, const QString& valueName, QVariant* value);
// Writes a value of type REG_SZ, REG_EXPAND_SZ or REG_DWORD into an existing or new key.
long RegWriteValue(const RegKey& key, const QString& valueName, quint32 type, const QVariant& value);

// Tolerant readers of a stored setting. std::nullopt when it does not convert, so a caller can
// keep its current value.
// "True"/"False" in any case, or a number (0 is false).
std::optional<bool> regBool(const QVariant& stored);
// An integer; a decimal is rounded ("9.75" -> 10).
std::optional<int> regInt(const QVariant& stored);
// A decimal with "." or "," as separator.
std::optional<double> regDouble(const QVariant& stored);

// The same with a fallback for an unconvertible value.
bool regBool(const QVariant& stored, bool fallback);
int regInt(const QVariant& stored, int fallback);
double regDouble(const QVariant& stored, double fallback);

// Texts written for Booleans: "True" / "False".
inline QString regBoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

}
