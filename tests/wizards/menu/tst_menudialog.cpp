// "Add Menus": what it refuses, how its grid is edited and the links it offers.
#include "wizards/menu/frmmenunaslov.h"

#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace vm::menu;
using vm::test::ScriptedDialogs;

namespace {

// One call of the dialog's confirm callback, kept so that a test can count the calls and read the
// arguments after the dialog has hidden itself.
struct Confirmed {
    AddMode mode;
    QString caption;
    QString link;
    QVector<MenuRow> rows;
};

// Each row becomes "caption|link", so a whole grid compares in one QCOMPARE. A row without a link
// keeps its bar, as in "Parts|", and an empty row reads "|".
QStringList rowTexts(const QVector<MenuRow>& rows)
{
    QStringList out;
    for (const MenuRow& r : rows)
        out << r.caption + QLatin1Char('|') + r.link;
    return out;
}

// Replaces both cells with new items, which the grid then owns. The row must already exist,
// because setItem does not add rows; the tests click Command3 first.
void fillRow(QTableWidget* grid, int row, const QString& caption, const QString& link = QString())
{
    grid->setItem(row, 0, new QTableWidgetItem(caption));
    grid->setItem(row, 1, new QTableWidgetItem(link));
}

}

class MenuDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void validation_data();
    void validation();
    void refusalKeepsTheInput();
    void removeRow();
    void typingAndKeys();
    void linkHistory();
    void localFileButton();

private:
    // Declared as pointers so that init and cleanup decide when each one starts and ends, instead
    // of lasting as long as the test object.
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    QWidget* m_wizard = nullptr;
    // Turns null by itself when the dialog is destroyed, whether through its parent or through
    // Cancel. cleanup and linkHistory rely on that.
    QPointer<frmMenuNaslov> m_dlg;
    QList<Confirmed> m_confirmed;
};

// Runs before each test and each data row. The home and the scripted dialogs must be in place
// before the dialog is built and used.
void MenuDialogTest::init()
{
    m_home = std::make_unique<vm::test::TestHome>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_wizard = new QWidget;
    // The same test object serves all tests, so confirmations from the previous one would
    // otherwise be counted here.
    m_confirmed.clear();
    m_dlg = new frmMenuNaslov(m_wizard, [this](AddMode mode, const QString& caption, const QString& link,
                                               const QVector<MenuRow>& rows) {
        m_confirmed.append({mode, caption, link, rows});
    });
}

// Deleting the parent must take the dialog with it, and a null m_dlg proves that it did. A dialog
// already gone after Cancel is no longer a child, so it is not deleted twice. A scripted answer
// still pending means that an expected message or file dialog never came up.
void MenuDialogTest::cleanup()
{
    delete m_wizard;
    QVERIFY(!m_dlg);
    QCOMPARE(m_dialogs->pending(), 0);
    m_dialogs.reset();
    m_home.reset();
}

// An empty message column means that the input is accepted.
void MenuDialogTest::validation_data()
{
    QTest::addColumn<AddMode>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("rowCaptions");
    QTest::addColumn<QString>("message");

    const QString none;
    QTest::newRow("top, no caption") << AddMode::TopItem << "" << QStringList{"A"} << "Menu caption required.";
    // Blanks count as a caption: the text is not trimmed before the check.
    QTest::newRow("top, caption of blanks") << AddMode::TopItem << "  " << QStringList{"A"} << none;
    QTest::newRow("top, the single row empty") << AddMode::TopItem << "T" << QStringList{""}
                                               << "SubMenu 1 caption required.";
    // Rows are numbered from 1 and the first empty one is named: of "A", "", "" the second is
    // reported, not the third.
    QTest::newRow("top, row 2 empty") << AddMode::TopItem << "T" << QStringList{"A", "", ""}
                                      << "SubMenu 2 caption required.";
    QTest::newRow("level 2 ignores the caption") << AddMode::Level2 << "" << QStringList{"A", "B"} << none;
    QTest::newRow("level 2, the single row empty") << AddMode::Level2 << "T" << QStringList{""}
                                                   << "SubMenu 1 caption required.";
    // An empty list gets the same refusal as a single empty row, so a menu level without items
    // cannot be confirmed.
    QTest::newRow("no rows at all") << AddMode::Level2 << "" << QStringList{} << "SubMenu 1 caption required.";
}

