/*
 * Stores scripts in a SQLite file over one connection, which open() sets up and close() releases.
 * A script is added in two steps: addName() creates its row in JavaScb and yields the id, and
 * saveParts() later writes the parts under that id in entries. Statements are local objects
 * finalised on return, and failures pass through fail(), which copies the connection's latest
 * message. CompactDatabaseFile() works apart from the class, by path and on its own connection.
 */
#include "wizards/scriptlibrary/scriptlibrary.h"

#include "platform/files/failure.h"
#include "platform/files/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <unistd.h>

namespace {

// The UNIQUE on entries.ImeSc_id is what the ON CONFLICT clause in saveParts() relies on. The
// reference has no cascade, so removeScript() deletes from both tables itself.
const char* const kSchema =
    "CREATE TABLE JavaScb(ImeSc_id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL UNIQUE COLLATE NOCASE);"
    "CREATE TABLE entries(ImeSc_id INTEGER NOT NULL UNIQUE REFERENCES JavaScb,"
    " entry TEXT, entry_body TEXT, TipSC TEXT);";

// SQLite leaves the handle null when it cannot allocate one. Otherwise the message belongs to the
// latest call on the connection, so it is read before another call replaces it.
QString engineError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        m_ok = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK;
    }
    // After a failed prepare the pointer is null, which sqlite3_finalize accepts as a no-op.
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_ok; }
    void bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, because utf8 is gone when bind returns,
        // before the statement is stepped.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, qint32 value) { sqlite3_bind_int(m_stmt, index, value); }
    // SQLITE_ROW or SQLITE_DONE; anything else is a failure.
    int step() { return sqlite3_step(m_stmt); }
    QString text(int column) const
    {
        // The pointer is fetched before the length, the order SQLite advises. A NULL column gives
        // a null pointer and length 0, hence an empty string.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }
    qint32 integer(int column) const { return sqlite3_column_int(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_ok = false;
};

// The result is false by design, so callers can end a condition with "|| fail(...)".
bool fail(sqlite3* db, QString* error)
{
    if (error)
        *error = engineError(db);
    return false;
}

bool exec(sqlite3* db, const char* sql, QString* error)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail(db, error);
}

// Runs a statement that returns no rows.
bool run(sqlite3* db, Statement& statement, QString* error)
{
    return (statement.ok() && statement.step() == SQLITE_DONE) || fail(db, error);
}

// A new empty file, private from the start.
bool createPrivateFile(const QString& path, QString* error)
{
    if (!vm::paths::ensurePrivateDir(QFileInfo(path).absolutePath(), error))
        return false;
    // O_EXCL makes the call fail when the file has appeared meanwhile, so an existing file is
    // neither reused nor truncated.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = vm::errnoText(errno);
        return false;
    }
    ::close(fd);
    return true;
}

sqlite3* openConnection(const QString& path, QString* error)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error; creation is left to
    // createPrivateFile(), which sets the permissions. A failed open can still return a handle,
    // which has to be closed.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        fail(db, error);
        sqlite3_close(db);
        return nullptr;
    }
    // A lock held by another connection is waited for up to 2000 ms before the call fails as busy.
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Whether both tables are there with the fields the library reads.
bool hasLibrarySchema(sqlite3* db, QString* error)
{
    // Preparing already fails when a table or column is missing. LIMIT 0 returns no row, so a good
    // step ends in SQLITE_DONE.
    Statement scripts(db, "SELECT ImeSc_id, name FROM JavaScb LIMIT 0");
    Statement entries(db, "SELECT ImeSc_id, entry, entry_body, TipSC FROM entries LIMIT 0");
    return (scripts.ok() && entries.ok() && scripts.step() == SQLITE_DONE) || fail(db, error);
}

} // namespace

QString ScriptLibrary::defaultPath()
{
    return QDir(vm::paths::dataDir()).filePath(QStringLiteral("javascbz.db"));
}

ScriptLibrary::ScriptLibrary(QString path) : m_path(std::move(path)) {}

ScriptLibrary::~ScriptLibrary()
{
    close();
}

bool ScriptLibrary::open(QString* error)
{
    close();
    const bool created = !QFileInfo::exists(m_path);
    if (created && !createPrivateFile(m_path, error))
        return false;
    sqlite3* db = openConnection(m_path, error);
    if (!db)
        return false;
    // SQLite takes an empty file as an empty database. The transaction makes both tables appear
    // together or not at all, and closing the connection on failure rolls it back.
    const bool ready = created ? exec(db, "BEGIN", error) && exec(db, kSchema, error) && exec(db, "COMMIT", error)
                               : hasLibrarySchema(db, error);
    if (!ready) {
        sqlite3_close(db);
        return false;
    }
    // Set last, so isOpen() is true only once the tables are created or checked.
    m_db = db;
    return true;
}

