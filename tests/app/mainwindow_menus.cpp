// The main window's Insert, Format, View, Tools, Window and Help menus as the user meets them.
#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/menuskin.h"
#include "app/startup.h"
#include "app/toolbar4.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace vm::app;

// Drives the main window's menu and tool bar actions by their names and checks what follows in the
// page, the bars, the stored settings and the style sheets. init() gives each test a new settings
// home and a loaded window with one page open. Form openers and recorded macros are shared by the
// whole process, so the tests that use them set or measure them first. Where items are updated as
// their menu opens, the tests emit aboutToShow themselves and put no menu on screen.
class MenusTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowsWaitForTheirForms_data();
    void rowsWaitForTheirForms();
    void shortcutsInTheEditor_data();
    void shortcutsInTheEditor();
    void tabConversionFollowsWhitespace();
    void indentWithoutSelection();
    void windowListCaption_data();
    void windowListCaption();
    void windowListShowsVisibleDocuments();
    void tagPanelToggledTwice();
    void tagPanelButtonWithoutDocument_data();
    void tagPanelButtonWithoutDocument();
    void toolBarsToggleWithoutDocument_data();
    void toolBarsToggleWithoutDocument();
    void editorOptionsToggle_data();
    void editorOptionsToggle();
    void resetColors_data();
    void resetColors();
    void closeAllKeepsTheCancelledOne();
    void menuStyleIsStored();
    void onlyMenusCarryTheSheet();
    void playFollowsRecordedMacros();
    void documentMembersEnableMacroItems();
    void plainMenusAndBackKeepWorking();

private:
    QAction* action(const char* name) const { return m_frame->action(QLatin1String(name)); }
    // A missing value comes back as the word none in angle brackets, which keeps it apart from one
    // that is stored but empty.
    QString stored(QLatin1String section, QLatin1String name) const
    {
        return vm::GetRegSetting(vm::reg::App, section, name, QStringLiteral("<none>")).toString();
    }
    void closeAllDocuments();

    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<frmMain> m_frame;
};

void MenusTest::init()
{
    m_home = std::make_unique<vm::test::TestHome>();
    m_frame = std::make_unique<frmMain>();
    loadMainWindow(*m_frame, QString());
    QVERIFY(m_frame->ActiveForm());
}

void MenusTest::cleanup()
{
    // The window goes first, so that it has its settings home until it is destroyed.
    m_frame.reset();
    m_home.reset();
}

void MenusTest::closeAllDocuments()
{
    // Clearing the changed mark keeps the pages from asking about saving as their sub-windows
    // close. The wait at the end gives the event loop time to finish the closing.
    for (DocumentWindow* doc : m_frame->documentHost()->documentWindows())
        doc->state().Dirty = false;
    for (QMdiSubWindow* sub : m_frame->mdiArea()->subWindowList())
        sub->close();
    QTRY_VERIFY(!m_frame->ActiveForm());
}

void MenusTest::rowsWaitForTheirForms_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("target");
    QTest::newRow("Insert Image") << "mnuInsert6" << "frmHW1";
    QTest::newRow("Insert Media Flash") << "mnuMedia1" << "frmHW2";
    QTest::newRow("Insert Hyperlink") << "mnuInsert15" << "frmHW3";
    QTest::newRow("Format Font") << "mnuFormat1" << "frmTagColor";
    QTest::newRow("Format Custom bullets") << "mnuun2" << "frmBullet";
    QTest::newRow("Tools FTP") << "mnuTools1" << "frmFTP2";
    QTest::newRow("Tools HTML Tidy") << "mnuHtm4" << "fHTMLTidy";
    QTest::newRow("Tools XML Tidy") << "mnuXml2" << "CH2";
    QTest::newRow("Tools Spelling") << "mnuTools14" << "frmRtfSpell";
    QTest::newRow("Tools Options Tidy") << "mnuOpt2" << "frmOpcijeNovo";
}

