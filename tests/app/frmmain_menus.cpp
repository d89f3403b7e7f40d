// The File, Edit and Search menus, the tool bars and the status panels of the main window.
#include "app/frmmain.h"
#include "app/menus_fileeditsearch.h"
#include "app/startup.h"
#include "app/statusbar.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/recentfiles.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "platform/store/registrystore.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vm::app;
using vm::MsgAnswer;

class FrmMainMenusTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // First: as at start-up, the main window watches the clipboard before any editor does.
    void pasteFollowsTheClipboard();
    void fileEnableTable();
    void unbuiltTargetIsDisabled();
    void ctrlSAfterTypingSaves();
    void freedShortcutsReachTheMenu_data();
    void freedShortcutsReachTheMenu();
    void deleteKey();
    void noKeyIsBoundTwice();
    void syntaxItems_data();
    void syntaxItems();
    void markCurrentLanguage();
    void noDocumentPanels();
    void closeAsksAndCanBeCancelled();
    void rightClickShowsEditMenu();
    void recentDropDown();
    void commandLinePath_data();
    void commandLinePath();

private:
    DocumentWindow* openFile(const QString& name, const QByteArray& bytes);
    void press(QKeyCombination key);

    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<frmMain> m_frame;
    std::unique_ptr<vm::test::ScriptedDialogs> m_dialogs;
    // One folder for the whole run, unlike the members above, which init() makes anew for each
    // test and data row. Files of earlier tests are still in it.
    QTemporaryDir m_dir;
};

// The settings store and the editor globals are shared by the whole process, so both are reset
// before the window is built; otherwise what one test set would reach the next.
void FrmMainMenusTest::init()
{
    m_home = std::make_unique<vm::test::TestHome>();
    vm::RegistryStore::setInstance(nullptr);
    EditorGlobals::resetInstance();
    m_dialogs = std::make_unique<vm::test::ScriptedDialogs>();
    m_frame = std::make_unique<frmMain>();
    m_frame->show();
    loadMainWindow(*m_frame, QString());
    m_frame->activateWindow();
    // Without an active window there is no focus widget, and press() would send its keys to the
    // frame instead of the editor.
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    QVERIFY(m_frame->ActiveForm());
}

// Changed documents are marked as confirmed first, so that text left by a test raises no question
// here. The frame goes before the dialogs and the home, which it may still use while it is
// destroyed.
void FrmMainMenusTest::cleanup()
{
    for (DocumentWindow* doc : m_frame->documentHost()->documentWindows())
        doc->setCloseConfirmed(true);
    m_frame.reset();
    QCOMPARE(m_dialogs->pending(), 0);
    m_dialogs.reset();
    m_home.reset();
}

// Writes the bytes as they are, replacing a file of the same name, and opens it as a user would.
// The result is the window then in front, or null when the file cannot be written or the opening
// fails.
DocumentWindow* FrmMainMenusTest::openFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    f.write(bytes);
    f.close();
    return OpenDocumentFromUser(path, true) ? m_frame->ActiveForm() : nullptr;
}

