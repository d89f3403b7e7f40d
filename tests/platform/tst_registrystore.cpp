/*
 * Checks the settings store through its public calls and through the file it leaves on disk. Each
 * test gets its own home folder, opens stores on the same path inside it, and usually reads
 * results back through a second store, so that what is compared comes from the file and not from
 * memory. Failures are provoked with damaged or odd files, a blocked folder, or a replacement
 * writer. Message boxes are scripted, and the expected ones must be set up before the call that
 * raises them.
 */
#include "platform/files/paths.h"
#include "platform/store/registrystore.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWidget>
#include <sys/stat.h>

// Lets a RegValue travel in a QVariant, which the test data table needs for addColumn and QFETCH.
Q_DECLARE_METATYPE(vm::RegValue)

using vm::RegistryStore;
using vm::RegValue;
using vm::HKEY_CURRENT_USER;

class TestRegistryStore : public QObject {
    Q_OBJECT

    std::unique_ptr<vm::test::TestHome> m_home;
    // Depends on m_home, so it is valid only between init() and cleanup(). It must name the same
    // file the shared instance picks for itself; fileAndFoldersArePrivate compares the two.
    QString userFile() const { return QDir(m_home->path()).filePath("config/registry.json"); }
    // Each call builds a separate store that loads from disk, which is how tests see what an
    // earlier store really saved. No machine file is passed; machineLayerIsReadOnly builds its own
    // store for that.
    std::unique_ptr<RegistryStore> open() const { return std::make_unique<RegistryStore>(userFile(), QString()); }
    // Gives only the permission bits, so 0600 compares directly. A path that cannot be examined
    // gives -1, which equals no mode and makes the comparison fail.
    static int mode(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    // QVERIFY leaves a function with a plain return, so this helper has to return void. The file
    // is closed when f goes out of scope, so the bytes are on disk before a test opens a store.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    // Qt Test runs this before each test function and each data row, so no row sees the file of
    // the one before.
    void init() { m_home = std::make_unique<vm::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void valuesSurviveANewInstance_data()
    {
        QTest::addColumn<RegValue>("value");
        QTest::newRow("text") << RegValue::text("C:\\x \"y\" ü");
        QTest::newRow("empty text") << RegValue::text("");
        // Differs from the row above: RegValue::text adds a terminating zero byte, while this
        // value has no bytes at all. Both must come back as they were.
        QTest::newRow("text of 0 bytes") << RegValue{vm::REG_SZ, QByteArray()};
        QTest::newRow("text without terminator") << RegValue{vm::REG_SZ, QByteArray("abc")};
        // The length 4 is given so that the final zero byte counts. The lone \xe9 bytes are not
        // valid UTF-8, so converting the text to a string and back would lose them.
        QTest::newRow("text, not UTF-8") << RegValue{vm::REG_SZ, QByteArray("\xe9t\xe9\0", 4)};
        QTest::newRow("expandable") << RegValue::text("%HOME%/x", vm::REG_EXPAND_SZ);
        QTest::newRow("negative dword") << RegValue::dword(-7);
        QTest::newRow("binary") << RegValue::binary(QByteArray("\0\1\2\xff", 4));
        QTest::newRow("empty binary") << RegValue::binary(QByteArray());
        QTest::newRow("multi") << RegValue::multiText({"a", "b"});
        QTest::newRow("odd multi") << RegValue{vm::REG_MULTI_SZ, QByteArray("\0", 1)};
        QTest::newRow("unknown type") << RegValue{11, QByteArray("12345678")};
    }
    void valuesSurviveANewInstance()
    {
        QFETCH(RegValue, value);
        {
            // The inner scope destroys the first store before the second one opens, so the value
            // can only come from the file.
            auto store = open();
            QVERIFY(store->setValue(HKEY_CURRENT_USER, "Software\\Tessaro\\x", "v", value));
        }
        auto again = open();
        // Key and value name differ in case from those written, and the key ends in a backslash:
        // lookup has to ignore both differences.
        QCOMPARE(again->value(HKEY_CURRENT_USER, "software\\tessaro\\X\\", "V"), std::optional<RegValue>(value));
    }

    void fileAndFoldersArePrivate()
    {
        vm::RegistryStore::instance().setValue(HKEY_CURRENT_USER, "Software\\Tessaro", "a", RegValue::text("1"));
        QCOMPARE(userFile(), vm::RegistryStore::instance().userFile());
        QCOMPARE(mode(userFile()), 0600);
        QCOMPARE(mode(QFileInfo(userFile()).absolutePath()), 0700);
    }

    void flushCreatesAMissingFileOnly()
    {
        auto store = open();
        int writes = 0;
        store->setWriter([&](const QString& path, const QByteArray& bytes, QString* error) {
            ++writes;
            return vm::paths::writePrivateFile(path, bytes, error);
        });
        // Nothing was set, yet the first flush writes because there is no file. The second finds
        // the file and nothing changed, so the count stays at 1.
        QVERIFY(store->flush());
        QVERIFY(store->flush());
        QCOMPARE(writes, 1);
        QCOMPARE(mode(userFile()), 0600);
        QVERIFY(open()->subKeyNames(HKEY_CURRENT_USER, "").isEmpty());
    }

    void namesKeepTheirFirstCase()
    {
        auto store = open();
        store->setValue(HKEY_CURRENT_USER, "Software\\Tessaro", "StatusBar", RegValue::text("1"));
        // Replaces the value under the existing names. The spelling of the first call stays for
        // the keys and for the value name, and no second entry appears.
        store->setValue(HKEY_CURRENT_USER, "SOFTWARE\\tessaro", "statusbar", RegValue::text("2"));
        QCOMPARE(store->subKeyNames(HKEY_CURRENT_USER, ""), QStringList{"Software"});
        QCOMPARE(store->subKeyNames(HKEY_CURRENT_USER, "software"), QStringList{"Tessaro"});
        QCOMPARE(store->valueNames(HKEY_CURRENT_USER, "Software\\Tessaro"), QStringList{"StatusBar"});
        // Two bytes are expected for a text of one character: the digit and its terminating zero.
        QCOMPARE(store->value(HKEY_CURRENT_USER, "Software\\Tessaro", "STATUSBAR")->data, QByteArray("2", 2));
    }

    void readsNeverCreateOrWrite()
    {
        auto store = open();
        QVERIFY(!store->value(HKEY_CURRENT_USER, "a\\b", "c"));
        QVERIFY(!store->keyExists(HKEY_CURRENT_USER, "a"));
        QVERIFY(!QFile::exists(userFile()));
    }

    void badFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A part of the message the user must see; the full text also holds the file's path.
        QTest::addColumn<QString>("reason");
        QTest::newRow("garbage") << QByteArray("\x01\x02garbage") << "not valid JSON";
        QTest::newRow("truncated") << QByteArray("{\"format\": \"velmorane-settings\", \"vers") << "not valid JSON";
        QTest::newRow("empty") << QByteArray() << "not valid JSON";
        QTest::newRow("unknown version")
            << QByteArray("{\"format\": \"velmorane-settings\", \"version\": 9, \"root\": {}}") << "unknown format version 9";
        QTest::newRow("other format") << QByteArray("{\"version\": 1}") << "not a settings file";
        // The header is right here, so the refusal has to come from the entry inside root, a bare
        // number.
        QTest::newRow("bad value")
            << QByteArray("{\"format\": \"velmorane-settings\", \"version\": 1, \"root\": {\"values\": {\"x\": 3}}}")
            << "malformed value";
    }
    void badFileIsSetAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        writeFile(userFile(), bytes);
        vm::test::ScriptedDialogs dialogs;
        // Set up before open(), because the constructor already reads the file and reports the
        // problem; pending() is checked straight after it.
        dialogs.expectMessage(vm::MsgAnswer::OK, reason);
        auto store = open();
        QCOMPARE(dialogs.pending(), 0);
        QVERIFY(dialogs.requests().at(0).text.contains(userFile()));
        QVERIFY(store->subKeyNames(HKEY_CURRENT_USER, "").isEmpty());
        const QStringList aside = QDir(QFileInfo(userFile()).absolutePath()).entryList({"registry.json.bad-*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(QFileInfo(userFile()).absoluteDir().filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
        // A second bad file in the same second is kept beside the first.
        writeFile(userFile(), bytes + "again");
        dialogs.expectMessage(vm::MsgAnswer::OK, "could not be read");
        // Only the loading matters here; the temporary store is gone at the end of the statement.
        open();
        QCOMPARE(QDir(QFileInfo(userFile()).absolutePath()).entryList({"registry.json.bad-*"}).size(), 2);
        // The store works on: the next change writes a fresh file.
        QVERIFY(store->setValue(HKEY_CURRENT_USER, "k", "v", RegValue::text("1")));
        QCOMPARE(open()->value(HKEY_CURRENT_USER, "k", "v"), std::optional<RegValue>(RegValue::text("1")));
    }

    void strangeFileIsSetAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("fifo") << "fifo" << "not a regular file";
        QTest::newRow("link to a device") << "device" << "not a regular file";
        QTest::newRow("over 64 MB") << "huge" << "larger than 64 MB";
    }
    // Start-up neither blocks on nor reads without end what is not a plain settings file.
    void strangeFileIsSetAside()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = userFile();
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (kind == "fifo") {
            // Opening a pipe for reading normally waits for a writer, and none ever comes here.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "device") {
            // The device delivers zero bytes without end, so reading to the end of the file would
            // never finish.
            QVERIFY(QFile::link("/dev/zero", path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 64 << 20 is 67,108,864 bytes; one more puts the file just over the limit.
            QVERIFY(f.resize((qint64(64) << 20) + 1));   // sparse
        }
        vm::test::ScriptedDialogs dialogs;
        dialogs.expectMessage(vm::MsgAnswer::OK, reason);
        auto store = open();
        QCOMPARE(dialogs.pending(), 0);
        // QDir::System is needed because a pipe, or a link to a device, is left out of the listing
        // otherwise.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({"registry.json.bad-*"}, QDir::System | QDir::AllEntries).size(), 1);
        QVERIFY(store->setValue(HKEY_CURRENT_USER, "k", "v", RegValue::text("1")));
        // isFile() follows links, so the second check is needed to show that the link itself was
        // replaced and not written through.
        QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        QCOMPARE(open()->value(HKEY_CURRENT_USER, "k", "v"), std::optional<RegValue>(RegValue::text("1")));
    }

    void blockedConfigKeepsValueAndTellsOnce()
    {
        // A plain file takes the name of the settings folder, so the folder cannot be made and
        // each save fails.
        writeFile(QDir(m_home->path()).filePath("config"), "in the way");
        QWidget window;
        window.show();
        QApplication::setActiveWindow(&window);
        vm::test::ScriptedDialogs dialogs;
        dialogs.expectMessage(vm::MsgAnswer::OK, "could not be saved");
        auto store = open();
        QVERIFY(!store->setValue(HKEY_CURRENT_USER, "k", "a", RegValue::text("1")));
        // Fails as well but must stay silent: one message is scripted and exactly one request is
        // counted below.
        QVERIFY(!store->setValue(HKEY_CURRENT_USER, "k", "b", RegValue::text("2")));
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests().at(0).parent.data(), &window);   // the box is over the window in use
        QVERIFY(dialogs.requests().at(0).text.contains(userFile()));
        QVERIFY(store->lastError().contains("not a folder"));
        // A false result from setValue means the value was not saved; the store still holds it in
        // memory and stays dirty.
        QCOMPARE(store->value(HKEY_CURRENT_USER, "k", "a"), std::optional<RegValue>(RegValue::text("1")));
        QVERIFY(store->isDirty());
        // Freed, the next change writes everything kept so far.
        QVERIFY(QFile::remove(QDir(m_home->path()).filePath("config")));
        QVERIFY(store->setValue(HKEY_CURRENT_USER, "k", "c", RegValue::text("3")));
        QCOMPARE(open()->valueNames(HKEY_CURRENT_USER, "k"), (QStringList{"a", "b", "c"}));
    }

    void failureStreaksAreToldOnce()
    {
        vm::test::ScriptedDialogs dialogs;
        auto store = open();
        bool fail = true;
        // Stands in for the disk. The error text is set in either case, but the returned bool
        // decides whether the save succeeded.
        store->setWriter([&](const QString&, const QByteArray&, QString* error) {
            *error = "disk full";
            return !fail;
        });
        dialogs.expectMessage(vm::MsgAnswer::OK, "disk full");
        QVERIFY(!store->setValue(HKEY_CURRENT_USER, "k", "a", RegValue::text("1")));
        QVERIFY(!store->flush());
        fail = false;
        // A successful save ends the run of failures, so the next failure is told again. Of the
        // three failures here, the flush between is the silent one, which leaves two messages.
        QVERIFY(store->flush());
        QVERIFY(!store->isDirty());
        fail = true;
        dialogs.expectMessage(vm::MsgAnswer::OK, "disk full");
        QVERIFY(!store->setValue(HKEY_CURRENT_USER, "k", "a", RegValue::text("2")));
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.requests().size(), 2);
    }