void MenusTest::rowsWaitForTheirForms()
{
    QFETCH(QString, item);
    QFETCH(QString, target);
    auto& targets = FormTargets::instance();
    // An empty opener takes away a registration left by the program or an earlier test, so the
    // item starts out greyed.
    targets.setOpener(target, {});
    QAction* a = m_frame->action(item);
    QVERIFY(a);
    QVERIFY(!a->isEnabled());

    QStringList opened;
    // Registering an opener has to enable the item by itself, with no refresh call or menu opening
    // in between.
    targets.setOpener(target, [&](const QString& argument) { opened << argument; });
    QVERIFY(a->isEnabled());
    a->trigger();
    // The opener holds a reference to the local list, so it has to be removed before the function
    // returns.
    targets.setOpener(target, {});
    QCOMPARE(opened.size(), 1);
    // Of the listed items, this one has its argument checked: it must hand its form 1.
    if (item == u"mnuOpt2")
        QCOMPARE(opened.first(), QStringLiteral("1"));
}

void MenusTest::shortcutsInTheEditor_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Ctrl+B") << QKeyCombination(Qt::ControlModifier, Qt::Key_B) << "x<b>word</b>y";
    QTest::newRow("Ctrl+I") << QKeyCombination(Qt::ControlModifier, Qt::Key_I) << "x<i>word</i>y";
    // The scripted colour 255, 0, 0 is written as #FF0000 round the selected word.
    QTest::newRow("Ctrl+K") << QKeyCombination(Qt::ControlModifier, Qt::Key_K) << R"(x<font color="#FF0000">word</font>y)";
    QTest::newRow("F7 without spelling") << QKeyCombination(Qt::NoModifier, Qt::Key_F7) << "xwordy";
    QTest::newRow("Ctrl+F9 without XML Tidy") << QKeyCombination(Qt::ControlModifier, Qt::Key_F9) << "xwordy";
    QTest::newRow("Ctrl+F11 without HTML Tidy") << QKeyCombination(Qt::ControlModifier, Qt::Key_F11) << "xwordy";
}

void MenusTest::shortcutsInTheEditor()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, expected);
    // F7, Ctrl+F9 and Ctrl+F11 need these forms; with no opener their items are greyed and the
    // keys must leave the text alone.
    for (const char* target : {"frmRtfSpell", "CH2", "fHTMLTidy"})
        FormTargets::instance().setOpener(QLatin1String(target), {});
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    EditorControl* editor = m_frame->ActiveForm()->cdm1;
    editor->setFocus();
    editor->SetText(QStringLiteral("xwordy"));
    editor->SetSel({0, 1, 0, 5});
    // A greyed action ignores its shortcut, so the enabled states have to catch up with the new
    // selection before the key is sent.
    m_frame->refreshEnableStates();

    vm::test::ScriptedDialogs dialogs;
    if (key.key() == Qt::Key_K)
        dialogs.expectColor(QColor(255, 0, 0));
    QTest::keyClick(editor, key.key(), key.keyboardModifiers());
    QCOMPARE(vm::test::pageText(*editor), expected);
    QCOMPARE(dialogs.pending(), 0);
    // Only the font colour key may ask anything; a count of 0 for the others shows that no dialog
    // was opened at all.
    QCOMPARE(dialogs.requests().size(), key.key() == Qt::Key_K ? 1 : 0);
}

void MenusTest::tabConversionFollowsWhitespace()
{
    EditorControl* editor = m_frame->ActiveForm()->cdm1;
    QAction* tabs = action("mnuFormat14");
    QVERIFY(tabs);
    // Two rounds cover whitespace shown and hidden, whichever of them the editor starts with.
    for (int round = 0; round < 2; ++round) {
        editor->ExecuteCmd(EditorCmdToggleWhitespace);
        emit m_frame->menu(QStringLiteral("mnuFormatTop"))->aboutToShow();
        QCOMPARE(tabs->isEnabled(), editor->WhitespaceVisible());
    }
}

void MenusTest::indentWithoutSelection()
{
    EditorControl* editor = m_frame->ActiveForm()->cdm1;
    editor->SetText(QStringLiteral("line"));
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("Selection required."));
    action("mnuFormat10")->trigger();
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.requests().at(0).icon, vm::MsgIcon::Information);
    QCOMPARE(vm::test::pageText(*editor), QStringLiteral("line"));
}