// QTest offers a key press to the shortcuts first and hands it to the widget if none takes it. So
// one call can end in a menu item or in the editor, as with a real key.
void FrmMainMenusTest::press(QKeyCombination key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_frame.get();
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

namespace {
// The File menu's items and whether each is on with no document, with a clean one, and with a
// changed one holding a selection.
struct FileItemStates {
    const char* item;
    bool noDocument;
    bool clean;
    bool dirtyWithSelection;
};
// The last state has both a change and a selection, so the table cannot tell which of the two
// turns an item on: mnuFile_Save and mnuFile_Snippet have the same row, off, off, on.
constexpr FileItemStates kFileItems[] = {
    {"mnuFile_Open", true, true, true},      {"mnuFile_Close", false, true, true},  {"mnuFile_Reopen", false, false, false},
    {"mnuFile_Save", false, false, true},    {"mnuFile_SaveAs", false, true, true}, {"mnuFile_Revert", false, false, true},
    {"mnuFile_Snippet", false, false, true}, {"mnuFile_Template", false, true, true}, {"mnuSend0", false, true, true},
    {"mnuExit", true, true, true},
};

// The items not as expected in the window's present state. Each state is made once and every
// item read in it: a main window per item and state would only repeat the same set-up.
QStringList wrongFileItems(frmMain& frame, bool FileItemStates::*expected)
{
    // Sent by hand, this brings the enable states up to date as opening the menu would, without a
    // popup that would wait for input.
    emit frame.menu("mnuFileTop")->aboutToShow();
    QStringList wrong;
    for (const FileItemStates& row : kFileItems) {
        const QAction* a = frame.action(row.item);
        if (!a)
            wrong << QStringLiteral("%1 missing").arg(row.item);
        else if (a->isEnabled() != row.*expected)
            wrong << QStringLiteral("%1 %2").arg(row.item, a->isEnabled() ? "on" : "off");
    }
    // The callers compare the joined list with an empty string, so one failure names all the wrong
    // items at once, such as "mnuFile_Save on".
    return wrong;
}
}

void FrmMainMenusTest::fileEnableTable()
{
    // The three states are built on each other: the start document is closed, then a clean file is
    // opened, then that file is changed. The order of the steps cannot be swapped.
    DocumentWindow* doc = m_frame->ActiveForm();
    doc->setCloseConfirmed(true);
    m_frame->mdiArea()->currentSubWindow()->close();
    QVERIFY(!m_frame->ActiveForm());
    QCOMPARE(wrongFileItems(*m_frame, &FileItemStates::noDocument).join(", "), QString());

    QVERIFY(openFile("page.html", "<p>text</p>\n"));
    QCOMPARE(wrongFileItems(*m_frame, &FileItemStates::clean).join(", "), QString());

    EditorControl* editor = m_frame->ActiveForm()->cdm1;
    editor->SetCaretPos(0, 0);
    QTest::keyClicks(editor, "x");
    // The end column is not included: the line now starts "x<p>", and columns 0 to 2 select "x<".
    editor->SetSel({0, 0, 0, 2});
    QCOMPARE(wrongFileItems(*m_frame, &FileItemStates::dirtyWithSelection).join(", "), QString());
}

void FrmMainMenusTest::pasteFollowsTheClipboard()
{
    QAction* paste = m_frame->action("mnuEdit6");
    QVERIFY(paste);
    // The refresh a clipboard change brings is posted (only that is run here); a refresh
    // between the changes (a key, a click) must not leave a stale answer behind.
    QGuiApplication::clipboard()->clear();
    // Queued slot calls travel as MetaCall events. Naming that type runs them for all receivers
    // and leaves other posted events waiting, so no other refresh can hide a missing one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QVERIFY(!paste->isEnabled());
    m_frame->refreshEnableStates();
    QGuiApplication::clipboard()->setText(QStringLiteral("<br>"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QVERIFY(paste->isEnabled());
    m_frame->refreshEnableStates();
    QGuiApplication::clipboard()->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QVERIFY(!paste->isEnabled());
}

void FrmMainMenusTest::unbuiltTargetIsDisabled()
{
    // The rule says Always, yet the item has to stay off, because its target has no handler.
    // Setting the handler below must turn on the existing action without any menu being opened.
    static const MenuRow rows[] = {{"testRow", "Test &Row", "", "test:notYet", EnableRule::Always}};
    m_frame->addMenuRows("mnuToolsTop", rows);
    QAction* a = m_frame->action("testRow");
    QVERIFY(a && !a->isEnabled());
    bool ran = false;
    m_frame->setHandler("test:notYet", [&ran] { ran = true; });
    QVERIFY(a->isEnabled());
    a->trigger();
    QVERIFY(ran);
}

void FrmMainMenusTest::ctrlSAfterTypingSaves()
{
    DocumentWindow* doc = openFile("keys.html", "<b>\n");
    QVERIFY(doc);
    doc->cdm1->setFocus();
    doc->cdm1->SetCaretPos(0, 0);
    QTest::keyClicks(doc->cdm1, "k");
    QVERIFY(doc->state().Dirty);
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_S));
    QVERIFY(!doc->state().Dirty);
    // The caption of an opened file is its full path. Reading it back checks the disk itself, as a
    // cleared Dirty flag alone would not show that the typed "k" was written.
    QFile f(doc->Caption());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("k<b>\n"));
}

