// The wizard window: building items through its buttons and the Add Menus dialog, the
// buttons that follow the tree, and closing.
#include "wizards/menu/frmmenunaslov.h"
#include "wizards/menu/frmmenuwizard.h"
#include "wizards/menu/generatepage.h"

#include "platform/system/shellfiles.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace vm::menu;
using vm::MsgAnswer;
using vm::test::ScriptedDialogs;

namespace {

// Fills the dialog as a user would, without pressing OK. Callers adding a submenu pass an empty
// caption and link, as only the rows count there.
void fillDialog(frmMenuNaslov* dlg, const QString& caption, const QString& link, const QVector<MenuRow>& rows)
{
    dlg->txtNaslov->setText(caption);
    dlg->txtLink->setEditText(link);
    // The row count comes first, because setItem needs an existing row. It also drops surplus rows
    // left from an earlier use. The table takes ownership of the items.
    dlg->MSF1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        dlg->MSF1->setItem(r, 0, new QTableWidgetItem(rows.at(r).caption));
        dlg->MSF1->setItem(r, 1, new QTableWidgetItem(rows.at(r).link));
    }
}

QTreeWidgetItem* treeItem(QTreeWidget* tree, const QString& caption)
{
    // Without the recursive flag only top items would be searched. Of several equal captions the
    // first is returned, and nullptr if there is none.
    const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// Which of the items page's buttons are enabled, as a string of 0 and 1:
// Add Menu, Add SubMenu, Rename, Edit Link, Clear All, Next, Cancel.
QString buttonStates(const frmMenuWizard* w)
{
    // For example, "1000001" means that only Add Menu and Cancel can be pressed, the state of an
    // empty menu.
    QString s;
    for (const QPushButton* b : {w->Command1, w->Command2, w->cmdRenIme, w->cmdLink, w->cmdClear, w->cmdNext,
                                 w->cmdCancel.value(0)})
        s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

}

// Each test starts with its own home, scripted answers and window from init(), and drives the
// wizard through its widgets. The Add Menus dialog is not modal: a click that opens it returns at
// once, so tests can change the main window while it waits.
class MenuWizardTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buildAndSelect();
    void level2TargetFixedAtTheButton();
    void level2TargetCleared();
    void renameAndEditLink();
    void clearAll();
    void closing();
    void closeBoxTakesTheDialog();
    void stateForTheGenerators();
    void generateFromTheWindow();

private:
    void addMenu(const QString& caption, const QString& link, const QVector<MenuRow>& rows);
    void select(const QString& caption);
    QString script() const { return m_wizard->model().PisiScript(); }

    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // A guarded pointer, because a closed wizard deletes itself; it then reads as null instead of
    // dangling.
    QPointer<frmMenuWizard> m_wizard;
};

void MenuWizardTest::init()
{
    // The test home and the scripted dialogs are in place before the window is created.
    m_home = std::make_unique<vm::test::TestHome>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_wizard = frmMenuWizard::instance(nullptr);
    m_wizard->show();
}

void MenuWizardTest::cleanup()
{
    // The window goes first, while the home and the scripted dialogs still exist. If a test has
    // already closed it, this deletes null, which does nothing.
    delete m_wizard.data();
    // An answer still queued means that an expected question was never asked, and the test fails.
    QCOMPARE(m_dialogs->pending(), 0);
    m_dialogs.reset();
    m_home.reset();
}

void MenuWizardTest::addMenu(const QString& caption, const QString& link, const QVector<MenuRow>& rows)
{
    m_wizard->Command1->click();
    frmMenuNaslov* dlg = m_wizard->addMenusDialog();
    // A failed check in this helper leaves only the helper by default, so the calling test would
    // carry on, though it is recorded as failed.
    QVERIFY(dlg && dlg->isVisible());
    fillDialog(dlg, caption, link, rows);
    dlg->Command1->click();
    // OK hides the dialog once the items are taken over.
    QVERIFY(!dlg->isVisible());
}

void MenuWizardTest::select(const QString& caption)
{
    QTreeWidgetItem* item = treeItem(m_wizard->TGM, caption);
    QVERIFY(item);
    // Making the item current is what updates the buttons, just as a click in the tree would.
    m_wizard->TGM->setCurrentItem(item);
}

