// The tag panel inside the running main window: showing, closing and its width.
#include "app/frmmain.h"
#include "app/startup.h"
#include "app/tagpanel.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/testhome.h"

#include <QAction>
#include <QComboBox>
#include <QListView>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace vm::app;

// Qt Test runs init before and cleanup after each test function, and again for each data row, so
// every row starts with a newly loaded window and a panel pointer that belongs to it.
class TagPanelInWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showingFillsTheLanguageList();
    void closeCrossHidesAndStores();
    void startsNarrowWithinLimits();
    void insertMenuShowsTabs_data();
    void insertMenuShowsTabs();
    void tabSwitchKeepsTheActiveDocument();
    void closingKeepsTheActiveDocument();
    void insertMenuFocusesTheTab_data();
    void insertMenuFocusesTheTab();
    void f6GoesRoundThePanes();
    void gripByKeys();

private:
    QString storedQvik() const
    {
        return vm::GetRegSetting(vm::reg::App, vm::reg::SectionData, vm::reg::TagPanel, QStringLiteral("<none>"))
            .toString();
    }
    // Declared before the window so that, should cleanup not reset them, the window is still
    // destroyed before its home.
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<frmMain> m_frame;
    // Not owned: it sits below the window's picBar, and is usable only from init until cleanup
    // resets the window.
    TagPanel* m_panel = nullptr;
};

void TagPanelInWindowTest::init()
{
    // The home is made first and released last, so it is in place for the window's whole life.
    m_home = std::make_unique<vm::test::TestHome>();
    m_frame = std::make_unique<frmMain>();
    loadMainWindow(*m_frame, QString());
    m_frame->show();
    m_panel = activeTagPanel();
    // A failed check here makes Qt Test skip the test function, so the tests use m_panel without
    // checking it for null.
    QVERIFY(m_panel);
    QVERIFY(m_frame->picBar->isAncestorOf(m_panel));
}

void TagPanelInWindowTest::cleanup()
{
    m_frame.reset();
    m_home.reset();
}

void TagPanelInWindowTest::showingFillsTheLanguageList()
{
    QVERIFY(!m_frame->tagPanelVisible()); // hidden by default
    // The list is still empty here because the first showing fills it. The second showing must not
    // fill it again: 6 entries stay 6, not 12.
    QCOMPARE(m_panel->TVCon->topLevelItemCount(), 0);
    m_frame->setTagPanelVisible(true);
    QCOMPARE(m_panel->TVCon->topLevelItemCount(), 6);
    m_frame->setTagPanelVisible(false);
    m_frame->setTagPanelVisible(true);
    QCOMPARE(m_panel->TVCon->topLevelItemCount(), 6);
}

void TagPanelInWindowTest::closeCrossHidesAndStores()
{
    m_frame->setTagPanelVisible(true);
    QCOMPARE(storedQvik(), QStringLiteral("True"));
    QTest::mouseClick(m_panel->imtbClose, Qt::LeftButton);
    QVERIFY(!m_frame->tagPanelVisible());
    // The tool bar button and the menu item are looked up separately, and both have to follow a
    // close that came from neither of them.
    QVERIFY(!m_frame->toolAction(QStringLiteral("BrziB"))->isChecked());
    QVERIFY(!m_frame->action(QStringLiteral("mnuView1"))->isChecked());
    QCOMPARE(storedQvik(), QStringLiteral("False"));
}

void TagPanelInWindowTest::startsNarrowWithinLimits()
{
    m_frame->setTagPanelVisible(true);
    // The width after showing may settle only once events have run, so this polls. The result of
    // setPanelWidth is compared directly, without waiting.
    QTRY_COMPARE(m_panel->panelWidth(), TagPanel::kMinimumWidth);
    // Inside the main window the pane is picBar; a panel on its own is its own pane.
    QCOMPARE(m_panel->pane(), m_frame->picBar);
    m_panel->setPanelWidth(5000);
    QCOMPARE(m_panel->panelWidth(), TagPanel::kMaximumWidth);
    // Hidden and shown again within the run, the panel keeps its width.
    m_frame->setTagPanelVisible(false);
    m_frame->setTagPanelVisible(true);
    QTRY_COMPARE(m_panel->panelWidth(), TagPanel::kMaximumWidth);
}