void MenusTest::windowListCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    const QString thirtyTwo = QStringLiteral("/home/user/site/pages/index.html");
    QTest::newRow("32 stay whole") << thirtyTwo << thirtyTwo;
    // The first 32 characters are kept and the 8 after them give way to three dots.
    QTest::newRow("40 cut") << thirtyTwo + "/abcdefg" << thirtyTwo + "...";
    QTest::newRow("ampersand dropped") << "R&D.htm" << "RD.htm";
    QTest::newRow("ampersand after the cut") << thirtyTwo + "&more" << thirtyTwo + "...";
    // The text is cut before the ampersand is dropped: of 34 characters the first 32 stay, made of
    // a, the ampersand and 30 from the path, and then the ampersand goes, leaving 31 and the dots.
    QTest::newRow("ampersand before the cut") << "a&" + thirtyTwo << "a" + thirtyTwo.left(30) + "...";
}

void MenusTest::windowListCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QCOMPARE(WindowListCaption(caption), shown);
}

void MenusTest::windowListShowsVisibleDocuments()
{
    DocumentWindow* second = NewDocumentWindow();
    DocumentWindow* third = NewDocumentWindow();
    QVERIFY(second && third);
    QMdiArea* area = m_frame->mdiArea();
    // The parent of a document is its sub-window. Hiding it leaves the start-up page and the third
    // one visible, so the list has two items, numbered without a gap.
    second->parentWidget()->hide();
    m_frame->documentHost()->activate(third);

    QMenu inUse;
    buildWindowListMenu(&inUse, area);
    const QList<QAction*> items = inUse.actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QStringLiteral("&1 )  Untitled"));
    QCOMPARE(items[1]->text(), QStringLiteral("&2 )  ") + third->Caption());
    QVERIFY(!items[0]->isChecked());
    QVERIFY(items[1]->isChecked());
    items[0]->trigger();
    QCOMPARE(m_frame->ActiveForm()->Caption(), QStringLiteral("Untitled"));

    // A window closed while the menu is open: its item does nothing.
    buildWindowListMenu(&inUse, area);
    // Item 1 belongs to the third document. It is kept past the closing of that window, so
    // triggering it must not reach a window that is gone.
    QAction* stale = inUse.actions().at(1);
    third->state().Dirty = false;
    third->parentWidget()->close();
    // Three sub-windows become two, the start-up page and the hidden one, once the event loop has
    // deleted the third.
    QTRY_COMPARE(area->subWindowList().size(), 2);
    stale->trigger();
    QCOMPARE(m_frame->ActiveForm()->Caption(), QStringLiteral("Untitled"));
}

void MenusTest::tagPanelToggledTwice()
{
    const bool start = m_frame->tagPanelVisible();
    // Toggling to the opposite state and back covers both directions and ends as it began,
    // whatever the starting state.
    for (bool expected : {!start, start}) {
        action("mnuView1")->trigger();
        QCOMPARE(m_frame->tagPanelVisible(), expected);
        emit m_frame->menu(QStringLiteral("mnuViewTop"))->aboutToShow();
        QCOMPARE(action("mnuView1")->isChecked(), expected);
        QCOMPARE(m_frame->toolAction(QStringLiteral("BrziB"))->isChecked(), expected);
        QCOMPARE(stored(vm::reg::SectionData, vm::reg::TagPanel), vm::regBoolText(expected));
    }
}

void MenusTest::tagPanelButtonWithoutDocument_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("panel hidden") << false;
    QTest::newRow("panel shown") << true;
}

void MenusTest::tagPanelButtonWithoutDocument()
{
    QFETCH(bool, shown);
    m_frame->setTagPanelVisible(shown);
    closeAllDocuments();
    QAction* button = m_frame->toolAction(QStringLiteral("BrziB"));
    // Triggering a checkable button flips its mark by itself, so without a page it has to be set
    // back each time. The second click makes sure that the first left no flipped state behind.
    for (int click = 0; click < 2; ++click) {
        button->trigger();
        QCOMPARE(button->isChecked(), false);
        QCOMPARE(m_frame->tagPanelVisible(), shown);
        QCOMPARE(stored(vm::reg::SectionData, vm::reg::TagPanel), vm::regBoolText(shown));
    }
}