    void batchWritesOnceAndReportsTheRealResult()
    {
        auto store = open();
        int writes = 0;
        bool fail = false;
        store->setWriter([&](const QString&, const QByteArray&, QString* error) {
            ++writes;
            *error = "injected";
            return !fail;
        });
        {
            // While a batch is open, changes stay in memory; finish() writes them together and
            // returns the result of that write. The count is checked again after the scope, so the
            // destructor must not write a second time.
            RegistryStore::Batch batch(*store);
            for (int i = 0; i < 65; ++i)
                QVERIFY(store->setValue(HKEY_CURRENT_USER, "k", QString("v%1").arg(i), RegValue::text("x")));
            QCOMPARE(writes, 0);
            QVERIFY(batch.finish());
        }
        QCOMPARE(writes, 1);

        vm::test::ScriptedDialogs dialogs;
        dialogs.expectMessage(vm::MsgAnswer::OK, "injected");
        fail = true;
        RegistryStore::Batch batch(*store);
        store->setValue(HKEY_CURRENT_USER, "k", "v1", RegValue::text("y"));
        QVERIFY(!batch.finish());
        QCOMPARE(writes, 2);

        fail = false;
        RegistryStore::Batch refused(*store);
        // The writer works again here, so the false result of finish() can only come from the
        // refused change to the machine root.
        store->setValue(vm::HKEY_LOCAL_MACHINE, "k", "v1", RegValue::text("y"));
        QVERIFY(!refused.finish());
    }

