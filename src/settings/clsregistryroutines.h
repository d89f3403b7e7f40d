#pragma once

#include <QString>
#include <QVariant>

namespace vm {

// Typed values in one key of the settings store: root hKey, path KeyRoot + "\" + Subkey.
// Tagged values are QVariant: invalid (Empty), QString, int (32-bit) or QByteArray.
// Types: 1 REG_SZ, 2 REG_EXPAND_SZ ("%NAME%" expanded on read), 3 REG_BINARY, 4 REG_DWORD,
// 7 REG_MULTI_SZ (texts separated by QChar(0) in the QString).
//
// Members never throw. A failure inside a member (a conversion that fails, a malformed stored
// value) sets vm::currentError() to {number, source, description}, with the source extended
// by " - clsRegistryRoutines :: <member>" for every member it passed through, inner first;
// the member then returns its failure result (False, the default, an empty text, status -1).
// Each outermost call clears the current error first.
class clsRegistryRoutines {
public:
    quint32 hKey() const;
    void setHKey(quint32 value);
    QString KeyRoot() const;
    void setKeyRoot(const QString& value);
    QString Subkey() const;
    void setSubkey(const QString& value);

    void Init(quint32 in_hKey, const QString& in_sKeyRoot, const QString& in_sSubKey);
    bool KeyExists();
    // Creates KeyRoot\name (name = sKeyName, or Subkey when empty): "0" on success, "" on failure.
    QString CreateKey(const QString& sKeyName = QString());
    // Deletes KeyRoot\name with everything below it: 0 deleted, 2 not found, 5 refused, 29 write failed.
    qint32 DeleteKey(const QString& sKeyName = QString());
    // 0 deleted, 2 no such key or value, 5 refused, 29 write failed.
    qint32 DeleteValue(const QString& sValueName);
    // The value, or DefaultValue unchanged (an invalid QVariant when not given).
    QVariant GetRegistryValue(const QString& ValueName, const QVariant& DefaultValue = QVariant());
    // False on a missing key (nothing is created), an unknown type, a failed conversion or write.
    bool SetRegistryValue(const QString& sValueName, const QVariant& vValue, qint32 DType);

    // There is no remote registry: the read gives the text "Error!", the write false.
    QVariant ReadRemoteRegistryValue(const QString& sRemoteComputer, quint32 hKey, const QString& ValueName,
                                     const QString& KeyPath = QString());
    bool WriteRemoteRegistryValue(const QString& sRemoteComputer, quint32 hKey, const QString& ValueName,
                                  const QVariant& Value, qint32 DType, const QString& KeyPath = QString());

private:
    template <typename Result, typename Body>
    Result guarded(const char* member, Result onFailure, Body body);
    QString keyPath() const;

    quint32 m_hKey = 0;
    QString m_keyRoot;
    QString m_subkey;
    int m_depth = 0;
};

}