void FrmMainMenusTest::freedShortcutsReachTheMenu_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("item");
    QTest::newRow("Ctrl+Z") << QKeyCombination(Qt::ControlModifier, Qt::Key_Z) << "mnuEdit1";
    QTest::newRow("Ctrl+Y") << QKeyCombination(Qt::ControlModifier, Qt::Key_Y) << "mnuEdit2";
    QTest::newRow("Ctrl+X") << QKeyCombination(Qt::ControlModifier, Qt::Key_X) << "mnuEdit4";
    QTest::newRow("Ctrl+C") << QKeyCombination(Qt::ControlModifier, Qt::Key_C) << "mnuEdit5";
    QTest::newRow("Ctrl+V") << QKeyCombination(Qt::ControlModifier, Qt::Key_V) << "mnuEdit6";
    // Shortcuts that the editor and the MDI window also know stay the menu's.
    QTest::newRow("Ctrl+W") << QKeyCombination(Qt::ControlModifier, Qt::Key_W) << "mnuFile_Close";
}

void FrmMainMenusTest::freedShortcutsReachTheMenu()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, item);
    // A command the editor still had a key for could take that key before the menu saw it.
    for (int command : EditorGlobals::UnboundEditorCommands)
        QCOMPARE(EditorGlobals::instance().GetCommandHotKeyCount(command), 0);
    DocumentWindow* doc = m_frame->ActiveForm();
    doc->cdm1->setFocus();
    QTest::keyClicks(doc->cdm1, "abc");
    // The steps make each item usable: typing gives something to undo, Copy() puts "ab" on the
    // clipboard for paste, and the last selection, "b", serves cut and copy.
    doc->cdm1->SetSel({0, 0, 0, 2});
    doc->cdm1->Copy();
    doc->cdm1->SetSel({0, 1, 0, 2});
    // Redo has something to do only after an undo.
    if (item == "mnuEdit2")
        doc->cdm1->Undo();
    // The typed text makes closing ask. Cancel keeps the window, and the trigger is counted all
    // the same.
    if (item == "mnuFile_Close")
        m_dialogs->expectMessage(vm::MsgAnswer::Cancel, "has changed");
    QAction* a = m_frame->action(item);
    QSignalSpy spy(a, &QAction::triggered);
    press(key);
    QCOMPARE(spy.count(), 1);
}

void FrmMainMenusTest::noKeyIsBoundTwice()
{
    // An ambiguous key does nothing at all: no two items of the main window share one, and
    // a document window's own menu (which acts only inside it) takes none of theirs.
    QHash<QKeySequence, QString> mainKeys;
    // Walks up the parents, since an action may sit several levels below the sub-window that owns
    // it.
    auto inDocumentWindow = [](const QObject* o) {
        for (; o; o = o->parent())
            if (qobject_cast<const QMdiSubWindow*>(o))
                return true;
        return false;
    };
    for (QAction* a : m_frame->findChildren<QAction*>()) {
        if (inDocumentWindow(a))
            continue;
        for (const QKeySequence& key : a->shortcuts()) {
            const QString owner = mainKeys.value(key);
            // value() gives an empty string for a key not met before, so its first holder passes;
            // a later one passes only under the same object name.
            QVERIFY2(owner.isEmpty() || owner == a->objectName(),
                     qPrintable(key.toString() + ": " + owner + " and " + a->objectName()));
            mainKeys.insert(key, a->objectName());
        }
    }
    // Guards the loop below: had the scan found no keys, no clash could show there. Ctrl+W is the
    // one most at risk, as the sub-windows know it too.
    QVERIFY(mainKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
    for (QMdiSubWindow* sub : m_frame->mdiArea()->subWindowList()) {
        for (QAction* a : sub->systemMenu()->actions()) {
            for (const QKeySequence& key : a->shortcuts())
                QVERIFY2(!mainKeys.contains(key), qPrintable(key.toString() + ": " + mainKeys.value(key) + " and " + a->text()));
        }
    }
}

void FrmMainMenusTest::deleteKey()
{
    DocumentWindow* doc = m_frame->ActiveForm();
    doc->cdm1->setFocus();
    QTest::keyClicks(doc->cdm1, "abcd");
    doc->cdm1->SetCaretPos(0, 0);
    press(QKeyCombination(Qt::NoModifier, Qt::Key_Delete));
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("bcd"));
    // With "bcd" left, columns 0 to 2 cover "bc", so Delete has to remove the whole selection and
    // leave "d", not just one character.
    doc->cdm1->SetSel({0, 0, 0, 2});
    press(QKeyCombination(Qt::NoModifier, Qt::Key_Delete));
    QCOMPARE(vm::test::pageText(*doc->cdm1), QString("d"));
}

