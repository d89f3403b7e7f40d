/*
 * Exercises INIFile on a fresh copy of one fixture file, comparing each member's result and then
 * the whole file byte by byte. Most cases are rows in a table: members() picks the call by name,
 * turns its result into text and checks that the file was either left alone or rewritten exactly
 * as listed. The other tests cover files that do not exist yet and a writer that fails. Every
 * INIFile comes from open(), which supplies the tags and delimiter before a file is set.
 */
#include "platform/files/failure.h"
#include "settings/inifile.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vm;

namespace {
// A file that cannot be opened gives the same empty array as an empty file, so callers that must
// tell them apart check existence separately.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every line ends in CRLF, the last one included, which the byte comparison depends on.
QByteArray crlf(const QStringList& lines) { return (lines.join("\r\n") + "\r\n").toUtf8(); }

const QStringList Fixture = {"; settings for the tests", "]odd[ line", "[A]", "one=1", "two=2=x", "empty=", "",
                             "[B]", "k=b", "[A]", "one=later", "[C]", "[D]", "d=4"};
}

class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_path;

    // The delimiter is the one setting that varies between rows; it joins the names in list
    // results and also changes how IsSection answers.
    INIFile open(const QString& delimiter = "|")
    {
        INIFile ini;
        ini.StartTag = "[";
        ini.EndTag = "]";
        ini.KeyTag = "=";
        ini.Delimiter = delimiter;
        ini.SetFile(m_path);
        return ini;
    }