void MenuWizardTest::buildAndSelect()
{
    QCOMPARE(m_wizard->fmMain->currentIndex(), 0);
    QCOMPARE(buttonStates(m_wizard), QStringLiteral("1000001"));
    QCOMPARE(m_wizard->rtm->toPlainText(), QString());

    addMenu("Home", "index.htm", {{"News", "n.htm"}, {"Events", "e.htm"}});
    // The text box gives each line end as a single \n, where the model's script has CR LF.
    QCOMPARE(m_wizard->rtm->toPlainText(),
             QStringLiteral("mn1 = new Array\n(\n\"News\",\"n.htm\",0\n,\"Events\",\"e.htm\",0\n)\n\n"));
    QCOMPARE(m_wizard->TGM->topLevelItemCount(), 1);
    QTreeWidgetItem* home = m_wizard->TGM->topLevelItem(0);
    // Bold type marks top items; their children stay in normal type.
    QVERIFY(home->font(0).bold());
    QCOMPARE(home->childCount(), 2);
    QVERIFY(!home->child(0)->font(0).bold());
    QVERIFY(m_wizard->rtm->isReadOnly());

    // Selection decides Add SubMenu; Next and Clear All follow the tree.
    const struct {
        const char* caption;
        // The second digit is Add SubMenu: 0 for the top item Home, 1 for the level-1 item Events.
        // The other digits are 1 in both rows because the menu has items and one is selected.
        const char* states;
    } rows[] = {{"Home", "1011111"}, {"Events", "1111111"}};
    for (const auto& row : rows) {
        select(row.caption);
        QCOMPARE(buttonStates(m_wizard), QString::fromLatin1(row.states));
    }
    // Events is still selected from the last turn of the loop, so it receives Past.
    m_wizard->Command2->click();
    fillDialog(m_wizard->addMenusDialog(), QString(), QString(), {{"Past", "p.htm"}});
    m_wizard->addMenusDialog()->Command1->click();
    select("Past");
    // Past is on level 2, the deepest one, so Add SubMenu is off again.
    QCOMPARE(buttonStates(m_wizard), QStringLiteral("1011111"));
    m_wizard->Command2->setEnabled(true); // whatever the button says, a level-2 item gets nothing
    m_wizard->Command2->click();
    QVERIFY(!m_wizard->addMenusDialog()->isVisible());

    // Page movement.
    m_wizard->cmdNext->click();
    QCOMPARE(m_wizard->fmMain->currentIndex(), 1);
}

// The submenu goes to the item selected when Add SubMenu was pressed; a second one is refused
// with the first one's header shown.
void MenuWizardTest::level2TargetFixedAtTheButton()
{
    addMenu("A", "a.htm", {{"A1", "a1.htm"}});
    addMenu("C", "c.htm", {{"X", "x.htm"}, {"Y", "y.htm"}});
    select("Y");
    m_wizard->Command2->click();
    frmMenuNaslov* dlg = m_wizard->addMenusDialog();
    // A submenu hangs under an existing item, so Frame1 is disabled when the dialog is opened for
    // one.
    QVERIFY(!dlg->Frame1->isEnabled());
    fillDialog(dlg, QString(), QString(), {{"Z", "z.htm"}});
    select("A"); // changed before OK
    dlg->Command1->click();
    // Z is found under Y although A was current when OK was pressed, so the target was stored at
    // the button and not read from the tree.
    QCOMPARE(treeItem(m_wizard->TGM, "Z")->parent(), treeItem(m_wizard->TGM, "Y"));
    // Y is the second row of the second menu, which gives mn2_2. Its own row has lost y.htm and
    // now ends in 1.
    QVERIFY(script().endsWith(QStringLiteral(",\"Y\",\"\",1\r\n)\r\n\r\nmn2_2 = new Array\r\n(\r\n\"Z\",\"z.htm\",0\r\n)\r\n\r\n")));

    select("Y");
    const QString before = script();
    // The answer is queued before the click, because the message is shown and answered while the
    // click runs.
    m_dialogs->expectMessage(MsgAnswer::OK, "It is possible to add level 2 SubMenu only once.");
    m_wizard->Command2->click();
    QCOMPARE(m_dialogs->requests().last().icon, vm::MsgIcon::Exclamation);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(m_wizard->TabStrip1->currentWidget(), m_wizard->rtm);
    // selectedText() gives line breaks as U+2029. The box counts one character per line end and
    // the script two, so a selection made with raw script offsets would start too late in the
    // text.
    QCOMPARE(m_wizard->rtm->textCursor().selectedText(), QStringLiteral("mn2_2 = new Array\u2029(\u2029"));
    QCOMPARE(script(), before);
}