void MenusTest::toolBarsToggleWithoutDocument_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("value");
    QTest::newRow("Tools") << "mnutoolb1" << "Toolbar2" << "bartool";
    QTest::newRow("Format") << "mnutoolb2" << "Toolbar4" << "barformat";
}

void MenusTest::toolBarsToggleWithoutDocument()
{
    QFETCH(QString, item);
    QFETCH(QString, bar);
    QFETCH(QString, value);
    closeAllDocuments();
    auto* toolBar = m_frame->findChild<QToolBar*>(bar);
    QVERIFY(toolBar);
    // isHidden() tells whether the bar itself is switched off; isVisible() would also be false
    // while the main window isn't on screen, and this test doesn't show it.
    const bool start = !toolBar->isHidden();
    for (bool expected : {!start, start}) {
        m_frame->action(item)->trigger();
        QCOMPARE(!toolBar->isHidden(), expected);
        QCOMPARE(m_frame->action(item)->isChecked(), expected);
        QCOMPARE(vm::GetRegSetting(vm::reg::App, vm::reg::SectionData, value, QString()).toString(),
                 vm::regBoolText(expected));
    }
}

void MenusTest::editorOptionsToggle_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<EditorOption>("option");
    QTest::addColumn<QString>("value");
    QTest::newRow("Left Margin") << "mnuView6" << EditorOption::DisplayLeftMargin << "leftmargin";
    QTest::newRow("Line Numbers") << "mnuView7" << EditorOption::LineNumbering << "numbering";
}

void MenusTest::editorOptionsToggle()
{
    QFETCH(QString, item);
    QFETCH(EditorOption, option);
    QFETCH(QString, value);
    EditorControl* editor = m_frame->ActiveForm()->cdm1;
    const bool start = editor->GetOption(option) != 0;
    for (bool expected : {!start, start}) {
        m_frame->action(item)->trigger();
        QCOMPARE(editor->GetOption(option) != 0, expected);
        QCOMPARE(m_frame->action(item)->isChecked(), expected);
        QCOMPARE(vm::GetRegSetting(vm::reg::App, vm::reg::SectionData, value, QString()).toString(),
                 vm::regBoolText(expected));
    }
}

void MenusTest::resetColors_data()
{
    QTest::addColumn<vm::MsgAnswer>("answer");
    QTest::addColumn<bool>("colorsKept");
    QTest::newRow("No") << vm::MsgAnswer::No << true;
    QTest::newRow("Yes") << vm::MsgAnswer::Yes << false;
}

void MenusTest::resetColors()
{
    QFETCH(vm::MsgAnswer, answer);
    QFETCH(bool, colorsKept);
    // A stored colour is needed to tell the answers apart: No leaves 255 in place, and Yes removes
    // the value, so that stored() gives its fallback text.
    QVERIFY(vm::SaveRegSetting(vm::reg::App, vm::reg::SectionColors, QStringLiteral("c1"), QStringLiteral("255")));
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(answer, QStringLiteral("Reset window colors to default values?"));
    action("mnuWP2")->trigger();
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Window Properties"));
    QCOMPARE(stored(vm::reg::SectionColors, QLatin1String("c1")), colorsKept ? QStringLiteral("255") : QStringLiteral("<none>"));
}

void MenusTest::closeAllKeepsTheCancelledOne()
{
    DocumentWindow* second = NewDocumentWindow();
    DocumentWindow* third = NewDocumentWindow();
    second->cdm1->SetText(QStringLiteral("changed"));
    QVERIFY(second->state().Dirty);
    vm::test::ScriptedDialogs dialogs;
    // Only the second page is changed, so this is the one question asked. Cancel keeps that page
    // but doesn't stop the round: the first and third still close.
    dialogs.expectMessage(vm::MsgAnswer::Cancel, QStringLiteral("has changed"));
    action("mnuW1")->trigger();
    QCOMPARE(dialogs.pending(), 0);
    QTRY_COMPARE(m_frame->documentHost()->documentWindows().size(), 1);
    QCOMPARE(m_frame->documentHost()->documentWindows().first(), second);
    Q_UNUSED(third);
}