private slots:
    void init()
    {
        m_path = QDir(m_dir.path()).filePath("sections.ini");
        // The folder lasts for the whole run and QFile::copy does not overwrite, so the previous
        // copy has to go first.
        QFile::remove(m_path);
        QVERIFY(QFile::copy(test::fixture("settings/sections.ini"), m_path));
    }

    void members_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("lines");   // the rewritten file; empty: left as it was
        // A repeated section is listed each time it occurs, in file order.
        QTest::newRow("sections by bar") << "GetSections" << QStringList{} << "|" << "A|B|A|C|D" << QStringList{};
        QTest::newRow("sections by comma") << "GetSections" << QStringList{} << "," << "A,B,A,C,D" << QStringList{};
        QTest::newRow("header, bar") << "IsSection" << QStringList{"[B]"} << "|" << "true" << QStringList{};
        // The same argument that passes with a bar in the row above gives false with a comma.
        QTest::newRow("no header passes with comma") << "IsSection" << QStringList{"[B]"} << "," << "false" << QStringList{};
        QTest::newRow("keys of both A sections") << "FindKeys" << QStringList{"A"} << "|" << "one|two|empty|one" << QStringList{};
        // The first A section has one=1 and the second has one=later; the last match is returned.
        QTest::newRow("later section wins") << "GetValue" << QStringList{"A", "one"} << "|" << "later" << QStringList{};
        // The line two=2=x splits at its first key tag, so the value keeps the second one.
        QTest::newRow("value holding the key tag") << "GetValue" << QStringList{"A", "two"} << "|" << "2=x" << QStringList{};
        QTest::newRow("empty value") << "GetValue" << QStringList{"A", "empty"} << "|" << "" << QStringList{};
        // A key missing from the section gives the same empty text as an empty value, and sets no
        // error.
        QTest::newRow("key of another section") << "GetValue" << QStringList{"A", "k"} << "|" << "" << QStringList{};
        // Key names come from all sections in file order, so "one" appears twice. The second
        // argument is the separator here, not the Delimiter.
        QTest::newRow("key data") << "GetKeyData" << QStringList{"=", ";"} << "|" << "one;two;empty;k;one;d" << QStringList{};
        QTest::newRow("no keys, no valid key") << "IsValidKey" << QStringList{"C", "x=1"} << "|" << "false" << QStringList{};
        // The value does not have to match: the line tested says k=z while the file holds k=b.
        QTest::newRow("wanted key") << "IsWantedKey" << QStringList{"k=z", "k", "B"} << "|" << "true" << QStringList{};

        QStringList set = Fixture;
        // Index 3 lies in the first A section and index 10 in the second; one call changes both.
        set[3] = "one=9";
        set[10] = "one=9";
        QTest::newRow("set in both sections") << "SetValue" << QStringList{"A", "one", "9"} << "|" << "true" << set;
        // Setting an absent key returns true but adds nothing; the file keeps its lines.
        QTest::newRow("set an absent key") << "SetValue" << QStringList{"A", "nope", "9"} << "|" << "true" << Fixture;
        QStringList delC = Fixture;
        // Index 11 is the [C] header. The [D] header right after it must survive.
        delC.removeAt(11);
        QTest::newRow("empty section before a header") << "DeleteSection" << QStringList{"C"} << "|" << "true" << delC;
        // Both A sections go with their keys, and so does the blank line that closed the first.
        const QStringList delA = {"; settings for the tests", "]odd[ line", "[B]", "k=b", "[C]", "[D]", "d=4"};
        QTest::newRow("repeated section") << "DeleteSection" << QStringList{"A"} << "|" << "true" << delA;
        QStringList delK = Fixture;
        delK.removeAt(8);
        QTest::newRow("delete key") << "DeleteKey" << QStringList{"B", "k"} << "|" << "true" << delK;
        QStringList ren = Fixture;
        // Only the name changes; the value 2=x keeps its own key tag.
        ren[4] = "deux=2=x";
        QTest::newRow("rename key") << "RenameKey" << QStringList{"A", "two", "deux"} << "|" << "true" << ren;
        QStringList renS = Fixture;
        renS[7] = "[X]";
        QTest::newRow("rename section") << "RenameSection" << QStringList{"B", "X"} << "|" << "true" << renS;
        QStringList created = Fixture;
        // The new key goes directly below the [B] header, followed by a blank line, which leaves
        // k=b after the blank.
        created.insert(8, "new=NewValue");
        created.insert(9, "");
        QTest::newRow("create key") << "CreateKey" << QStringList{"B", "new"} << "|" << "" << created;
    }
    void members()
    {
        QFETCH(QString, member);
        QFETCH(QStringList, args);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, lines);
        INIFile ini = open(delimiter);
        const auto b = [](bool v) { return QString(v ? "true" : "false"); };
        QString result;
        // CreateKey gives no result to compare, so its row expects the empty text that result
        // starts with. A misspelled name fails the row instead of passing unnoticed.
        if (member == "GetSections") result = ini.GetSections();
        else if (member == "IsSection") result = b(ini.IsSection(args[0]));
        else if (member == "FindKeys") result = ini.FindKeys(args[0]);
        else if (member == "GetValue") result = ini.GetValue(args[0], args[1]);
        else if (member == "GetKeyData") result = ini.GetKeyData(args[0], args[1]);
        else if (member == "IsValidKey") result = b(ini.IsValidKey(args[0], args[1]));
        else if (member == "IsWantedKey") result = b(ini.IsWantedKey(args[0], args[1], args[2]));
        else if (member == "SetValue") result = b(ini.SetValue(args[0], args[1], args[2]));
        else if (member == "DeleteSection") result = b(ini.DeleteSection(args[0]));
        else if (member == "DeleteKey") result = b(ini.DeleteKey(args[0], args[1]));
        else if (member == "RenameKey") result = b(ini.RenameKey(args[0], args[1], args[2]));
        else if (member == "RenameSection") result = b(ini.RenameSection(args[0], args[1]));
        else if (member == "CreateKey") ini.CreateKey(args[0], args[1]);
        else QFAIL("unknown member");
        QTEST(result, "result");
        QVERIFY(!currentError().isSet());
        // An empty list means the file must equal the fixture, which also proves that the reading
        // members write nothing.
        QCOMPARE(readAll(m_path), lines.isEmpty() ? readAll(test::fixture("settings/sections.ini")) : crlf(lines));
    }

    void createSectionAppendsAndCreates()
    {
        INIFile ini = open();
        ini.CreateSection("E");
        // The new section starts with a CRLF of its own and gets a placeholder key. A file created
        // this way therefore begins with a blank line, as checked below.
        QCOMPARE(readAll(m_path), readAll(test::fixture("settings/sections.ini")) + "\r\n[E]\r\nNewKey=NewValue\r\n");
        const QString fresh = QDir(m_dir.path()).filePath("new.ini");
        ini.SetFile(fresh);
        ini.CreateSection("S");
        QCOMPARE(readAll(fresh), QByteArray("\r\n[S]\r\nNewKey=NewValue\r\n"));
        QCOMPARE(ini.GetValue("S", "NewKey"), QString("NewValue"));
    }

    void missingFile()
    {
        INIFile ini = open();
        ini.SetFile(QDir(m_dir.path()).filePath("absent.ini"));
        QCOMPARE(ini.GetValue("A", "one"), QString());
        // The read returns empty text just as for an absent key; only the error number shows that
        // the file was missing.
        QCOMPARE(currentError().number, 53);
        QVERIFY(!ini.SetValue("A", "one", "2"));
        QCOMPARE(currentError().description, QString("File not found"));
        // A failed SetValue must not leave a new file behind.
        QVERIFY(!QFile::exists(ini.file()));
        ini.SetFile("");
        QCOMPARE(ini.file(), QString("nofile"));
        // Path adds a closing backslash only when there is none.
        QCOMPARE(ini.Path("C:\\x"), QString("C:\\x\\"));
        QCOMPARE(ini.Path("C:\\x\\"), QString("C:\\x\\"));
    }

    void failedRewriteKeepsTheFile()
    {
        INIFile ini = open();
        // This writer reports failure without touching the disk, so the old contents can survive
        // only if INIFile does not alter the file before calling it.
        ini.setWriter([](const QString&, const QByteArray&, QString* e) {
            *e = "No space left on device";
            return false;
        });
        QVERIFY(!ini.DeleteSection("A"));
        QCOMPARE(currentError().description, QString("No space left on device"));
        QCOMPARE(readAll(m_path), readAll(test::fixture("settings/sections.ini")));
    }
};

QTEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
