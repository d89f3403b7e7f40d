/*
 * Tests the options dialog against the stored settings it loads and saves. A test fills the tidy
 * or the spelling section through store, opens frmOpcijeNovo on the matching tab, clicks that
 * tab's save button and reads the values back. The checks cover defaults for missing values, the
 * repair of unreadable ones, and controls that change other controls. The settings outlive a
 * single test, so store empties both sections before it writes.
 */
#include "platform/store/registrystore.h"
#include "platform/windows/dialogservice.h"
#include "proofing/options/frmopcijenovo.h"
#include "proofing/options/optiontables.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace vm::proofing;
using Stored = QHash<QString, QString>;

namespace {
void store(const QString& section, const Stored& values)
{
    // Both sections are emptied, whichever is filled next, so a test can prove that saving one tab
    // writes nothing to the other section.
    vm::DeleteRegSetting(vm::reg::App, vm::reg::SectionTidy, QString());
    vm::DeleteRegSetting(vm::reg::App, vm::reg::SectionSpelling, QString());
    for (auto it = values.begin(); it != values.end(); ++it)
        vm::SaveRegSetting(vm::reg::App, section, it.key(), it.value());
}

QStringList valueNames(const QString& section)
{
    // Lists what is really present in the store, so a test can tell that a section was left
    // unwritten.
    return vm::RegistryStore::instance().valueNames(vm::HKEY_CURRENT_USER, vm::regKeyPath("Software", vm::reg::App, section));
}

QString read(const QString& section, const QString& name)
{
    return vm::GetRegSetting(vm::reg::App, section, name, "<none>").toString();
}
}

