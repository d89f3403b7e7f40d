// The menu wizard in the running main window: opening it from both places and quitting.
#include "app/frmmain.h"
#include "loadedmainwindow.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "wizards/menu/frmmenunaslov.h"
#include "wizards/menu/frmmenuwizard.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using vm::MsgAnswer;
using vm::menu::frmMenuWizard;

// Drives the menu wizard through a loaded main window that init builds afresh for each test and
// cleanup closes and destroys. One test opens the wizard from the menu with no document left, then
// triggers the tool bar action and expects the same window. The other builds a small menu beside
// an edited document and quits twice, first refused and then accepted, with the replies queued in
// the scripted dialogs beforehand.
class MenuWizardWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithoutDocument();
    void quitAsksOnce();

private:
    // Owns the frame and the dialogs that the two raw pointers below refer to, so those are valid
    // only from init until cleanup resets this.
    std::unique_ptr<vm::test::LoadedMainWindow> m_main;
    frmMain* m_frame = nullptr;
    vm::test::ScriptedDialogs* m_dialogs = nullptr;
};

void MenuWizardWiringTest::init()
{
    m_main = std::make_unique<vm::test::LoadedMainWindow>();
    m_frame = &m_main->frame();
    m_dialogs = &m_main->dialogs();
    QVERIFY(m_frame->ActiveForm());
}

void MenuWizardWiringTest::cleanup()
{
    // The count is kept and compared last: a failing QCOMPARE returns at once, which would skip
    // the reset and leave the window alive into the next test.
    const int unusedAnswers = m_main->close();
    m_main.reset();
    QCOMPARE(unusedAnswers, 0);
}

void MenuWizardWiringTest::opensWithoutDocument()
{
    // No answer is scripted in this test, so the document is marked as confirmed before it is
    // closed.
    m_frame->ActiveForm()->setCloseConfirmed(true);
    m_frame->mdiArea()->currentSubWindow()->close();
    QVERIFY(!m_frame->ActiveForm());

    QAction* item = m_frame->action(QStringLiteral("mnuToolsmnuWiz2"));
    QAction* button = m_frame->toolAction(QStringLiteral("w4"));
    QVERIFY(item && item->isEnabled());
    QVERIFY(button && button->isEnabled());
    item->trigger();
    QPointer<frmMenuWizard> window = frmMenuWizard::current();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->parentWidget(), m_frame);
    QVERIFY(window->windowFlags().testFlag(Qt::Tool));
    button->trigger();
    QCOMPARE(frmMenuWizard::current(), window.data());
    // Counting the frame's children catches a second wizard that current() alone would not reveal.
    QCOMPARE(m_frame->findChildren<frmMenuWizard*>().size(), 1);
}

void MenuWizardWiringTest::quitAsksOnce()
{
    // The typing leaves the document changed, which is what brings up its own question in the
    // second close below.
    QTest::keyClicks(m_frame->ActiveForm()->cdm1, "edited");
    m_frame->action(QStringLiteral("mnuToolsmnuWiz2"))->trigger();
    QPointer<frmMenuWizard> window = frmMenuWizard::current();
    window->Command1->click();
    QPointer<vm::menu::frmMenuNaslov> dlg = window->addMenusDialog();
    dlg->txtNaslov->setText(QStringLiteral("Home"));
    dlg->MSF1->setItem(0, 0, new QTableWidgetItem(QStringLiteral("News")));
    dlg->Command1->click();
    QCOMPARE(window->model().NodeCount(), 2);

    // No: nothing closes, and the document is not asked.
    m_dialogs->expectMessage(MsgAnswer::No, "Exit Menu Wizard?");
    QVERIFY(!m_frame->close());
    QVERIFY(m_frame->isVisible() && window && window->isVisible());
    QCOMPARE(window->model().NodeCount(), 2);
    QCOMPARE(m_frame->documentHost()->documentWindows().size(), 1);

    // Yes: the document is asked next, and the wizard is not asked again.
    m_dialogs->expectMessage(MsgAnswer::Yes, "Exit Menu Wizard?");
    // No means different things here: to the wizard's question it stops the close, to the
    // document's it lets the close go on.
    m_dialogs->expectMessage(MsgAnswer::No, "has changed.");
    QVERIFY(m_frame->close());
    // One request from the refused close and two from the accepted one; a wizard that asked again
    // would make it four.
    QCOMPARE(m_dialogs->requests().size(), 3);
    QVERIFY(!window || !window->isVisible());
}

QTEST_MAIN(MenuWizardWiringTest)
#include "menuwizard_wiring.moc"
