#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace vm {

// Root key handles, as the callers pass them.
constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

// Value types by their registry numbers.
enum RegType : quint32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

// One stored value: its type and its bytes as stored. Texts are UTF-8 with their NUL
// terminator(s); a DWORD is 4 bytes, little-endian.
struct RegValue {
    quint32 type = REG_NONE;
    QByteArray data;

    static RegValue text(const QString& s, quint32 type = REG_SZ);   // s + NUL
    static RegValue multiText(const QStringList& texts);             // a NUL b NUL NUL
    static RegValue dword(qint32 n);
    static RegValue binary(const QByteArray& bytes);
    bool operator==(const RegValue&) const = default;
};

// The emulated registry: one tree per root, in memory, loaded once. HKCU lives in a per-user
// file (readable JSON with a format version), written atomically with mode 0600 after every
// change; HKLM is an optional read-only file. Key and value names compare case-insensitively
// and keep the case of their first write; empty path parts and a trailing "\" are ignored.
// A read never creates a key. UI thread only.
class RegistryStore {
public:
    // Writes the serialised tree to a file; returns false with a reason. Replaceable in tests.
    using Writer = std::function<bool(const QString& path, const QByteArray& bytes, QString* error)>;

    RegistryStore(const QString& userFile, const QString& machineFile);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The program-wide store. Created on first use from vm::paths unless one was installed.
    static RegistryStore& instance();
    // Installs a store (nullptr drops it; the next instance() builds a fresh one from vm::paths).
    static void setInstance(std::unique_ptr<RegistryStore> store);

    QString userFile() const;
    QString machineFile() const;

    bool keyExists(quint32 root, const QString& path) const;
    // Creates the key and every missing key along the path. False under HKLM or on a failed write.
    bool createKey(quint32 root, const QString& path);
    // Deletes the key with everything below it. False when it is missing, under HKLM, or on a failed write.
    bool deleteKey(quint32 root, const QString& path);

    std::optional<RegValue> value(quint32 root, const QString& path, const QString& name) const;
    // Writes a value. With createKey false a missing key makes it fail and nothing is created.
    bool setValue(quint32 root, const QString& path, const QString& name, const RegValue& value,
                  bool createKey = true);
    enum class DeleteResult { Deleted, NotFound, Failed };
    DeleteResult deleteValue(quint32 root, const QString& path, const QString& name);

    QStringList subKeyNames(quint32 root, const QString& path) const;
    QStringList valueNames(quint32 root, const QString& path) const;

    // Writes the user file now if it differs from memory or does not exist yet (used at start
    // and exit). Real result.
    bool flush();
    bool isDirty() const;
    QString lastError() const;

    void setWriter(Writer writer);

    // Groups writes: the file is written once, when the outermost batch ends.
    class Batch {
    public:
        explicit Batch(RegistryStore& store);
        ~Batch();   // finishes the batch if finish() was not called
        bool finish();   // ends the batch; true when every change of the batch is on disk
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        RegistryStore* m_store;
        bool m_finished = false;
    };

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Splits a key path at "\" and drops empty parts: "Software\\\\x\\" -> ["Software", "x"].
QStringList splitKeyPath(const QString& path);

}