class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    void numberCheckTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12abc") << "12abc" << "R";
        QTest::newRow("minus") << "-" << "R";
        // A minus sign is refused even before a valid number, while the decimal point in 2.5 is
        // accepted.
        QTest::newRow("negative") << "-5" << "R";
        QTest::newRow("2.5 stays") << "2.5" << "2.5";
        QTest::newRow("empty") << "" << "R";
        QTest::newRow("12 stays") << "12" << "12";
    }
    void numberCheckTable()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(numberCheck(text, "R"), expected);
    }

    void emptyRegistryShowsDefaults()
    {
        store(vm::reg::SectionTidy, {});
        frmOpcijeNovo d(1);
        QCOMPARE(d.SSTab1->currentIndex(), 1);
        QVERIFY(d.chkDef->isChecked());
        QVERIFY(!d.Frame15->isEnabled());
        QCOMPARE(d.Frame15->title(), QString("Uncheck \"Use Default\" to enable Advanced options."));
        QCOMPARE(d.txttab->text(), QString("8"));
        QCOMPARE(d.txtWrap->text(), QString("85"));
        QCOMPARE(d.txtIndSp->text(), QString("4"));
        QCOMPARE(d.cmbType->currentText(), QString("\"auto\""));
        QCOMPARE(d.cmbEnc->currentText(), QString("ascii"));
        QVERIFY(!d.chkClean->isChecked());
        QList<bool> spelling;
        for (QCheckBox* c : d.Check)
            spelling << c->isChecked();
        // The list follows the index order of d.Check, so moving or adding a box shifts these
        // entries.
        QCOMPARE(spelling, (QList<bool>{false, false, true, false, false, true, false, true, false, true, true, true, false, true}));
        QVERIFY(d.Check3[0]->isChecked() && !d.Check3[1]->isChecked());
        d.chkDef->setChecked(false);
        QVERIFY(d.Frame15->isEnabled());
        QCOMPARE(d.Frame15->title(), QString("Advanced"));
    }

    void loadEffects_data()
    {
        QTest::addColumn<Stored>("tidy");
        QTest::addColumn<QString>("t9");
        QTest::addColumn<QString>("t14");
        QTest::addColumn<QString>("t15");
        // t9 is stored as 0 but saved as 1, because the stored t10 switches it on. The missing t14
        // and t15 are saved as their defaults, 8 and 85.
        QTest::newRow("drop font checks clean") << Stored{{"t9", "0"}, {"t10", "1"}} << "1" << "8" << "85";
        // A bad value need not become the default: t14 "abc" turns into 0, although a missing t14
        // gives 8. For t15 both cases give 85.
        QTest::newRow("tab abc, wrap -5") << Stored{{"t14", "abc"}, {"t15", "-5"}} << "0" << "0" << "85";
        QTest::newRow("switch garbage takes default") << Stored{{"t9", "abc"}, {"t14", "2.5"}} << "0" << "2.5" << "85";
    }
    void loadEffects()
    {
        QFETCH(Stored, tidy);
        QFETCH(QString, t9);
        QFETCH(QString, t14);
        QFETCH(QString, t15);
        store(vm::reg::SectionTidy, tidy);
        frmOpcijeNovo d(1);
        d.Command13->click();
        QCOMPARE(read(vm::reg::SectionTidy, "t9"), t9);
        QCOMPARE(read(vm::reg::SectionTidy, "t14"), t14);
        QCOMPARE(read(vm::reg::SectionTidy, "t15"), t15);
        // Saving writes the full set of 22 values, though a row stores just two of them.
        QCOMPARE(valueNames(vm::reg::SectionTidy).size(), 22);
        QVERIFY(valueNames(vm::reg::SectionSpelling).isEmpty());
    }

    void languages_data()
    {
        QTest::addColumn<QString>("amer");
        QTest::addColumn<QString>("engl");
        QTest::addColumn<QString>("savedAmer");
        QTest::addColumn<QString>("savedEngl");
        // With both True the dialog keeps engl, whereas spellingLanguage, tested in
        // tst_spellengine.cpp, picks en_US for the same pair.
        QTest::newRow("both true: British") << "True" << "True" << "False" << "True";
        QTest::newRow("american") << "True" << "False" << "True" << "False";
        QTest::newRow("neither") << "False" << "False" << "False" << "False";
        QTest::newRow("numbers") << "0" << "1" << "False" << "True";
        // An unreadable amer is not taken as False: it is saved as True.
        QTest::newRow("garbage skipped") << "maybe" << "False" << "True" << "False";
    }
    void languages()
    {
        QFETCH(QString, amer);
        QFETCH(QString, engl);
        QFETCH(QString, savedAmer);
        QFETCH(QString, savedEngl);
        store(vm::reg::SectionSpelling, {{"amer", amer}, {"engl", engl}, {"SpCase", "abc"}, {"SpTipo", "0"}});
        frmOpcijeNovo d(0);
        QVERIFY(!d.Check[6]->isChecked());
        d.Command9->click();
        QCOMPARE(read(vm::reg::SectionSpelling, "amer"), savedAmer);
        QCOMPARE(read(vm::reg::SectionSpelling, "engl"), savedEngl);
        QCOMPARE(read(vm::reg::SectionSpelling, "SpTipo"), QString("0"));
        QCOMPARE(read(vm::reg::SectionSpelling, "SpCase"), QString("0"));
        QCOMPARE(valueNames(vm::reg::SectionSpelling).size(), 16);
        QVERIFY(valueNames(vm::reg::SectionTidy).isEmpty());
    }

    void numberBoxesCorrectThemselves()
    {
        store(vm::reg::SectionTidy, {});
        frmOpcijeNovo d(1);
        // Setting the text is enough to trigger the correction. An empty tab box becomes 0, not
        // its default 8.
        d.txttab->setText("");
        QCOMPARE(d.txttab->text(), QString("0"));
        d.txtWrap->setText("-");
        QCOMPARE(d.txtWrap->text(), QString("85"));
        d.chkSl->setChecked(true);
        QVERIFY(d.chkClean->isChecked());
        // The link works one way: checking chkSl checks chkClean, but unchecking it leaves
        // chkClean as it is.
        d.chkSl->setChecked(false);
        QVERIFY(d.chkClean->isChecked());
    }

    // The store tells why; the dialog keeps the user's choices open.
    void failedWriteKeepsTheDialogOpen()
    {
        store(vm::reg::SectionTidy, {});
        vm::test::ScriptedDialogs dialogs;
        vm::RegistryStore::instance().setWriter([](const QString&, const QByteArray&, QString* error) {
            *error = "disk full";
            return false;
        });
        frmOpcijeNovo d(1);
        // isVisible is false for a dialog that was not shown, so it must be open before the click.
        d.show();
        dialogs.expectMessage(vm::MsgAnswer::OK, "disk full");
        d.Command13->click();
        QVERIFY(d.isVisible());
        // The failing writer was set on the shared instance that store and read use too, so the
        // instance is reset before another test needs it.
        vm::RegistryStore::setInstance(nullptr);
    }

private:
    vm::test::TestHome m_home;
};

QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
