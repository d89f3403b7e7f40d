#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

// The parts of one library script.
struct ScriptParts {
    QString head;  // entry
    QString body;  // entry_body
    QString type;  // TipSC
    bool operator==(const ScriptParts&) const = default;
};

// The script library: a SQLite file with the tables JavaScb (one row per name) and entries
// (at most one row per script). Every call reports failure with the engine's reason.
class ScriptLibrary {
public:
    // javascbz.db in the per-user data folder.
    static QString defaultPath();

    explicit ScriptLibrary(QString path = defaultPath());
    ~ScriptLibrary();
    ScriptLibrary(const ScriptLibrary&) = delete;
    ScriptLibrary& operator=(const ScriptLibrary&) = delete;

    QString path() const { return m_path; }

    // Opens the file, creating it with its tables (0600, folder 0700) when missing. A file
    // that is no library (not SQLite, foreign tables, locked, unreadable) is refused and
    // left as it is.
    bool open(QString* error);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Every name, in the order stored.
    bool names(QStringList* out, QString* error);
    // The id of the script called `name`; nullopt when there is none.
    bool findId(const QString& name, std::optional<qint32>* id, QString* error);
    // The parts of script `id`; nullopt when it has none saved yet.
    bool parts(qint32 id, std::optional<ScriptParts>* out, QString* error);

    enum class AddResult { Added, Duplicate, Failed };
    // Adds a script without parts; a name equal to one present, case ignored, is refused.
    AddResult addName(const QString& name, qint32* id, QString* error);
    // Writes the parts of script `id` (added the first time, replaced after).
    bool saveParts(qint32 id, const ScriptParts& parts, QString* error);
    // Removes the script called `name` with its parts; *removed is false when there is none.
    bool removeScript(const QString& name, bool* removed, QString* error);

private:
    QString m_path;
    sqlite3* m_db = nullptr;
};

// Compacts the library file at `path` in place. With `keepBackup` the file as it was is
// first written to Rezerva.db beside it (a temporary name, then an atomic rename). Nothing
// happens when the file is missing; a failure leaves the library untouched and gives the reason.
bool CompactDatabaseFile(const QString& path, bool keepBackup, QString* error = nullptr);