void ScriptLibrary::close()
{
    // Closing a null handle does nothing, so close() can run repeatedly, as it does in open() and
    // the destructor.
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool ScriptLibrary::names(QStringList* out, QString* error)
{
    out->clear();
    Statement query(m_db, "SELECT name FROM JavaScb");
    if (!query.ok())
        return fail(m_db, error);
    int rc;
    while ((rc = query.step()) == SQLITE_ROW)
        out->append(query.text(0));
    // The loop also ends on an error; the names read so far then stay in *out beside the false
    // result.
    return rc == SQLITE_DONE || fail(m_db, error);
}

bool ScriptLibrary::findId(const QString& name, std::optional<qint32>* id, QString* error)
{
    id->reset();
    // The column's NOCASE applies here too: "MENU" finds "menu". Names are unique, so one step is
    // enough.
    Statement query(m_db, "SELECT ImeSc_id FROM JavaScb WHERE name = ?1");
    if (!query.ok())
        return fail(m_db, error);
    query.bind(1, name);
    const int rc = query.step();
    if (rc == SQLITE_ROW)
        *id = query.integer(0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || fail(m_db, error);
}

bool ScriptLibrary::parts(qint32 id, std::optional<ScriptParts>* out, QString* error)
{
    out->reset();
    Statement query(m_db, "SELECT entry, entry_body, TipSC FROM entries WHERE ImeSc_id = ?1");
    if (!query.ok())
        return fail(m_db, error);
    query.bind(1, id);
    const int rc = query.step();
    if (rc == SQLITE_ROW)
        *out = ScriptParts{query.text(0), query.text(1), query.text(2)};
    // A missing row is a success with *out empty: the script has a name but no saved parts yet.
    return rc == SQLITE_ROW || rc == SQLITE_DONE || fail(m_db, error);
}

ScriptLibrary::AddResult ScriptLibrary::addName(const QString& name, qint32* id, QString* error)
{
    // Case is compared on the whole of Unicode, which the engine's NOCASE does not do.
    QStringList present;
    if (!names(&present, error))
        return AddResult::Failed;
    // For example "É" and "é" match here, while NOCASE folds ASCII letters alone and would let
    // both in.
    for (const QString& other : present) {
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return AddResult::Duplicate;
    }
    Statement insert(m_db, "INSERT INTO JavaScb(name) VALUES (?1)");
    if (insert.ok())
        insert.bind(1, name);
    if (!run(m_db, insert, error))
        return AddResult::Failed;
    *id = qint32(sqlite3_last_insert_rowid(m_db));
    return AddResult::Added;
}

bool ScriptLibrary::saveParts(qint32 id, const ScriptParts& parts, QString* error)
{
    Statement upsert(m_db,
                     "INSERT INTO entries(ImeSc_id, entry, entry_body, TipSC) VALUES (?1, ?2, ?3, ?4)"
                     " ON CONFLICT(ImeSc_id) DO UPDATE SET entry = excluded.entry,"
                     " entry_body = excluded.entry_body, TipSC = excluded.TipSC");
    if (upsert.ok()) {
        upsert.bind(1, id);
        upsert.bind(2, parts.head);
        upsert.bind(3, parts.body);
        upsert.bind(4, parts.type);
    }
    return run(m_db, upsert, error);
}

bool ScriptLibrary::removeScript(const QString& name, bool* removed, QString* error)
{
    *removed = false;
    std::optional<qint32> id;
    if (!findId(name, &id, error))
        return false;
    // An unknown name is no failure: the result is true and *removed stays false.
    if (!id)
        return true;
    // IMMEDIATE takes the write lock at once, so a busy database is met here and not between the
    // two deletions.
    if (!exec(m_db, "BEGIN IMMEDIATE", error))
        return false;
    Statement dropParts(m_db, "DELETE FROM entries WHERE ImeSc_id = ?1");
    Statement dropScript(m_db, "DELETE FROM JavaScb WHERE ImeSc_id = ?1");
    if (dropParts.ok())
        dropParts.bind(1, *id);
    if (dropScript.ok())
        dropScript.bind(1, *id);
    if (!run(m_db, dropParts, error) || !run(m_db, dropScript, error) || !exec(m_db, "COMMIT", error)) {
        // A failed COMMIT can leave the transaction open, so it is undone here too. The rollback's
        // own result is ignored, and *error keeps the first reason.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    *removed = true;
    return true;
}

bool CompactDatabaseFile(const QString& path, bool keepBackup, QString* error)
{
    if (!QFileInfo::exists(path))
        return true;
    sqlite3* db = openConnection(path, error);
    if (!db)
        return false;
    bool ok = true;
    if (keepBackup) {
        const QDir folder = QFileInfo(path).absoluteDir();
        // An empty private file for the copy (VACUUM INTO takes an empty one).
        QTemporaryFile copyFile(folder.filePath(QStringLiteral(".Rezerva.XXXXXX")));
        // The file is to be renamed into the backup, so its removal on failure is done by hand
        // below.
        copyFile.setAutoRemove(false);
        ok = copyFile.open();
        const QString temporary = copyFile.fileName();
        copyFile.close();
        if (!ok && error)
            *error = copyFile.errorString();
        if (ok) {
            Statement copy(db, "VACUUM INTO ?1");
            if (copy.ok())
                copy.bind(1, temporary);
            ok = run(db, copy, error);
        }
        const QString backup = folder.filePath(QStringLiteral("Rezerva.db"));
        // Both names lie in one folder, so the rename stays on one file system and replaces an
        // earlier backup in a single step.
        if (ok && ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(backup).constData()) != 0) {
            if (error)
                *error = vm::errnoText(errno);
            ok = false;
        }
        // The name is empty when the temporary file could not be created, and then there is
        // nothing to remove.
        if (!ok && !temporary.isEmpty())
            QFile::remove(temporary);
    }
    // A failed backup skips the compacting, so the library is not rewritten without the copy that
    // was asked for.
    ok = ok && exec(db, "VACUUM", error);
    sqlite3_close(db);
    return ok;
}
