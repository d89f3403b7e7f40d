// Tool windows asked at shut-down, before the documents.
#include "app/frmmain.h"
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
    explicit ToolWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {}
    int ownCloseQuestions = 0;

protected:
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
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<vm::test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<frmMain> m_frame;
};

void FrmMainCloseQueryTest::init()
{
    m_home = std::make_unique<vm::test::TestHome>();
    m_dialogs = std::make_unique<vm::test::ScriptedDialogs>();
    m_frame = std::make_unique<frmMain>();
    m_frame->show();
    vm::app::loadMainWindow(*m_frame, QString());
    QVERIFY(m_frame->ActiveForm());
}

void FrmMainCloseQueryTest::cleanup()
{
    for (DocumentWindow* doc : m_frame->documentHost()->documentWindows())
        doc->setCloseConfirmed(true);
    m_frame.reset();
    QCOMPARE(m_dialogs->pending(), 0);
    m_dialogs.reset();
    m_home.reset();
}

void FrmMainCloseQueryTest::answers_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("documentAnswer");   // empty: the document is not asked
    QTest::addColumn<QString>("expectedAsks");
    QTest::addColumn<bool>("closed");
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
    auto* one = new ToolWindow(m_frame.get());
    auto* two = new ToolWindow(m_frame.get());
    one->show();
    two->show();
    m_frame->addCloseQuery(one, [&] { asks += '1'; return first; });
    m_frame->addCloseQuery(two, [&] { asks += '2'; return second; });
    DocumentWindow* doc = m_frame->ActiveForm();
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
    auto* hidden = new ToolWindow(m_frame.get());
    auto* gone = new QObject;
    m_frame->addCloseQuery(hidden, [&] { ++asked; return false; });
    m_frame->addCloseQuery(gone, [&] { ++asked; return false; });
    delete gone;
    QVERIFY(m_frame->close());
    QCOMPARE(asked, 0);
}

QTEST_MAIN(FrmMainCloseQueryTest)
#include "frmmain_closequery.moc"
