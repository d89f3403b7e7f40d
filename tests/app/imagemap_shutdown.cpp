// The image map window in the running main window: opening it and quitting with tags.
#include "app/frmmain.h"
#include "loadedmainwindow.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "wizards/imagemap/frmpichotspot.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using vm::MsgAnswer;
using vm::imagemap::frmPicHotspot;

// Each test gets a fresh main window from init(), with the frame and the scripted dialogs held as
// plain pointers into it, so they are valid only until cleanup() drops it. One test opens the
// image map window from the tool bar with a page and from the menu without one. The other quits
// with generated tags and an edited page, first refused and then allowed, and counts the
// questions.
class ImageMapShutdownTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensFromMenuAndButton();
    void quitAsksOnce();

private:
    std::unique_ptr<vm::test::LoadedMainWindow> m_main;
    frmMain* m_frame = nullptr;
    vm::test::ScriptedDialogs* m_dialogs = nullptr;
};

void ImageMapShutdownTest::init()
{
    m_main = std::make_unique<vm::test::LoadedMainWindow>();
    m_frame = &m_main->frame();
    m_dialogs = &m_main->dialogs();
    QVERIFY(m_frame->ActiveForm());
}

void ImageMapShutdownTest::cleanup()
{
    // The count is taken while the dialogs still exist, and compared last, because a failed
    // comparison leaves the function at once and would skip the reset.
    const int unusedAnswers = m_main->close();
    m_main.reset();
    QCOMPARE(unusedAnswers, 0);
}

void ImageMapShutdownTest::opensFromMenuAndButton()
{
    QAction* button = m_frame->toolAction(QStringLiteral("Mapa"));
    QVERIFY(button->isEnabled());
    button->trigger();
    QPointer<frmPicHotspot> window = frmPicHotspot::current();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->parentWidget(), m_frame);
    QVERIFY(window->close());
    // The closed window is deleted later, from the event loop, so the guarded pointer needs time
    // to turn null.
    QTRY_VERIFY(!window);

    m_frame->ActiveForm()->setCloseConfirmed(true);
    m_frame->mdiArea()->currentSubWindow()->close();
    QVERIFY(!m_frame->ActiveForm());
    QAction* item = m_frame->action(QStringLiteral("mnuHtm7"));
    QVERIFY(item->isEnabled());
    item->trigger();
    QVERIFY(frmPicHotspot::current() && frmPicHotspot::current()->isVisible());
}

void ImageMapShutdownTest::quitAsksOnce()
{
    DocumentWindow* doc = m_frame->ActiveForm();
    QTest::keyClicks(doc->cdm1, "edited");
    m_frame->action(QStringLiteral("mnuHtm7"))->trigger();
    QPointer<frmPicHotspot> window = frmPicHotspot::current();
    window->editor().linkAccepted({});   // generated tags, with no hot spot yet
    QVERIFY(!window->editor().session().markup.isEmpty());

    // No: nothing closes, and the document is not asked.
    m_dialogs->expectMessage(MsgAnswer::No, "You will loose generated tags. Continue?");
    QVERIFY(!m_frame->close());
    QVERIFY(m_frame->isVisible() && window->isVisible());
    QCOMPARE(m_frame->documentHost()->documentWindows().size(), 1);
    QVERIFY(!m_frame->isClosing());

    // Yes: the document is asked next, and the window is not asked again.
    m_dialogs->expectMessage(MsgAnswer::Yes, "You will loose generated tags. Continue?");
    m_dialogs->expectMessage(MsgAnswer::No, "has changed.");
    QVERIFY(m_frame->close());
    // One request from the refused quit and two from the second, the tags and the page; a repeated
    // question about the tags would make four.
    QCOMPARE(m_dialogs->requests().size(), 3);
    QVERIFY(!window || !window->isVisible());
}

QTEST_MAIN(ImageMapShutdownTest)
#include "imagemap_shutdown.moc"