void FrmMainMenusTest::syntaxItems_data()
{
    QTest::addColumn<int>("index");
    int i = 0;
    // The row number is also the position in the menu, so the table and the menu must keep the
    // same order.
    for (const SyntaxRow& row : syntaxRows())
        QTest::newRow(row.caption) << i++;
}

void FrmMainMenusTest::syntaxItems()
{
    QFETCH(int, index);
    QMenu* syntax = m_frame->syntaxMenu();
    QCOMPARE(syntax->actions().size(), 19);
    syntax->actions().at(index)->trigger();
    // Adding up the checked states catches an old tick that stayed on beside the new one, which
    // looking at the chosen item alone would miss.
    int ticks = 0;
    for (QAction* a : syntax->actions())
        ticks += a->isChecked();
    QCOMPARE(ticks, 1);
    QVERIFY(syntax->actions().at(index)->isChecked());
    const QString caption = syntaxRows()[index].caption;
    // The first row stands for no language and reads "None" as it is; the others show their
    // caption in capitals.
    QCOMPARE(m_frame->SB1->text(4), index == 0 ? QString("Syntax: None") : "Syntax: " + caption.toUpper());
    // The language read back from the editor names the same item when the Edit menu opens.
    syntax->actions().at(0)->setChecked(true);
    emit m_frame->menu("mnuEditTop")->aboutToShow();
    QVERIFY(syntax->actions().at(index)->isChecked());
}

void FrmMainMenusTest::markCurrentLanguage()
{
    QVERIFY(openFile("code.php", "<?php ?>\n"));
    emit m_frame->menu("mnuEditTop")->aboutToShow();
    QVERIFY(m_frame->action("mnuLang14")->isChecked());
    QCOMPARE(m_frame->SB1->text(4), QString("Syntax: PHP"));
    // Opened after the PHP file, so the tick has to move away from mnuLang14 when the extension is
    // not known.
    QVERIFY(openFile("plain.unknown", "x\n"));
    emit m_frame->menu("mnuEditTop")->aboutToShow();
    QVERIFY(m_frame->action("mnuLang0")->isChecked());
}

void FrmMainMenusTest::noDocumentPanels()
{
    m_frame->ActiveForm()->setCloseConfirmed(true);
    m_frame->mdiArea()->currentSubWindow()->close();
    const QStringList texts{"Line", "Col", "Size", "Syntax"};
    // Panels count from 1 and the list from 0: panel 4 takes texts.at(3), "Syntax".
    for (int panel = 1; panel <= 4; ++panel) {
        QCOMPARE(m_frame->SB1->text(panel), texts.at(panel - 1));
        QVERIFY(!m_frame->SB1->isEnabled(panel));
    }
    QCOMPARE(m_frame->SB1->label(4)->toolTip(), QString("Click to change language"));
}