void MenusTest::menuStyleIsStored()
{
    QMenu* file = m_frame->menu(QStringLiteral("mnuFileTop"));
    // A menu gets its sheet as it first opens; after that the changes of style below reach it
    // without another opening.
    file->ensurePolished();
    emit file->aboutToShow();
    emit m_frame->menu(QStringLiteral("mnuWindowTop"))->aboutToShow();
    QVERIFY(action("mnuxp1")->isChecked());
    QVERIFY(!action("mnuxp2")->isChecked());
    action("mnuxp1")->trigger();
    QCOMPARE(stored(vm::reg::SectionMenus, vm::reg::XPStyle), QStringLiteral("False"));
    // The two arguments follow mnuxp1 and mnuxp2. The start is true and false; the first trigger
    // makes it false and false, mnuxp2 then turns the second on, and the last trigger brings true
    // and true.
    QCOMPARE(file->styleSheet(), menuStyleSheet(false, false));
    action("mnuxp2")->trigger();
    QCOMPARE(stored(vm::reg::SectionMenus, vm::reg::BTStyle), QStringLiteral("1"));
    action("mnuxp1")->trigger();
    QCOMPARE(stored(vm::reg::SectionMenus, vm::reg::XPStyle), QStringLiteral("True"));
    QCOMPARE(file->styleSheet(), menuStyleSheet(true, true));
    emit m_frame->menu(QStringLiteral("mnuWindowTop"))->aboutToShow();
    QVERIFY(action("mnuxp1")->isChecked());
    QVERIFY(action("mnuxp2")->isChecked());
}

void MenusTest::onlyMenusCarryTheSheet()
{
    const QString sheet = appliedMenuStyleSheet();
    QCOMPARE(sheet, menuStyleSheet(true, false));
    // The sheet is set on menus alone, because one on the application would put the other widgets
    // under style-sheet drawing too.
    QVERIFY(qApp->styleSheet().isEmpty());
    // The rest of the window draws with the program's style, outside style-sheet matching.
    for (QWidget* widget : {static_cast<QWidget*>(m_frame->findChild<QToolBar*>()), static_cast<QWidget*>(m_frame->statusBar()),
                            static_cast<QWidget*>(m_frame->ActiveForm()->cdm1)})
        QVERIFY2(!widget->style()->inherits("QStyleSheetStyle"), widget->metaObject()->className());

    // A menu made later, as a context menu is, gets the look as it first opens; one with a
    // sheet of its own keeps it, through a change of look as well.
    QMenu later(m_frame.get());
    // Polishing alone must not set the sheet; that waits for aboutToShow.
    later.ensurePolished();
    QVERIFY(later.styleSheet().isEmpty());
    emit later.aboutToShow();
    QCOMPARE(later.styleSheet(), sheet);
    const QString ownSheet = QStringLiteral("QMenu { color: #123456; }");
    QMenu own(m_frame.get());
    own.setStyleSheet(ownSheet);
    own.ensurePolished();
    emit own.aboutToShow();
    action("mnuxp2")->trigger();
    QCOMPARE(later.styleSheet(), menuStyleSheet(true, true));
    QCOMPARE(own.styleSheet(), ownSheet);
}

void MenusTest::plainMenusAndBackKeepWorking()
{
    // Plain menus, then styled again; menus that lived through the switch go away: the next
    // style change used to crash in the style-sheet cache.
    action("mnuxp1")->trigger();
    action("mnuxp1")->trigger();
    // The settings home stays, so the new window starts with the stored style: the first switch is
    // on again after two triggers, and mnuxp2 adds the second.
    m_frame.reset();
    m_frame = std::make_unique<frmMain>();
    loadMainWindow(*m_frame, QString());
    action("mnuxp2")->trigger();
    QCOMPARE(appliedMenuStyleSheet(), menuStyleSheet(true, true));
    QMenu* edit = m_frame->menu(QStringLiteral("mnuEditTop"));
    edit->ensurePolished();
    emit edit->aboutToShow();
    QCOMPARE(edit->styleSheet(), menuStyleSheet(true, true));
}