// Clearing the menu while the dialog waits: its OK adds nothing to the new menu.
void MenuWizardTest::level2TargetCleared()
{
    addMenu("C", "c.htm", {{"X", "x.htm"}});
    select("X");
    m_wizard->Command2->click();
    // The dialog is filled but not confirmed, so it still waits with X as its target when the menu
    // is cleared below.
    fillDialog(m_wizard->addMenusDialog(), QString(), QString(), {{"Z", "z.htm"}});
    m_dialogs->expectMessage(MsgAnswer::OK, "Remove all menu items?");
    m_wizard->cmdClear->click();
    QCOMPARE(m_wizard->model().NodeCount(), 0);
    QCOMPARE(buttonStates(m_wizard), QStringLiteral("1000001"));
    // X is gone by now, so this OK finds no item to attach Z to and the model stays empty.
    m_wizard->addMenusDialog()->Command1->click();
    QCOMPARE(m_wizard->model().NodeCount(), 0);
    QCOMPARE(m_wizard->rtm->toPlainText(), QString());
}

void MenuWizardTest::renameAndEditLink()
{
    addMenu("T", "t.htm", {{"D", "d.htm"}, {"D", "d.htm"}});
    // Taken by position, since a search by caption would return the first D.
    QTreeWidgetItem* second = m_wizard->TGM->topLevelItem(0)->child(1);
    m_wizard->TGM->setCurrentItem(second);

    m_dialogs->expectInput(QStringLiteral("D2"), "Menu Item Caption:");
    m_wizard->cmdRenIme->click();
    QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("Rename Menu Item"));
    // The prompt offers the current value, here the old caption and further down the old link.
    QCOMPARE(m_dialogs->requests().last().defaultText, QStringLiteral("D"));
    m_dialogs->expectInput(QStringLiteral("d2.htm"), "SubMenu Item Link:");
    m_wizard->cmdLink->click();
    QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("Edit Link"));
    QCOMPARE(m_dialogs->requests().last().defaultText, QStringLiteral("d.htm"));
    // The twin row before it keeps "D" and d.htm, so the edits went to the selected node and not
    // to the first match.
    QCOMPARE(script(), QStringLiteral("mn1 = new Array\r\n(\r\n\"D\",\"d.htm\",0\r\n,\"D2\",\"d2.htm\",0\r\n)\r\n\r\n"));
    // The selection survives both edits, so the next button press works on the same item.
    QCOMPARE(m_wizard->TGM->currentItem()->text(0), QStringLiteral("D2"));

    // Cancel and an empty answer change nothing.
    const QString before = script();
    select("T");
    // No value stands for Cancel, while the empty string on the next line is OK with an empty box;
    // the two answers are used up in this order. A top item gets another link prompt than a
    // submenu item.
    m_dialogs->expectInput(std::nullopt, "Menu Item Caption:");
    m_dialogs->expectInput(QString(), "Current Item Link:");
    m_wizard->cmdRenIme->click();
    m_wizard->cmdLink->click();
    QCOMPARE(m_dialogs->requests().last().defaultText, QStringLiteral("t.htm"));
    QCOMPARE(script(), before);
    // Checked apart from the script, because a top item's link doesn't appear there.
    QCOMPARE(m_wizard->model().topRows().at(0).link, QStringLiteral("t.htm"));
    QVERIFY(treeItem(m_wizard->TGM, "T"));
}

void MenuWizardTest::clearAll()
{
    m_wizard->cmdClear->click(); // empty: no question
    addMenu("A", "", {{"A1", ""}});
    addMenu("B", "", {{"B1", ""}});
    m_dialogs->expectMessage(MsgAnswer::Cancel, "Remove all menu items?");
    m_wizard->cmdClear->click();
    QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("Remove Items"));
    // Two top items with one child each: the refused clear has removed none of the four nodes.
    QCOMPARE(m_wizard->model().NodeCount(), 4);
    m_dialogs->expectMessage(MsgAnswer::OK, "Remove all menu items?");
    m_wizard->cmdClear->click();
    // The numbering starts over, so N becomes mn1 although A and B came before it.
    addMenu("N", "", {{"N1", ""}});
    QVERIFY(script().startsWith(QStringLiteral("mn1 = new Array")));
    QCOMPARE(m_wizard->TGM->topLevelItemCount(), 1);
}