void MenuDialogTest::validation()
{
    QFETCH(AddMode, mode);
    QFETCH(QString, caption);
    QFETCH(QStringList, rowCaptions);
    QFETCH(QString, message);
    QVector<MenuRow> rows;
    // Each row gets a link, so only the captions can cause a refusal.
    for (const QString& c : rowCaptions)
        rows.append({c, QStringLiteral("l.htm")});
    // No error maps to an empty string, which lets accepted and refused inputs share one
    // comparison.
    QCOMPARE(menuInputError(mode, caption, rows).value_or(QString()), message);
}

// A refusal shows the message and leaves the input as it was; nothing reaches the wizard.
void MenuDialogTest::refusalKeepsTheInput()
{
    m_dlg->showFor(AddMode::TopItem);
    m_dlg->txtNaslov->setText("Products");
    fillRow(m_dlg->MSF1, 0, "Tools", "t.htm");
    // Appends a second row whose caption is still empty, which is what the check then refuses.
    m_dlg->Command3->click();
    // The answer has to be queued before the click, since the message is asked for and answered
    // while click() runs.
    m_dialogs->expectMessage(vm::MsgAnswer::OK, "SubMenu 2 caption required.");
    m_dlg->Command1->click();
    QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("Add Menu Error"));
    QCOMPARE(m_dialogs->requests().last().icon, vm::MsgIcon::Critical);
    QVERIFY(m_confirmed.isEmpty());
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(m_dlg->txtNaslov->text(), QStringLiteral("Products"));
    QCOMPARE(m_dlg->MSF1->rowCount(), 2);

    fillRow(m_dlg->MSF1, 1, "Parts");
    m_dlg->Command1->click();
    // One confirmation in total, so the refused attempt has added none. The second row passes
    // without a link: only captions are required.
    QCOMPARE(m_confirmed.size(), 1);
    QCOMPARE(rowTexts(m_confirmed.at(0).rows), (QStringList{"Tools|t.htm", "Parts|"}));
    QVERIFY(!m_dlg->isVisible());

    // Only a new showing resets the input.
    m_dlg->showFor(AddMode::Level2);
    QCOMPARE(m_dlg->txtNaslov->text(), QString());
    QCOMPARE(m_dlg->MSF1->rowCount(), 1);
    QVERIFY(!m_dlg->Frame1->isEnabled());
}

// "-" takes out the current row, empties the only one, and never fails without a click.
void MenuDialogTest::removeRow()
{
    m_dlg->showFor(AddMode::TopItem);
    fillRow(m_dlg->MSF1, 0, "only", "o.htm");
    m_dlg->Command4->click();
    QCOMPARE(m_dlg->MSF1->rowCount(), 1);
    QCOMPARE(rowTexts(m_dlg->rows()), QStringList{"|"});

    fillRow(m_dlg->MSF1, 0, "a");
    m_dlg->Command3->click();
    m_dlg->Command3->click();
    fillRow(m_dlg->MSF1, 1, "b");
    fillRow(m_dlg->MSF1, 2, "c");
    m_dlg->Command4->click(); // before any click: the current row, the first
    QCOMPARE(rowTexts(m_dlg->rows()), (QStringList{"b|", "c|"}));
    // The rows are now "b" and "c", so row 1 is "c". The current column is 1 here, which shows
    // that a cell in either column stands for its whole row.
    m_dlg->MSF1->setCurrentCell(1, 1);
    m_dlg->Command4->click();
    QCOMPARE(rowTexts(m_dlg->rows()), QStringList{"b|"});
    m_dlg->MSF1->setCurrentCell(-1, -1);
    // The new row must not become the current one, or the next click would remove it and leave one
    // row instead of two.
    m_dlg->Command3->click();
    m_dlg->Command4->click(); // no current row: nothing goes
    QCOMPARE(m_dlg->MSF1->rowCount(), 2);
}

