/*
 * Runs the script library against real SQLite files inside a temporary TestHome that a test builds
 * before it resolves a path. Tests change the library through one ScriptLibrary and then judge the
 * result from outside: dump opens a second ScriptLibrary on the same path, entryRows asks SQLite
 * directly, and readBytes compares raw bytes. The cases go from creation, through adding, saving
 * and removing scripts, to the refusal of foreign files and to CompactDatabaseFile with and
 * without room to write.
 */
#include "wizards/scriptlibrary/scriptlibrary.h"

#include "support/testhome.h"

#include <QtTest>

#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker instead of an empty array, so a missing file
    // does not compare equal to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Every script as "name=head|body|type" (or "name=-" without parts), by name.
QStringList dump(const QString& path)
{
    // A separate object reads the file, so the rows do not rely on anything the caller's library
    // holds in memory.
    ScriptLibrary library(path);
    QString error;
    // A failed open becomes a single row with the error text, so the caller's QCOMPARE fails and
    // prints the reason.
    if (!library.open(&error))
        return {QStringLiteral("<cannot open: %1>").arg(error)};
    QStringList names;
    library.names(&names, &error);
    // Sorting here frees the expected lists from the order names() returns. Case is ignored and
    // "ä" sorts after the ASCII letters, which gives Menu, O'Brien's menu, äb.
    names.sort(Qt::CaseInsensitive);
    QStringList rows;
    for (const QString& name : names) {
        std::optional<qint32> id;
        library.findId(name, &id, &error);
        std::optional<ScriptParts> parts;
        library.parts(id.value_or(0), &parts, &error);
        rows << name + QLatin1Char('=')
                + (parts ? parts->head + QLatin1Char('|') + parts->body + QLatin1Char('|') + parts->type
                         : QStringLiteral("-"));
    }
    return rows;
}

int entryRows(const QString& path)
{
    sqlite3* db = nullptr;
    // Opened read-only, so counting cannot create or change the file.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &stmt, nullptr);
    // If the open or the prepare failed, stepping does not return SQLITE_ROW and the result is -1,
    // which stays distinct from the 0 of an empty table.
    const int count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

} // namespace

class TestScriptLibrary : public QObject
{
    Q_OBJECT

private slots:
    // By default SIGXFSZ ends the process when a write passes RLIMIT_FSIZE. With the signal
    // ignored the write fails with an error instead, which compactionThatCannotWriteChangesNothing
    // depends on.
    void initTestCase() { std::signal(SIGXFSZ, SIG_IGN); }