void TagPanelInWindowTest::insertMenuShowsTabs_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("tab");
    QTest::newRow("form objects") << "mnuInsert12" << int(TagPanel::TabForm);
    QTest::newRow("php functions") << "mnuInsert4" << int(TagPanel::TabPhp);
    QTest::newRow("tags") << "mnuInsert1" << int(TagPanel::TabTags);
}

void TagPanelInWindowTest::insertMenuShowsTabs()
{
    QFETCH(QString, item);
    QFETCH(int, tab);
    QAction* action = m_frame->action(item);
    QVERIFY(action && action->isEnabled());
    action->trigger();
    QVERIFY(m_frame->tagPanelVisible());
    QCOMPARE(m_panel->ST1->currentIndex(), tab);
    // The language list is filled whichever tab the menu item opens, while the form tree waits for
    // its own tab: 10 top-level nodes in the "form objects" row, 0 in the other two.
    QCOMPARE(m_panel->TVCon->topLevelItemCount(), 6);
    QCOMPARE(m_panel->TR1->topLevelItemCount(), tab == TagPanel::TabForm ? 10 : 0);
}

void TagPanelInWindowTest::tabSwitchKeepsTheActiveDocument()
{
    // Two documents are needed: with one, focus falling into the wrong document could not be
    // noticed.
    QVERIFY(NewDocumentWindow());
    QVERIFY(NewDocumentWindow());
    DocumentWindow* active = ActiveDocument();
    QVERIFY(active);
    m_frame->setTagPanelVisible(true);
    // hasFocus() is true only in the active window, so activation has to come before any focus
    // check.
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    m_panel->showTab(TagPanel::TabForm);
    m_panel->TR1->setFocus();
    QVERIFY(m_panel->TR1->hasFocus());
    // The page that held the focus hides; the focus must not fall into another document.
    m_panel->ST1->setCurrentIndex(TagPanel::TabTags);
    QCOMPARE(ActiveDocument(), active);
    QVERIFY(m_panel->isAncestorOf(QApplication::focusWidget()));
}

void TagPanelInWindowTest::closingKeepsTheActiveDocument()
{
    QVERIFY(NewDocumentWindow());
    QVERIFY(NewDocumentWindow());
    DocumentWindow* active = ActiveDocument();
    QVERIFY(active);
    m_frame->setTagPanelVisible(true);
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    m_panel->TVTags->setFocus();
    QVERIFY(m_panel->TVTags->hasFocus());
    // The click hides the panel while its TVTags has the focus. The focus has to land in the
    // document that was active before, not merely in some document.
    QTest::mouseClick(m_panel->imtbClose, Qt::LeftButton);
    QVERIFY(!m_frame->tagPanelVisible());
    QCOMPARE(ActiveDocument(), active);
    QVERIFY(active->isAncestorOf(QApplication::focusWidget()));
}

void TagPanelInWindowTest::insertMenuFocusesTheTab_data()
{
    // Controls are given by name because the data function runs before init, when there is no
    // panel to point into. The test maps each name to the widget of its own row's panel.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("control");
    QTest::newRow("tags") << "mnuInsert1" << "TVCon";
    QTest::newRow("head elements") << "mnuInsert2" << "Combo1";
    QTest::newRow("xml schema references") << "mnuInsert3" << "TV4";
    QTest::newRow("php functions") << "mnuInsert4" << "lstPhp1";
    QTest::newRow("form objects") << "mnuInsert12" << "TR1";
}