// The normal cell editor: typing, Backspace, Enter and Delete; no control character gets in.
void MenuDialogTest::typingAndKeys()
{
    m_dlg->showFor(AddMode::TopItem);
    QTableWidget* grid = m_dlg->MSF1;
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_A); // opens the cell's editor
    auto* editor = grid->findChild<QLineEdit*>();
    QVERIFY(editor && editor->isVisible());
    QTest::keyClicks(editor, "b");
    QTest::keyClick(editor, Qt::Key_Backspace);
    // The editor holds "a" again after "ab" and Backspace. Ctrl+A selects it, Left drops the
    // selection with the cursor in front, and "x" then makes "xa".
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Left);
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit may reach the cell only once the event loop has run, so the comparison is retried.
    QTRY_COMPARE(rowTexts(m_dlg->rows()).value(0), QStringLiteral("xa|"));
    // Enter both ends the edit and appends a row, as typing into the grid always did.
    QTest::keyClick(grid, Qt::Key_Return);
    // Two rows were added: one by the Enter that closed the editor, one by the Enter sent to the
    // grid itself.
    QCOMPARE(rowTexts(m_dlg->rows()), (QStringList{"xa|", "New Item|", "New Item|"}));
    QCOMPARE(grid->currentRow(), 0);

    grid->setCurrentCell(1, 1);
    fillRow(grid, 1, "New Item", "x");
    // Set on the item, past the editor, so the control characters must be dropped when the cell
    // changes and not only when keys are pressed. Nothing takes their place.
    grid->item(1, 1)->setText("one\ttwo\r\nthree"); // as a paste into the cell does
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("onetwothree"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->item(1, 1)->text(), QString());
    QVERIFY(m_dlg->isVisible());
}

// Confirmed links join the list once each; the list survives OK but not Cancel.
void MenuDialogTest::linkHistory()
{
    // The same link is confirmed in two showings, and the list below must still hold it once,
    // after the fixed entries.
    for (int i = 0; i < 2; ++i) {
        m_dlg->showFor(AddMode::TopItem);
        m_dlg->txtNaslov->setText("Home");
        m_dlg->txtLink->setEditText("index.htm");
        fillRow(m_dlg->MSF1, 0, "News");
        m_dlg->Command1->click();
    }
    m_dlg->showFor(AddMode::TopItem);
    QStringList items;
    for (int i = 0; i < m_dlg->txtLink->count(); ++i)
        items << m_dlg->txtLink->itemText(i);
    QCOMPARE(items, (QStringList{"", "http://", "mailto:", "index.htm"}));
    QCOMPARE(m_confirmed.size(), 2);
    QCOMPARE(m_confirmed.at(1).link, QStringLiteral("index.htm"));
    QCOMPARE(m_dlg->txtLink->currentText(), QString());

    m_dlg->Command2->click();
    // The dialog may be destroyed only after control returns to the event loop, hence the retry.
    QTRY_VERIFY(!m_dlg);
}

// Check1 re-forms only the file chosen here; Cancel in the file dialog changes nothing.
void MenuDialogTest::localFileButton()
{
    m_dlg->showFor(AddMode::TopItem);
    m_dlg->txtLink->setEditText("typed.htm");
    // With no file chosen yet, toggling the box must leave a typed link alone.
    m_dlg->Check1->setChecked(false);
    QCOMPARE(m_dlg->txtLink->currentText(), QStringLiteral("typed.htm"));

    // An empty list of files plays Cancel.
    m_dialogs->expectOpenFile({});
    m_dlg->Command5->click();
    QCOMPARE(m_dlg->txtLink->currentText(), QStringLiteral("typed.htm"));

    m_dialogs->expectOpenFile({"/site/pages/a b.htm"});
    m_dlg->Command5->click();
    QCOMPARE(m_dialogs->requests().last().filter, QStringLiteral("All Files (*.*)|*.*"));
    // Unchecked gives a file URL, in which the blank becomes %20; checked, below, gives the plain
    // path back.
    QCOMPARE(m_dlg->txtLink->currentText(), QStringLiteral("file:///site/pages/a%20b.htm"));
    m_dlg->Check1->setChecked(true);   // no saved page to be relative to
    QCOMPARE(m_dlg->txtLink->currentText(), QStringLiteral("/site/pages/a b.htm"));
    m_dlg->Check1->setChecked(false);
    QCOMPARE(m_dlg->txtLink->currentText(), QStringLiteral("file:///site/pages/a%20b.htm"));

    // A new showing has no file chosen yet.
    m_dlg->showFor(AddMode::TopItem);
    m_dlg->Check1->setChecked(true);
    // Had the showing kept the earlier file, checking the box would have put its path back here.
    QCOMPARE(m_dlg->txtLink->currentText(), QString());
}

QTEST_MAIN(MenuDialogTest)
#include "tst_menudialog.moc"
