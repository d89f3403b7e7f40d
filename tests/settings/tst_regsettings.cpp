/*
 * Tests the settings layer over the registry store: building key paths, reading with defaults,
 * saving, deleting and converting stored values. Each test gets its own home with a system
 * registry file copied in, so reads can be tried against both the user's writable keys and the
 * read-only system ones. The read table plants raw bytes in the store and reads them through
 * GetRegSetting, while other tests write through the layer itself. Dropping the store instance
 * stands for a new program run, and the raw file bytes show whether a call wrote anything.
 */
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vm;

namespace {
// Gives an empty array when the file is absent, so a caller comparing two results must first make
// sure that one is not empty.
QByteArray fileBytes()
{
    QFile f(RegistryStore::instance().userFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

class TestRegSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestHome> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        // The home has to exist first, as the copy goes into its folder. The system layer rows
        // read their values from this file.
        QVERIFY(QFile::copy(test::fixture("settings/system-registry.json"),
                            QDir(m_home->path()).filePath("system-registry.json")));
    }
    void cleanup() { m_home.reset(); }

    void keyPath_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("path");
        // A closing separator in the section is kept as it is, not trimmed; the store copes with
        // it later.
        QTest::newRow("all three") << "Software" << "Tessaro" << "ordu\\data\\" << "Software\\Tessaro\\ordu\\data\\";
        // Empty parts vanish together with their separator, so no path begins or ends with a stray
        // backslash on their account.
        QTest::newRow("no prefix") << "" << "Tessaro" << "Progs" << "Tessaro\\Progs";
        QTest::newRow("section alone") << "" << "" << "Recent Files" << "Recent Files";
        QTest::newRow("no section") << "Software" << "Tessaro" << "" << "Software\\Tessaro";
    }
    void keyPath()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, app);
        QFETCH(QString, section);
        QTEST(regKeyPath(prefix, app, section), "path");
    }

    // One stored value, then one read through the layer.
    void read_data()
    {
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<quint32>("storedType");
        QTest::addColumn<QByteArray>("storedData");
        QTest::addColumn<quint32>("root");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("def");
        QTest::addColumn<QVariant>("expected");
        const quint32 cu = HKEY_CURRENT_USER;
        const QString data = "Software\\Tessaro\\ordu\\data";
        // An empty stored path means that nothing is planted, so the read meets a missing key.
        QTest::newRow("missing key") << "" << "" << 0u << QByteArray() << cu << "Software" << "ordu\\data\\"
                                     << "statusbar" << "True" << QVariant("True");
        // An empty default still comes back as text, not as an invalid variant; the type check in
        // read() relies on that.
        QTest::newRow("missing key, empty default") << "" << "" << 0u << QByteArray() << cu << "Software"
                                                    << "ordu\\data\\" << "statusbar" << "" << QVariant("");
        // The key exists here but holds another value. The count of 2 takes in the terminator
        // after the x.
        QTest::newRow("missing value") << data << "other" << 1u << QByteArray("x", 2) << cu << "Software"
                                       << "ordu\\data\\" << "statusbar" << "d" << QVariant("d");
        // A lone terminator is a stored empty text and wins over the default "d".
        QTest::newRow("stored empty text") << data << "statusbar" << 1u << QByteArray("", 1) << cu << "Software"
                                           << "ordu\\data\\" << "statusbar" << "d" << QVariant("");
        // No bytes at all is treated as no value, so the default is returned.
        QTest::newRow("text of 0 bytes") << data << "statusbar" << 1u << QByteArray() << cu << "Software"
                                         << "ordu\\data\\" << "statusbar" << "d" << QVariant("d");
        // The low byte comes first: fe ff ff ff is 0xfffffffe, which reads as -2 in a signed
        // 32-bit number.
        QTest::newRow("dword") << data << "n" << 4u << QByteArray("\xfe\xff\xff\xff", 4) << cu << "Software"
                               << "ordu\\data\\" << "n" << "d" << QVariant(-2);
        // Nine bytes are eight characters and the terminator. This layer returns the text with
        // %HOME% still in it, unlike clsRegistryRoutines, which expands type 2.
        QTest::newRow("expandable unexpanded") << data << "p" << 2u << QByteArray("%HOME%\\x", 9) << cu << "Software"
                                               << "ordu\\data\\" << "p" << "d" << QVariant("%HOME%\\x");
        // Binary data has no text or number form here, so the default stands in for it.
        QTest::newRow("binary") << data << "b" << 3u << QByteArray("ab") << cu << "Software" << "ordu\\data\\" << "b"
                                << "d" << QVariant("d");
        // Five bytes: a and b, each with a terminator, and one more to close the list. This type
        // also falls back to the default.
        QTest::newRow("multi-text") << data << "m" << 7u << QByteArray("a\0b\0\0", 5) << cu << "Software"
                                    << "ordu\\data\\" << "m" << "d" << QVariant("d");
        // Key names ignore case, so the prefix in capitals finds the value stored under
        // "Software".
        QTest::newRow("SOFTWARE is Software") << data << "statusbar" << 1u << QByteArray("False", 6) << cu
                                              << "SOFTWARE" << "ordu\\data\\" << "statusbar" << "True" << QVariant("False");
        // Stored with a closing backslash and read without one; both spellings must reach the same
        // key.
        QTest::newRow("trailing separator ignored") << "Software\\Tessaro\\ordu\\colors\\" << "window" << 1u
                                                    << QByteArray("255", 4) << cu << "Software" << "ordu\\colors"
                                                    << "window" << "0" << QVariant("255");
        QTest::newRow("value name ignores case") << data << "StatusBar" << 1u << QByteArray("False", 6) << cu
                                                 << "Software" << "ordu\\data\\" << "STATUSBAR" << "True"
                                                 << QVariant("False");
        // Nothing is planted. The 180 comes from the system file and must win over the default 60.
        QTest::newRow("system layer") << "" << "" << 0u << QByteArray() << HKEY_LOCAL_MACHINE << "SOFTWARE"
                                      << "Settings" << "Timeout" << "60" << QVariant("180");
        // Numbers in the system file keep their type, so this one arrives as an int and not as
        // text.
        QTest::newRow("system layer dword") << "" << "" << 0u << QByteArray() << HKEY_LOCAL_MACHINE << "SOFTWARE"
                                            << "Settings" << "RemotePort" << "1" << QVariant(21);
        QTest::newRow("system layer, missing") << "" << "" << 0u << QByteArray() << HKEY_LOCAL_MACHINE << "SOFTWARE"
                                               << "Settings" << "Passive" << "False" << QVariant("False");
    }
    void read()
    {
        QFETCH(QString, storedPath);
        QFETCH(QString, storedName);
        QFETCH(quint32, storedType);
        QFETCH(QByteArray, storedData);
        QFETCH(quint32, root);
        QFETCH(QString, prefix);
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, def);
        QFETCH(QVariant, expected);
        // Planting goes straight to the store, which lets a row use types and byte counts that
        // saving through the layer would not give.
        if (!storedPath.isEmpty())
            QVERIFY(RegistryStore::instance().setValue(HKEY_CURRENT_USER, storedPath, storedName,
                                                       RegValue{storedType, storedData}));
        // The system file keeps its settings under a different application name, so the root
        // decides which one is used.
        const QString app = root == HKEY_LOCAL_MACHINE ? QString("FTP") : QString(reg::App);
        const QVariant got = GetRegSetting(app, section, name, def, root, prefix);
        // Checked apart from the value, since an int and another numeric type could compare equal.
        QCOMPARE(got.typeId(), expected.typeId());
        QCOMPARE(got, expected);
    }

    void saveThenReadRoundTrips()
    {
        QVERIFY(SaveRegSetting(reg::App, reg::SectionFont, reg::FontSize, "9.75"));
        // Saved under the prefix in capitals, then read below with the default prefix: both must
        // land in one key.
        QVERIFY(SaveRegSetting(reg::App, reg::SectionFont, reg::FontName, "Courier New", HKEY_CURRENT_USER, "SOFTWARE"));
        // The section is spelled out and the name is in capitals, so this read depends on names
        // ignoring case.
        QCOMPARE(GetRegSetting(reg::App, "ordu\\font", "SIZE", "1"), QVariant("9.75"));
        QCOMPARE(GetRegSetting(reg::App, reg::SectionFont, reg::FontName, ""), QVariant("Courier New"));
        RegistryStore::setInstance(nullptr);   // a new run reads the file
        QCOMPARE(GetRegSetting(reg::App, reg::SectionFont, reg::FontSize, "1"), QVariant("9.75"));
    }

    void readsLeaveTheFileAlone()
    {
        QVERIFY(SaveRegSetting(reg::App, reg::SectionData, reg::StatusBar, "False"));
        const QByteArray before = fileBytes();
        // Without this, two failed reads of the file would compare equal and prove nothing.
        QVERIFY(!before.isEmpty());
        GetRegSetting(reg::App, reg::SectionData, reg::StatusBar, "True");
        GetRegSetting(reg::App, "no\\such\\key", "x", "");
        QCOMPARE(fileBytes(), before);
        // Even the first part of the missing path must not have been created by the read.
        QVERIFY(!RegistryStore::instance().keyExists(HKEY_CURRENT_USER, "Software\\Tessaro\\no"));
    }

    void deletes()
    {
        // Hosts, users and passwords each get one numbered value, so the account deletion below
        // has something to remove in every group.
        for (const auto& [section, prefix] : {std::pair{reg::SectionFtpHosts, reg::FtpHostPrefix},
                                              std::pair{reg::SectionFtpUsers, reg::FtpUserPrefix},
                                              std::pair{reg::SectionFtpPasswords, reg::FtpPasswordPrefix}})
            QVERIFY(SaveRegSetting(reg::App, section, QString(prefix) + "1", "x"));
        QVERIFY(SaveRegSetting(reg::App, reg::SectionColors, "window", "1"));
        QVERIFY(SaveRegSetting(reg::App, reg::SectionColors, "text", "2"));

        // Removes a single value, matched without regard to case. Its neighbour "text" must stay.
        QVERIFY(DeleteRegSetting(reg::App, reg::SectionColors, "WINDOW"));
        QCOMPARE(GetRegSetting(reg::App, reg::SectionColors, "window", "d"), QVariant("d"));
        QCOMPARE(GetRegSetting(reg::App, reg::SectionColors, "text", "d"), QVariant("2"));
        // An empty name deletes the key with everything in it. SectionColorsReset leads to the
        // same key as SectionColors, as the next read shows.
        QVERIFY(DeleteRegSetting(reg::App, reg::SectionColorsReset, ""));
        QCOMPARE(GetRegSetting(reg::App, reg::SectionColors, "text", "d"), QVariant("d"));

        QVERIFY(DeleteRegSetting(reg::App, reg::SectionFtpAccounts, ""));
        // The accounts key goes, but its parent stays: a delete does not tidy up the levels above
        // it.
        QVERIFY(!RegistryStore::instance().keyExists(HKEY_CURRENT_USER, "Software\\Tessaro\\Deziv\\general"));
        QVERIFY(RegistryStore::instance().keyExists(HKEY_CURRENT_USER, "Software\\Tessaro\\Deziv"));

        // Deleting what is not there succeeds and creates nothing.
        QVERIFY(DeleteRegSetting(reg::App, "nothing\\here", "x"));
        QVERIFY(DeleteRegSetting(reg::App, "nothing\\here", ""));
        QVERIFY(!RegistryStore::instance().keyExists(HKEY_CURRENT_USER, "Software\\Tessaro\\nothing"));
    }

    void systemLayerRefusesWrites()
    {
        // Writing and deleting under the system root both return false, and the read that follows
        // shows the file's 180 unchanged.
        QVERIFY(!SaveRegSetting(reg::FtpApp, reg::FtpSection, reg::FtpTimeout, "5", HKEY_LOCAL_MACHINE, "SOFTWARE"));
        QVERIFY(!DeleteRegSetting(reg::FtpApp, reg::FtpSection, reg::FtpTimeout, HKEY_LOCAL_MACHINE, "SOFTWARE"));
        QCOMPARE(GetRegSetting(reg::FtpApp, reg::FtpSection, reg::FtpTimeout, "", HKEY_LOCAL_MACHINE, "SOFTWARE"),
                 QVariant("180"));
    }

    void failedWriteReturnsFalse()
    {
        test::ScriptedDialogs dialogs;
        // One message is queued for two failing calls; the last check makes sure it was used.
        dialogs.expectMessage(MsgAnswer::OK, "could not be saved");
        RegistryStore::instance().setWriter([](const QString&, const QByteArray&, QString* e) {
            *e = "No space left on device";
            // Saving must pass this result on as false. Otherwise the caller would believe that
            // the setting had reached the file.
            return false;
        });
        QVERIFY(!SaveRegSetting(reg::App, reg::SectionData, reg::StatusBar, "False"));
        QVERIFY(!DeleteRegSetting(reg::App, reg::SectionData, reg::StatusBar));
        QCOMPARE(dialogs.pending(), 0);
    }

    void tolerantReaders_data()
    {
        QTest::addColumn<QVariant>("stored");
        // An invalid variant in these columns means that the reader must return an empty optional;
        // zero and false are proper results.
        QTest::addColumn<QVariant>("asBool");   // invalid: not convertible
        QTest::addColumn<QVariant>("asInt");
        QTest::addColumn<QVariant>("asDouble");
        QTest::newRow("True") << QVariant("True") << QVariant(true) << QVariant() << QVariant();
        // The words are recognised in any mix of case, but only by the bool reader; they are not
        // numbers.
        QTest::newRow("fAlSe") << QVariant("fAlSe") << QVariant(false) << QVariant() << QVariant();
        QTest::newRow("0") << QVariant("0") << QVariant(false) << QVariant(0) << QVariant(0.0);
        // Any number other than 0 counts as true, negative ones included.
        QTest::newRow("-1") << QVariant("-1") << QVariant(true) << QVariant(-1) << QVariant(-1.0);
        QTest::newRow("dword") << QVariant(12) << QVariant(true) << QVariant(12) << QVariant(12.0);
        // The int reader rounds to the nearest number: 9.75 gives 10, where cutting off the
        // fraction would give 9.
        QTest::newRow("point") << QVariant("9.75") << QVariant(true) << QVariant(10) << QVariant(9.75);
        // A comma is accepted as the decimal sign, so 9,75 and 9.75 read alike.
        QTest::newRow("comma") << QVariant("9,75") << QVariant(true) << QVariant(10) << QVariant(9.75);
        // Blanks around a number are ignored.
        QTest::newRow("blanks") << QVariant(" 5 ") << QVariant(true) << QVariant(5) << QVariant(5.0);
        QTest::newRow("word") << QVariant("abc") << QVariant() << QVariant() << QVariant();
        // Empty text is unreadable for all three readers, not false or 0.
        QTest::newRow("empty") << QVariant("") << QVariant() << QVariant() << QVariant();
        // 99999999999 is above 2147483647, so it has no int form, but it fits a double and is not
        // 0, hence true.
        QTest::newRow("too big") << QVariant("99999999999") << QVariant(true) << QVariant() << QVariant(99999999999.0);
    }
    void tolerantReaders()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, asBool);
        QFETCH(QVariant, asInt);
        QFETCH(QVariant, asDouble);
        const auto b = regBool(stored);
        const auto i = regInt(stored);
        const auto d = regDouble(stored);
        // Presence is compared first, so the guarded checks below can skip an empty optional
        // without hiding a mismatch.
        QCOMPARE(b.has_value(), asBool.isValid());
        QCOMPARE(i.has_value(), asInt.isValid());
        QCOMPARE(d.has_value(), asDouble.isValid());
        if (b)
            QCOMPARE(*b, asBool.toBool());
        if (i)
            QCOMPARE(*i, asInt.toInt());
        if (d)
            QCOMPARE(*d, asDouble.toDouble());
        // The form with a fallback must agree with the optional one: "abc" gives 77, while "0"
        // stays 0 because it was readable.
        QCOMPARE(regInt(stored, 77), i.value_or(77));
    }
};

QTEST_MAIN(TestRegSettings)
#include "tst_regsettings.moc"
