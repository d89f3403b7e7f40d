/*
 * Saves and reloads the programs list, checking that each save replaces the previous list
 * completely or, when writing fails, leaves it as it was. Each test starts from three saved
 * programs, so leftovers would show. Dropping the store instance forces the next read to come from
 * the file.
 */
#include "settings/programslist.h"
#include "settings/regsettings.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QTest>

using namespace vm;

namespace {
const QString ProgsKey = "Software\\Tessaro\\Progs";
QStringList stored() { return RegistryStore::instance().valueNames(HKEY_CURRENT_USER, ProgsKey); }
}

class TestProgramsList : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestHome> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        // Names and paths are parallel lists: entry i of one belongs to entry i of the other.
        QVERIFY(SaveProgramsList({"A", "B", "C"}, {"/a", "/b", "/c"}));
    }
    void cleanup() { m_home.reset(); }

    void replacesTheWholeList()
    {
        QVERIFY(SaveProgramsList({"Firefox", "Lynx"}, {"/usr/bin/firefox", "/usr/bin/lynx"}));
        // Two values per program, so two programs make 4. Leftovers from the three in init() would
        // push the count to 6.
        QCOMPARE(stored().size(), 4);
        RegistryStore::setInstance(nullptr);   // as read at the next start
        const auto programs = readProgramsList();
        QCOMPARE(programs.size(), 2);
        QCOMPARE(programs.at(1).name, QString("Lynx"));
        QCOMPARE(programs.at(1).path, QString("/usr/bin/lynx"));
        // Numbering starts at 1, so Put1 holds the path of the first program.
        QCOMPARE(GetRegSetting("Tessaro", "Progs", "Put1", ""), QVariant("/usr/bin/firefox"));
    }

    void emptyListLeavesNoKey()
    {
        QVERIFY(SaveProgramsList({}, {}));
        QVERIFY(!RegistryStore::instance().keyExists(HKEY_CURRENT_USER, ProgsKey));
        QVERIFY(readProgramsList().isEmpty());
    }

    void failedWriteKeepsTheOldList()
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMessage(MsgAnswer::OK, "could not be saved");
        int writes = 0;
        RegistryStore::instance().setWriter([&](const QString&, const QByteArray&, QString* e) {
            ++writes;
            *e = "No space left on device";
            return false;
        });
        QVERIFY(!SaveProgramsList({"X"}, {"/x"}));
        // The whole replacement reaches the disk in one write, so a failure cannot leave half a
        // list.
        QCOMPARE(writes, 1);
        RegistryStore::setInstance(nullptr);
        QCOMPARE(readProgramsList().size(), 3);
    }
};

QTEST_MAIN(TestProgramsList)
#include "tst_programslist.moc"