void TagPanelInWindowTest::insertMenuFocusesTheTab()
{
    QFETCH(QString, item);
    QFETCH(QString, control);
    const QHash<QString, QWidget*> controls{{"TVCon", m_panel->TVCon},
                                            {"Combo1", m_panel->Combo1},
                                            {"TV4", m_panel->TV4},
                                            {"lstPhp1", m_panel->lstPhp1},
                                            {"TR1", m_panel->TR1}};
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    DocumentWindow* active = ActiveDocument();
    // The starting point matters: the focus must be in the editor, so that finding it in the panel
    // afterwards is the menu item's doing.
    QVERIFY(active && active->cdm1->hasFocus());
    m_frame->action(item)->trigger();
    QCOMPARE(QApplication::focusWidget(), controls.value(control));
    QCOMPARE(ActiveDocument(), active);
    // Once a language fills the tag tree, Tags goes there.
    if (item == "mnuInsert1") {
        QTest::keyClick(m_panel->TVCon, Qt::Key_Down);
        QTest::keyClick(m_panel->TVCon, Qt::Key_Return);
        QVERIFY(m_panel->TVTags->topLevelItemCount() > 0);
        // The focus goes back to the editor first, so the second trigger has to move it again,
        // this time to the filled TVTags instead of TVCon.
        active->cdm1->setFocus();
        m_frame->action(item)->trigger();
        QCOMPARE(QApplication::focusWidget(), m_panel->TVTags);
    }
}

void TagPanelInWindowTest::f6GoesRoundThePanes()
{
    QVERIFY(NewDocumentWindow());
    DocumentWindow* active = ActiveDocument();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    // Each key goes to whatever has the focus at that moment, so every press continues from where
    // the one before it ended.
    const auto press = [](QKeyCombination key) {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    };
    // The tool bars, top down, then the panel (while shown), then the page.
    const auto inBar = [this](const char* name) {
        const auto* bar = m_frame->findChild<QToolBar*>(QLatin1String(name));
        return bar && bar->isAncestorOf(QApplication::focusWidget());
    };
    active->cdm1->setFocus();
    for (const char* bar : {"Toolbar1", "Toolbar2", "Toolbar4"}) {
        press(Qt::Key_F6);
        QVERIFY2(inBar(bar), bar);
    }
    // With the panel hidden, the fourth F6 goes from the last bar straight to the page.
    press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), active->cdm1);
    m_frame->setTagPanelVisible(true);
    press(Qt::SHIFT | Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), m_panel->TVCon);   // the current tab's chooser
    press(Qt::Key_Tab);
    // Any panel control other than TVCon will do. It is kept to tell "back to the last focus" from
    // "back to the tab's chooser" in the steps below.
    QWidget* inPanel = QApplication::focusWidget();
    QVERIFY(m_panel->isAncestorOf(inPanel) && inPanel != m_panel->TVCon);
    press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), active->cdm1);
    press(Qt::SHIFT | Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), inPanel);   // back where the focus was in the panel
    // Backwards from the panel comes the last tool bar, and forwards from there the panel again,
    // still at the remembered control.
    press(Qt::SHIFT | Qt::Key_F6);
    QVERIFY(inBar("Toolbar4"));
    press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), inPanel);
    QCOMPARE(ActiveDocument(), active);
}

void TagPanelInWindowTest::gripByKeys()
{
    m_frame->setTagPanelVisible(true);
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    QTRY_COMPARE(m_panel->panelWidth(), TagPanel::kMinimumWidth);
    // Tab reaches the grip; the arrows and Home do what a drag and a double-click do.
    m_panel->imtbClose->setFocus();
    QWidget* grip = m_panel->picMove;
    // At most five Tabs, so a grip that Tab does not reach fails the comparison below instead of
    // looping for ever.
    for (int i = 0; i < 5 && QApplication::focusWidget() != grip; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grip);
    // The steps add up from the minimum: Right gives +10, Ctrl+Right another 50 (+60), Left takes
    // 10 off (+50), and Home returns to the minimum.
    QTest::keyClick(grip, Qt::Key_Right);
    QTRY_COMPARE(m_panel->panelWidth(), TagPanel::kMinimumWidth + 10);
    QTest::keyClick(grip, Qt::Key_Right, Qt::ControlModifier);
    QTRY_COMPARE(m_panel->panelWidth(), TagPanel::kMinimumWidth + 60);
    QTest::keyClick(grip, Qt::Key_Left);
    QTRY_COMPARE(m_panel->panelWidth(), TagPanel::kMinimumWidth + 50);
    QTest::keyClick(grip, Qt::Key_Home);
    QTRY_COMPARE(m_panel->panelWidth(), TagPanel::kMinimumWidth);
}

QTEST_MAIN(TagPanelInWindowTest)
#include "tagpanel_mainwindow.moc"