    void createdPrivateAndEmpty()
    {
        vm::test::TestHome home;
        ScriptLibrary library;
        QString error;
        QVERIFY2(library.open(&error), qPrintable(error));
        QCOMPARE(QFileInfo(library.path()).fileName(), QStringLiteral("javascbz.db"));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(library.path()).constData(), &st), 0);
        // The mask drops the file type bits and leaves the permissions: 0600 is read and write for
        // the owner and nothing for group or others.
        QCOMPARE(st.st_mode & 0777, 0600u);
        // The list starts with an entry, so an empty result proves that names() replaces the
        // content rather than appending to it.
        QStringList names{QStringLiteral("stale")};
        QVERIFY(library.names(&names, &error));
        QVERIFY(names.isEmpty());
    }

    void operations()
    {
        vm::test::TestHome home;
        ScriptLibrary library;
        QString error;
        QVERIFY(library.open(&error));
        qint32 id = 0;
        const QString quoted = QStringLiteral("O'Brien's menu");
        QCOMPARE(library.addName(quoted, &id, &error), ScriptLibrary::AddResult::Added);
        QCOMPARE(library.addName(QStringLiteral("Menu"), &id, &error), ScriptLibrary::AddResult::Added);
        // Copied now because id is passed to the later addName calls as well.
        const qint32 menuId = id;
        QCOMPARE(library.addName(QStringLiteral("MENU"), &id, &error), ScriptLibrary::AddResult::Duplicate);
        // SQLite's own NOCASE folds ASCII letters only, so refusing "ÄB" after "äb" needs a
        // comparison that goes beyond it.
        QCOMPARE(library.addName(QString::fromUtf8("äb"), &id, &error), ScriptLibrary::AddResult::Added);
        QCOMPARE(library.addName(QString::fromUtf8("ÄB"), &id, &error), ScriptLibrary::AddResult::Duplicate);
        QCOMPARE(dump(library.path()),
                 (QStringList{QStringLiteral("Menu=-"), quoted + QStringLiteral("=-"), QString::fromUtf8("äb=-")}));

        // First save adds the parts; a second save replaces them (one row per script).
        QVERIFY(library.saveParts(menuId, {QStringLiteral("h1"), QStringLiteral("b1"), QStringLiteral("JavaScript")},
                                  &error));
        QVERIFY(library.saveParts(menuId, {QStringLiteral("h2"), QStringLiteral("b2"), QStringLiteral("None")}, &error));
        QCOMPARE(entryRows(library.path()), 1);
        std::optional<qint32> quotedId;
        QVERIFY(library.findId(quoted, &quotedId, &error));
        QVERIFY(quotedId);
        // The head holds a quote, both LIKE wildcards and a backslash, which must come back
        // unchanged. The null body comes back as an empty field, hence the two bars in the
        // expected row.
        QVERIFY(library.saveParts(*quotedId, {QStringLiteral("'%_\\"), QString(), QStringLiteral("x")}, &error));
        QCOMPARE(dump(library.path()),
                 (QStringList{QStringLiteral("Menu=h2|b2|None"), quoted + QStringLiteral("='%_\\||x"),
                              QString::fromUtf8("äb=-")}));

        bool removed = false;
        QVERIFY(library.removeScript(quoted, &removed, &error));
        QVERIFY(removed);
        // Two scripts had parts, so one remaining row shows that removing a name also removes its
        // entry.
        QCOMPARE(entryRows(library.path()), 1);
        // The placeholder, or a name already gone: nothing is deleted.
        QVERIFY(library.removeScript(QStringLiteral("No Scripts Found"), &removed, &error));
        QVERIFY(!removed);
        QVERIFY(library.removeScript(quoted, &removed, &error));
        QVERIFY(!removed);
        QCOMPARE(dump(library.path()), (QStringList{QStringLiteral("Menu=h2|b2|None"), QString::fromUtf8("äb=-")}));
        // Starts with a value, so the test fails unless findId clears it. An unknown name is a
        // successful lookup without a result, not an error.
        std::optional<qint32> gone = 7;
        QVERIFY(library.findId(quoted, &gone, &error));
        QVERIFY(!gone);
    }

    void largePartsRoundTrip()
    {
        vm::test::TestHome home;
        ScriptLibrary library;
        QString error;
        QVERIFY(library.open(&error));
        // 300 non-ASCII characters plus four special ones make a name of 304 characters.
        const QString name = QString(300, QChar(0x00e9)) + QStringLiteral("\"%_\\");
        qint32 id = 0;
        QCOMPARE(library.addName(name, &id, &error), ScriptLibrary::AddResult::Added);
        // The head is 3 << 20 = 3145728 characters long. The body's length of 6 is given
        // explicitly because the text would otherwise end at its NUL; it also checks that CR LF
        // survives.
        const ScriptParts big{QString(3 << 20, QLatin1Char('h')), QString::fromUtf8("a\r\nb\0c", 6),
                              QString::fromUtf8("→")};
        QVERIFY(library.saveParts(id, big, &error));
        std::optional<qint32> found;
        QVERIFY(library.findId(name, &found, &error));
        QCOMPARE(found, std::optional<qint32>(id));
        std::optional<ScriptParts> parts;
        QVERIFY(library.parts(id, &parts, &error));
        QVERIFY(parts && *parts == big);
    }

    void foreignFilesAreRefusedAndKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("not a database at all, just text\n");
        // Empty content selects the branch that builds a valid SQLite database with an unrelated
        // table, so both kinds of refusal share one test body.
        QTest::newRow("other schema") << QByteArray();
    }

    void foreignFilesAreRefusedAndKept()
    {
        QFETCH(QByteArray, content);
        vm::test::TestHome home;
        const QString path = ScriptLibrary::defaultPath();
        // SQLite does not create folders, and here the file has to exist before the library is
        // first opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (content.isEmpty()) {
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &db);
            sqlite3_exec(db, "CREATE TABLE other(x)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Taken before open(), so the last comparison shows that a refused file was not altered by
        // a single byte.
        const QByteArray before = readBytes(path);
        ScriptLibrary library;
        QString error;
        QVERIFY(!library.open(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!library.isOpen());
        QCOMPARE(readBytes(path), before);
    }

    void compactionKeepsContentAndBackup()
    {
        vm::test::TestHome home;
        const QString path = ScriptLibrary::defaultPath();
        QString error;
        QVERIFY(CompactDatabaseFile(path, true, &error));  // missing: nothing
        QVERIFY(!QFileInfo::exists(path));
        {
            ScriptLibrary library;
            QVERIFY(library.open(&error));
            qint32 id = 0;
            for (int i = 0; i < 50; ++i)
                library.addName(QStringLiteral("s%1").arg(i), &id, &error);
            // After the loop id belongs to s49, the last name added. The removals below stop at
            // s39, so the large entry survives, and s40 to s49 are the 10 names expected at the
            // end.
            library.saveParts(id, {QString(20000, QLatin1Char('x')), QStringLiteral("b"), QStringLiteral("t")}, &error);
            bool removed = false;
            for (int i = 0; i < 40; ++i)
                library.removeScript(QStringLiteral("s%1").arg(i), &removed, &error);
            // Compaction runs beside the open connection, as the library dialog does it.
            const QStringList before = dump(path);
            const qint64 sizeBefore = QFileInfo(path).size();
            QVERIFY2(CompactDatabaseFile(path, true, &error), qPrintable(error));
            QCOMPARE(dump(path), before);
            QCOMPARE(dump(QFileInfo(path).dir().filePath(QStringLiteral("Rezerva.db"))), before);
            QVERIFY(QFileInfo(path).size() <= sizeBefore);
            QStringList names;
            // The connection opened before the compaction must still be able to read the library
            // afterwards.
            QVERIFY(library.names(&names, &error));
            QCOMPARE(names.size(), 10);
        }
        // Only the library and its backup are left in the folder.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
                 (QStringList{QStringLiteral("javascbz.db"), QStringLiteral("Rezerva.db")}));
    }

    void compactionThatCannotWriteChangesNothing()
    {
        vm::test::TestHome home;
        const QString path = ScriptLibrary::defaultPath();
        QString error;
        {
            ScriptLibrary library;
            QVERIFY(library.open(&error));
            qint32 id = 0;
            // The first compaction stores a backup with "old" alone. Adding "new" afterwards makes
            // library and backup differ, so a failed run that replaced the backup would be
            // noticed.
            library.addName(QStringLiteral("old"), &id, &error);
            library.saveParts(id, {QString(50000, QLatin1Char('o')), QString(), QString()}, &error);
        }
        QVERIFY(CompactDatabaseFile(path, true, &error));
        const QString backup = QFileInfo(path).dir().filePath(QStringLiteral("Rezerva.db"));
        const QByteArray oldBackup = readBytes(backup);
        {
            ScriptLibrary library;
            QVERIFY(library.open(&error));
            qint32 id = 0;
            library.addName(QStringLiteral("new"), &id, &error);
        }
        const QByteArray library = readBytes(path);

        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Half the library's size is too little for a full copy. Only the soft limit is lowered,
        // so the process may raise it again.
        small.rlim_cur = rlim_t(library.size() / 2);
        setrlimit(RLIMIT_FSIZE, &small);
        error.clear();
        const bool compacted = CompactDatabaseFile(path, true, &error);
        // Restored before the checks, because a failing QVERIFY returns at once and would leave
        // the limit in force for the rest of the process.
        setrlimit(RLIMIT_FSIZE, &old);

        QVERIFY(!compacted);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readBytes(path), library);
        QCOMPARE(readBytes(backup), oldBackup);
        // Two files, the library and its backup: the failed run leaves no partial copy behind.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestScriptLibrary)
#include "tst_scriptlibrary.moc"