void MenusTest::playFollowsRecordedMacros()
{
    auto* bar = m_frame->findChild<FormatToolBar*>(QStringLiteral("Toolbar4"));
    QVERIFY(bar);
    // Macros are counted for the whole process, so earlier tests may have left some; the checks
    // compare with this number and don't expect zero.
    const int before = DocumentWindow::macroCount();
    QCOMPARE(bar->item(QStringLiteral("m1"))->isEnabled(), before >= 1);
    EditorControl* editor = m_frame->ActiveForm()->cdm1;
    // The first click starts recording and the second ends it.
    bar->button(QStringLiteral("Record"))->click();
    QTest::keyClicks(editor, QStringLiteral("ab"));
    bar->button(QStringLiteral("Record"))->click();
    const int after = DocumentWindow::macroCount();
    QVERIFY(after > before);
    QVERIFY(bar->button(QStringLiteral("Play"))->isEnabled());
    QVERIFY(bar->item(QStringLiteral("m%1").arg(after))->isEnabled());
    // The bar's macro items are numbered up to ten, so after the tenth there is no next one to
    // check.
    if (after < 10)
        QVERIFY(!bar->item(QStringLiteral("m%1").arg(after + 1))->isEnabled());
    // The Tools menu offers as many macro items as are recorded, like the format bar.
    m_frame->refreshEnableStates();
    QVERIFY(action("mnuTools12")->isEnabled());
    // Item n is enabled exactly when n macros or more are recorded: with three, mnuPlayM1 to
    // mnuPlayM3 are on and the other seven greyed.
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(m_frame->action(QStringLiteral("mnuPlayM%1").arg(n))->isEnabled(), n <= after);

    // With no document there is nothing to play.
    closeAllDocuments();
    QTRY_VERIFY(!bar->button(QStringLiteral("Play"))->isEnabled());
    QVERIFY(!bar->item(QStringLiteral("m1"))->isEnabled());
}

void MenusTest::documentMembersEnableMacroItems()
{
    auto* bar = m_frame->findChild<FormatToolBar*>(QStringLiteral("Toolbar4"));
    DocumentWindow* doc = m_frame->ActiveForm();
    doc->Snimaj();
    // A key typed between the two calls is recorded, so at least one macro exists whichever test
    // ran before.
    QTest::keyClicks(doc->cdm1, QStringLiteral("x"));
    doc->Snimaj();
    const int count = DocumentWindow::macroCount();
    QVERIFY(count >= 1);
    // The Play item sits at index 0, which puts macro n at index n for the loop at the end.
    const auto barItems = [&] {
        QList<QAction*> items{bar->button(QStringLiteral("Play"))->defaultAction()};
        for (int n = 1; n <= 10; ++n)
            items << bar->item(QStringLiteral("m%1").arg(n));
        return items;
    };
    const auto menuItems = [&] {
        QList<QAction*> items{action("mnuTools12")};
        for (int n = 1; n <= 10; ++n)
            items << m_frame->action(QStringLiteral("mnuPlayM%1").arg(n));
        return items;
    };
    // Other parts of the program call the members by name; each brings its own items up.
    for (const auto& [member, items] : {std::pair{&DocumentWindow::Dalimakro, barItems()},
                                        std::pair{&DocumentWindow::fTools0, menuItems()}}) {
        // Greying the items by hand first proves that the member called next enabled them, and not
        // an earlier refresh.
        for (QAction* a : items)
            a->setEnabled(false);
        (doc->*member)();
        QVERIFY(items.first()->isEnabled());
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(items.at(n)->isEnabled(), n <= count);
    }
}

QTEST_MAIN(MenusTest)
#include "mainwindow_menus.moc"