// Cancel closes the dialog first; No keeps everything; after Yes the next window is empty.
void MenuWizardTest::closing()
{
    addMenu("A", "", {{"A1", ""}});
    m_wizard->Command1->click();
    QPointer<frmMenuNaslov> dlg = m_wizard->addMenusDialog();
    // Each page has its own Cancel button, so the one pressed below is number 2, matching this
    // page.
    m_wizard->fmMain->setCurrentIndex(2);
    m_dialogs->expectMessage(MsgAnswer::No, "Exit Menu Wizard?");
    m_wizard->cmdCancel.at(2)->click();
    QCOMPARE(m_dialogs->requests().last().buttons, vm::MsgButtons::YesNo);
    QCOMPARE(m_dialogs->requests().last().icon, vm::MsgIcon::Question);
    // The dialog is gone although the answer was No: it is closed before the question is asked.
    QVERIFY(!dlg);
    QVERIFY(m_wizard->isVisible());
    QCOMPARE(m_wizard->model().NodeCount(), 2);

    m_dialogs->expectMessage(MsgAnswer::Yes, "Exit Menu Wizard?");
    m_wizard->cmdCancel.at(0)->click();
    // The window gives up its place as current one at once, but is deleted a little later by the
    // event loop, so the next line waits for that.
    QVERIFY(!frmMenuWizard::current());
    QTRY_VERIFY(!m_wizard);

    // With no current window, instance() creates a new one, and nothing of the old menu carries
    // over.
    m_wizard = frmMenuWizard::instance(nullptr);
    m_wizard->show();
    QCOMPARE(m_wizard->model().NodeCount(), 0);
    QVERIFY(m_wizard->close()); // empty: no question

    m_wizard = frmMenuWizard::instance(nullptr);
    addMenu("B", "", {{"B1", ""}});
    QVERIFY(script().startsWith(QStringLiteral("mn1 = new Array")));
}

void MenuWizardTest::closeBoxTakesTheDialog()
{
    m_wizard->Command1->click();
    QPointer<frmMenuNaslov> dlg = m_wizard->addMenusDialog();
    fillDialog(dlg, "Late", "", {{"L1", ""}});
    // The typed rows were never confirmed, so the model is empty and the window closes without a
    // question, taking the dialog along.
    QVERIFY(m_wizard->close());
    QVERIFY(!dlg);
}

void MenuWizardTest::stateForTheGenerators()
{
    addMenu("Home", "index.htm", {{"News", "n.htm"}});
    addMenu("Say \"hi\"", "a\"b.htm", {{"x", ""}});
    const MenuState state = m_wizard->currentState();
    // The state carries the script already escaped, while the top items below keep their quotes as
    // typed.
    QCOMPARE(state.itemScript, script());
    QCOMPARE(state.topItems.size(), 2);
    QCOMPARE(state.topItems.at(1).caption, QStringLiteral("Say \"hi\""));
    QCOMPARE(state.topItems.at(1).link, QStringLiteral("a\"b.htm"));
    QCOMPARE(state.look.txtSir, MenuLook{}.txtSir);
    QVERIFY(!state.previewMode);
}

// The items built in the window reach the files of the last page.
void MenuWizardTest::generateFromTheWindow()
{
    addMenu("Home", "index.htm", {{"News", "n.htm"}});
    addMenu("Products", "products.htm", {{"Tools", "t.htm"}, {"Parts", "q.htm"}});
    select("Parts");
    m_wizard->Command2->click();
    fillDialog(m_wizard->addMenusDialog(), QString(), QString(), {{"Bolts", "b.htm"}});
    m_wizard->addMenusDialog()->Command1->click();

    QTemporaryDir library;
    QTemporaryDir out;
    // Empty files are enough here; opening each for writing creates it under the name the
    // generator looks for.
    for (const char* name : {"menubg0", "menubg1", "menubg2", "menubg3", "menubg4", "menubg5", "menubg6",
                             "scrolldown", "scrollup", "arrowicon", "arrowicondown"}) {
        QFile picture(library.filePath(QLatin1String(name) + QStringLiteral(".gif")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
    }
    // This setting outlives the test and is put back below. No check stands in between, so a
    // failure can't leave early and keep the temporary folder set.
    vm::setLibraryImageFolder(library.path());
    // Both answers are queued before the page asks for them: the output folder first, then the
    // name of the HTML file.
    m_dialogs->expectFolder(out.path());
    m_dialogs->expectInput(QStringLiteral("site"), "Enter the name of menu HTML file.");
    m_wizard->fmMain->setCurrentIndex(3);
    m_wizard->generatePage()->browseBasicFolder();
    m_wizard->generatePage()->generate();
    vm::setLibraryImageFolder(QString());

    QFile items(out.filePath(QStringLiteral("mnu_items.js")));
    QVERIFY(items.open(QIODevice::ReadOnly));
    // The script must appear in the file unbroken and in Latin-1, CR LF included.
    QVERIFY(items.readAll().contains(m_wizard->model().PisiScript().toLatin1()));
    // The entered name "site" gets its extension from the generator.
    QFile page(out.filePath(QStringLiteral("site.htm")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // mn2 is the array of Products, the second top item, so the page refers to the same numbering
    // as the item script.
    QVERIFY(page.readAll().contains("collapseMenu('mn2')"));
    QVERIFY(m_wizard->generatePage()->reportText().contains(QStringLiteral("Menu successfully generated.")));
}

// The tests create widgets, so they need the full application object that this macro sets up.
QTEST_MAIN(MenuWizardTest)
#include "tst_menuwizard.moc"