    void keyDeleteRemovesEverythingBelow()
    {
        auto store = open();
        store->setValue(HKEY_CURRENT_USER, "Deziv\\general\\hosts", "host1", RegValue::text("h"));
        store->setValue(HKEY_CURRENT_USER, "Deziv\\general\\users", "user1", RegValue::text("u"));
        QVERIFY(store->deleteKey(HKEY_CURRENT_USER, "deziv\\GENERAL\\"));
        QVERIFY(!store->keyExists(HKEY_CURRENT_USER, "Deziv\\general\\hosts"));
        QVERIFY(store->keyExists(HKEY_CURRENT_USER, "Deziv"));
        // The key is already gone, so deleting it again reports failure. The line below shows that
        // the root itself, named by a lone backslash, cannot be deleted.
        QVERIFY(!store->deleteKey(HKEY_CURRENT_USER, "Deziv\\general"));
        QVERIFY(!store->deleteKey(HKEY_CURRENT_USER, "\\"));
    }

    void machineLayerIsReadOnly()
    {
        const QString machine = QDir(m_home->path()).filePath("system-registry.json");
        // The store gets a copy inside the test home, so the shared fixture is not the file it
        // works on.
        QVERIFY(QFile::copy(vm::test::fixture("settings/system-registry.json"), machine));
        RegistryStore store(userFile(), machine);
        QCOMPARE(store.value(vm::HKEY_LOCAL_MACHINE, "Software\\ftp\\settings", "timeout"),
                 std::optional<RegValue>(RegValue::text("180")));
        QVERIFY(!store.setValue(vm::HKEY_LOCAL_MACHINE, "SOFTWARE\\FTP\\Settings", "Timeout", RegValue::text("1")));
        QVERIFY(!store.createKey(vm::HKEY_LOCAL_MACHINE, "x"));
        QVERIFY(!store.deleteKey(vm::HKEY_LOCAL_MACHINE, "SOFTWARE\\FTP"));
        QCOMPARE(store.deleteValue(vm::HKEY_LOCAL_MACHINE, "SOFTWARE\\FTP\\Settings", "Timeout"),
                 RegistryStore::DeleteResult::Failed);
        // Unchanged after the four refused changes: three digits and the terminating zero. The
        // refusals must not create the user's file either.
        QCOMPARE(store.value(vm::HKEY_LOCAL_MACHINE, "SOFTWARE\\FTP\\Settings", "Timeout")->data, QByteArray("180", 4));
        QVERIFY(!QFile::exists(userFile()));
    }
};

// Creates a QApplication, which the QWidget in blockedConfigKeepsValueAndTellsOnce requires; the
// guiless variant would not do.
QTEST_MAIN(TestRegistryStore)
#include "tst_registrystore.moc"
