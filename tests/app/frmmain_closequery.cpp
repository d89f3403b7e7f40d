// Tool windows asked at shut-down, before the documents.
#include "app/frmmain.h"
#include "loadedmainwindow.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTest>

using vm::MsgAnswer;

namespace {
// A tool window that would ask again from its own close.
class ToolWindow : public QWidget {
public:
    // Qt::Tool gives it a window of its own while the frame, as its parent, still deletes it, so
    // the tests create these with new and leave them.
    explicit ToolWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {}
    int ownCloseQuestions = 0;

protected:
    // Ignoring the event keeps the window open on a plain close(). If the frame shut an agreed
    // tool that way, the tool would stay visible and the count would rise; answers() checks for
    // both.
    void closeEvent(QCloseEvent* event) override
    {
        ++ownCloseQuestions;
        event->ignore();
    }
};
}

class FrmMainCloseQueryTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void hiddenOrDestroyedOwnersAreNotAsked();

private:
    std::unique_ptr<vm::test::LoadedMainWindow> m_main;
    frmMain* m_frame = nullptr;
    vm::test::ScriptedDialogs* m_dialogs = nullptr;
};

void FrmMainCloseQueryTest::init()
{
    m_main = std::make_unique<vm::test::LoadedMainWindow>();
    m_frame = &m_main->frame();
    m_dialogs = &m_main->dialogs();
    QVERIFY(m_frame->ActiveForm());
}

void FrmMainCloseQueryTest::cleanup()
{
    // The count is kept and compared after reset(): a failing QCOMPARE returns at once and would
    // otherwise leave this window alive.
    const int unusedAnswers = m_main->close();
    m_main.reset();
    QCOMPARE(unusedAnswers, 0);
}

void FrmMainCloseQueryTest::answers_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("documentAnswer");   // empty: the document is not asked
    QTest::addColumn<QString>("expectedAsks");
    QTest::addColumn<bool>("closed");
    // Both tools agree, which gives "12"; then the changed document asks, and No lets it go
    // without saving, so the frame closes.
    QTest::newRow("all yes") << true << true << "No" << "12" << true;
    QTest::newRow("first no stops before the second and the documents") << false << true << "" << "1" << false;
    QTest::newRow("second no") << true << false << "" << "12" << false;
    QTest::newRow("document cancels after the tools agreed") << true << true << "Cancel" << "12" << false;
}

void FrmMainCloseQueryTest::answers()
{
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(QString, documentAnswer);
    QFETCH(QString, expectedAsks);
    QFETCH(bool, closed);

    QString asks;
    auto* one = new ToolWindow(m_frame);
    auto* two = new ToolWindow(m_frame);
    one->show();
    two->show();
    // A false answer refuses the whole close. Each query adds its own digit, so the string shows
    // order as well as number: "12" is the first, then the second, once each.
    m_frame->addCloseQuery(one, [&] { asks += '1'; return first; });
    m_frame->addCloseQuery(two, [&] { asks += '2'; return second; });
    DocumentWindow* doc = m_frame->ActiveForm();
    // The document is changed in each row, so a row with an empty documentAnswer shows that the
    // tool's refusal came before the document's question.
    QTest::keyClicks(doc->cdm1, "x");
    if (!documentAnswer.isEmpty())
        m_dialogs->expectMessage(documentAnswer == "No" ? MsgAnswer::No : MsgAnswer::Cancel, "has changed.");

    QCOMPARE(m_frame->close(), closed);
    QCOMPARE(asks, expectedAsks);
    QCOMPARE(m_frame->isClosing(), closed);
    QCOMPARE(m_frame->mdiArea()->subWindowList().size(), closed ? 0 : 1);
    QCOMPARE(one->isVisible(), !closed);
    QCOMPARE(two->isVisible(), !closed);
    // The tools that agreed are not asked a second time by their own close.
    QCOMPARE(one->ownCloseQuestions + two->ownCloseQuestions, 0);
}

void FrmMainCloseQueryTest::hiddenOrDestroyedOwnersAreNotAsked()
{
    int asked = 0;
    auto* hidden = new ToolWindow(m_frame);
    auto* gone = new QObject;
    // Both queries would answer false, so a single call would make close() fail. One owner is not
    // shown at all, the other is deleted while its query is still registered.
    m_frame->addCloseQuery(hidden, [&] { ++asked; return false; });
    m_frame->addCloseQuery(gone, [&] { ++asked; return false; });
    delete gone;
    QVERIFY(m_frame->close());
    QCOMPARE(asked, 0);
}

QTEST_MAIN(FrmMainCloseQueryTest)
#include "frmmain_closequery.moc"