void FrmMainMenusTest::closeAsksAndCanBeCancelled()
{
    DocumentWindow* doc = openFile("close.html", "<i>\n");
    QTest::keyClicks(doc->cdm1, "z");
    DocumentWindow* untitled = NewDocumentWindow();
    QTest::keyClicks(untitled->cdm1, "new");
    // The first window asked answers No; the second cancels: nothing closes.
    m_dialogs->expectMessage(MsgAnswer::No, "has changed.");
    m_dialogs->expectMessage(MsgAnswer::Cancel, "has changed.");
    QVERIFY(!m_frame->close());
    // Both are still there, so the No for the first window did not close it before the second was
    // asked. The count is two, not three: the untouched start document gave way to close.html.
    QCOMPARE(m_frame->mdiArea()->subWindowList().size(), 2);
    QVERIFY(!m_frame->isClosing());

    // Answers of the cancelled attempt are not kept: both windows ask again, the one that already
    // had its No included.
    m_dialogs->expectMessage(MsgAnswer::No, "has changed.");
    m_dialogs->expectMessage(MsgAnswer::No, "has changed.");
    QVERIFY(m_frame->close());
    QCOMPARE(m_frame->mdiArea()->subWindowList().size(), 0);
}

void FrmMainMenusTest::rightClickShowsEditMenu()
{
    DocumentWindow* doc = m_frame->ActiveForm();
    QMenu* edit = m_frame->menu("mnuEditTop");
    bool completionOpen = true;
    // While this reports an open completion list, the right click must leave the Edit menu closed.
    // The flag is captured by reference, so changing it below is enough for the second click.
    m_frame->documentHost()->completionListOpen = [&](DocumentWindow*) { return completionOpen; };
    QTest::mouseClick(doc->cdm1->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QVERIFY(!edit->isVisible());
    completionOpen = false;
    QTest::mouseClick(doc->cdm1->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QTRY_VERIFY(edit->isVisible());
    // An open popup holds mouse and keyboard, so it is closed before cleanup() takes the window
    // down.
    edit->hide();
}

void FrmMainMenusTest::recentDropDown()
{
    QToolButton* open = m_frame->openButton();
    // The button gets its menu with the first recent file, so before that there must be none at
    // all, not an empty one.
    QVERIFY(!open->menu());
    QVERIFY(openFile("recent.html", "<u>\n"));
    QVERIFY(open->menu());
    QCOMPARE(open->menu()->actions().size(), 1);
    const QString path = m_frame->ActiveForm()->Caption();
    QCOMPARE(open->menu()->actions().first()->text(), path);
    // Choosing an open file brings its window to the front: no second window.
    NewDocumentWindow();
    // Counted after the new window has come to the front, so the trigger has to switch windows and
    // may not add one.
    const int windows = int(m_frame->mdiArea()->subWindowList().size());
    open->menu()->actions().first()->trigger();
    QCOMPARE(m_frame->mdiArea()->subWindowList().size(), windows);
    QCOMPARE(m_frame->ActiveForm()->Caption(), path);
}

void FrmMainMenusTest::commandLinePath_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("relative") << QStringList{"a.html"} << "/work/dir/a.html";
    // Separate arguments are taken as pieces of one path and joined with a blank, then set against
    // the working folder: "my" and "page.html" give a single file.
    QTest::newRow("blanks joined") << QStringList{"my", "page.html"} << "/work/dir/my page.html";
    // The quotes are dropped, and a path that is already absolute does not get the working folder
    // in front.
    QTest::newRow("quoted") << QStringList{"\"/tmp/x y.html\""} << "/tmp/x y.html";
    // A leading dash does not make an option of it; it stays part of the file name.
    QTest::newRow("leading dash") << QStringList{"-x.html"} << "/work/dir/-x.html";
}

void FrmMainMenusTest::commandLinePath()
{
    QFETCH(QStringList, arguments);
    // The full qualification is needed: inside the class the plain name means this test slot,
    // which hides the function under test.
    QTEST(vm::app::commandLinePath(arguments, "/work/dir"), "path");
}

QTEST_MAIN(FrmMainMenusTest)
#include "frmmain_menus.moc"
