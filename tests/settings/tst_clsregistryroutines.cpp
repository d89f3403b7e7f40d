/*
 * Runs clsRegistryRoutines against a registry store in a test home, and checks results both
 * through the object and directly in RegistryStore. Before each test or data row, init() builds
 * the home, points the shared object at its key and creates that key, which the value tests need
 * because a write under a missing key fails. Failures come back as return values, with details in
 * currentError(), so the tests read that state straight after the call concerned.
 */
#include "platform/files/failure.h"
#include "platform/store/registrystore.h"
#include "settings/clsregistryroutines.h"
#include "support/testhome.h"

#include <QTest>

using namespace vm;

namespace {
// The same key that init() passes in two parts, spelled whole for direct calls to the store. The
// two spellings must change together.
const QString KeyPath = "Software\\Tessaro\\HotKeys";
}

class TestClsRegistryRoutines : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestHome> m_home;
    // One object serves the whole run, since Qt Test reuses the test instance, so init() has to
    // set its key again each time.
    clsRegistryRoutines reg;

private slots:
    // Qt Test calls this before each test function and again before each data row.
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        reg.Init(HKEY_CURRENT_USER, "Software\\Tessaro", "HotKeys");
        // CreateKey reports success as the text "0", while DeleteKey and DeleteValue return the
        // number 0.
        QCOMPARE(reg.CreateKey(), QString("0"));
    }
    void cleanup() { m_home.reset(); }

    // A value written with SetRegistryValue (or straight into the store), read back.
    void values_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("written");      // through SetRegistryValue; invalid: raw below
        QTest::addColumn<QByteArray>("raw");        // stored bytes when not written
        QTest::addColumn<QVariant>("def");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text") << 1 << QVariant("hello") << QByteArray() << QVariant() << QVariant("hello");
        QTest::newRow("empty text") << 1 << QVariant("") << QByteArray() << QVariant("d") << QVariant("");
        // One byte, the terminator alone: the value exists and is empty, so the default "d" is not
        // used.
        QTest::newRow("1-byte text") << 1 << QVariant() << QByteArray("", 1) << QVariant("d") << QVariant("");
        // Without even a terminator the text counts as absent and the default comes back.
        QTest::newRow("0-byte text") << 1 << QVariant() << QByteArray() << QVariant("d") << QVariant("d");
        QTest::newRow("non-ASCII text") << 1 << QVariant("čćž ü") << QByteArray() << QVariant() << QVariant("čćž ü");
        // Type 2 expands on reading. The variable set in values() is replaced, and a name with no
        // variable keeps its percent signs.
        QTest::newRow("expanded") << 2 << QVariant("%VM_TEST_VAR%/x %NOPE_VM%") << QByteArray() << QVariant()
                                  << QVariant("value/x %NOPE_VM%");
        QTest::newRow("binary 3000") << 3 << QVariant(QByteArray(3000, '\x5a')) << QByteArray() << QVariant()
                                     << QVariant(QByteArray(3000, '\x5a'));
        // Zero bytes are a real value for binary data, unlike the text row above, so "d" must not
        // appear.
        QTest::newRow("binary 0") << 3 << QVariant(QByteArray()) << QByteArray() << QVariant("d")
                                  << QVariant(QByteArray());
        // The number comes back signed: -5 stays -5 and does not turn into 4294967291.
        QTest::newRow("dword") << 4 << QVariant(-5) << QByteArray() << QVariant() << QVariant(-5);
        // Text is converted on writing, so the result is the int 42 and not the text.
        QTest::newRow("dword from text") << 4 << QVariant("42") << QByteArray() << QVariant() << QVariant(42);
        QTest::newRow("multi a,b") << 7 << QVariant(QString("a") + QChar(0) + "b") << QByteArray() << QVariant()
                                   << QVariant(QString("a") + QChar(0) + "b");
        // A list that starts with an empty string reads as the default; the "b" after it is not
        // returned.
        QTest::newRow("multi, empty first") << 7 << QVariant(QString(QChar(0)) + "b") << QByteArray()
                                            << QVariant("d") << QVariant("d");
    }
    void values()
    {
        QFETCH(int, type);
        QFETCH(QVariant, written);
        QFETCH(QByteArray, raw);
        QFETCH(QVariant, def);
        QFETCH(QVariant, expected);
        // Must be set before the read, because the "expanded" row looks it up then.
        qputenv("VM_TEST_VAR", "value");
        // QVariant("") and an empty QByteArray are valid variants and go through SetRegistryValue;
        // only a default-built QVariant selects the raw path.
        if (written.isValid())
            QVERIFY(reg.SetRegistryValue("v", written, type));
        else
            QVERIFY(RegistryStore::instance().setValue(HKEY_CURRENT_USER, KeyPath, "v", RegValue{quint32(type), raw}));
        // Stored as "v" and asked for as "V", so each row also proves that value names ignore
        // case.
        const QVariant got = reg.GetRegistryValue("V", def);
        // Variants of different numeric types can compare equal, so the type is checked
        // separately.
        QCOMPARE(got.typeId(), expected.typeId());
        QCOMPARE(got, expected);
        QVERIFY(!currentError().isSet());
    }

    void missingValueGivesDefaultUnchanged_data()
    {
        QTest::addColumn<QVariant>("def");
        QTest::newRow("none") << QVariant();
        QTest::newRow("bytes") << QVariant(QByteArray("\1\2"));
        QTest::newRow("number") << QVariant(7);
    }
    // The default passes through with its own type: an invalid variant stays invalid, and bytes or
    // numbers are not turned into text.
    void missingValueGivesDefaultUnchanged()
    {
        QFETCH(QVariant, def);
        const QVariant got = reg.GetRegistryValue("absent", def);
        QCOMPARE(got.typeId(), def.typeId());
        QCOMPARE(got, def);
    }

    void failures_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("raw");   // stored instead, then read
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("member");
        QTest::newRow("type mismatch") << 4 << QVariant("abc") << QByteArray() << 13 << "SetRegistryValue";
        // 99999999999 is a number but exceeds 4294967295, the largest 32-bit value, so it gives a
        // different error from text that is no number.
        QTest::newRow("overflow") << 4 << QVariant("99999999999") << QByteArray() << 6 << "SetRegistryValue";
        QTest::newRow("short multi-text") << 7 << QVariant() << QByteArray("\0", 1) << 5 << "GetRegistryValue";
    }
    void failures()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, raw);
        QFETCH(int, number);
        QFETCH(QString, member);
        // A valid value tests a failing write, which must store nothing. An invalid one plants raw
        // bytes and tests a failing read, which must return the default.
        if (value.isValid()) {
            QVERIFY(!reg.SetRegistryValue("v", value, type));
            QVERIFY(!RegistryStore::instance().value(HKEY_CURRENT_USER, KeyPath, "v"));
        } else {
            RegistryStore::instance().setValue(HKEY_CURRENT_USER, KeyPath, "v", RegValue{quint32(type), raw});
            QCOMPARE(reg.GetRegistryValue("v", "d"), QVariant("d"));
        }
        QCOMPARE(currentError().number, number);
        // The source text ends with the name of the public member that failed, so the row tells a
        // write failure from a read failure.
        QVERIFY2(currentError().source.endsWith(" - clsRegistryRoutines :: " + member), qPrintable(currentError().source));
        QVERIFY(!currentError().description.isEmpty());
        // The next call starts clean.
        QVERIFY(reg.KeyExists());
        QVERIFY(!currentError().isSet());
    }

    void keysAndDeletes()
    {
        QVERIFY(reg.SetRegistryValue("v", "x", 1));
        QCOMPARE(reg.DeleteValue("v"), 0);
        // The first delete gives 0 and the repeat gives 2, the code for something that is not
        // there.
        QCOMPARE(reg.DeleteValue("v"), 2);
        QCOMPARE(reg.GetRegistryValue("v", "d"), QVariant("d"));

        clsRegistryRoutines missing;
        missing.Init(HKEY_CURRENT_USER, "Software\\Tessaro", "Nowhere");
        QVERIFY(!missing.KeyExists());
        QVERIFY(!missing.SetRegistryValue("v", "x", 1));
        // A failed write must not create the key as a side effect.
        QVERIFY(!RegistryStore::instance().keyExists(HKEY_CURRENT_USER, "Software\\Tessaro\\Nowhere"));
        QCOMPARE(missing.DeleteValue("v"), 2);
        QCOMPARE(missing.DeleteKey(), 2);

        QVERIFY(!reg.SetRegistryValue("v", "x", 5));   // unknown type
        QVERIFY(!RegistryStore::instance().value(HKEY_CURRENT_USER, KeyPath, "v"));

        // An empty Subkey addresses KeyRoot itself.
        clsRegistryRoutines root;
        root.Init(HKEY_CURRENT_USER, KeyPath, "");
        QVERIFY(root.KeyExists());
        // Created as "Child" and deleted as "child": key names ignore case too. The child goes
        // before its parent is deleted.
        QCOMPARE(reg.CreateKey("Child"), QString("0"));
        QCOMPARE(reg.DeleteKey("child"), 0);
        QCOMPARE(reg.DeleteKey(), 0);
        QVERIFY(!reg.KeyExists());
    }

    void noRemoteRegistry()
    {
        // Remote reads signal failure through the returned text "Error!", and remote writes
        // through false.
        QCOMPARE(reg.ReadRemoteRegistryValue("host", HKEY_CURRENT_USER, "v"), QVariant("Error!"));
        QVERIFY(!reg.WriteRemoteRegistryValue("host", HKEY_CURRENT_USER, "v", "x", 1));
    }
};

QTEST_MAIN(TestClsRegistryRoutines)
#include "tst_clsregistryroutines.moc"
