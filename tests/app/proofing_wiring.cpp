// The proofing tools as the main window offers them.
#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "proofing/options/frmopcijenovo.h"
#include "proofing/xml/frmxmlgrana.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>

using vm::proofing::frmOpcijeNovo;
using vm::proofing::frmXmlGrana;

// Starts a main window in a temporary home for each test and triggers the proofing actions by
// name, then looks at the window that comes up. The tree view is run once for each data row, since
// the tool bar and the menu must open it with different modality. The options test checks which
// tab is in front.
class ProofingWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<vm::test::TestHome>();
        m_frame = std::make_unique<frmMain>();
        m_frame->show();
        vm::app::loadMainWindow(*m_frame, QString());
        QVERIFY(m_frame->ActiveForm());
    }

    void cleanup()
    {
        // The tree view is reached through its static instance, so it is removed explicitly and
        // the next row starts without one.
        delete frmXmlGrana::instance();
        for (DocumentWindow* doc : m_frame->documentHost()->documentWindows())
            doc->setCloseConfirmed(true);
        // The frame goes before the home, the reverse of init, so the home exists for as long as
        // the window does.
        m_frame.reset();
        m_home.reset();
    }

    void treeViewModalFromTheToolBarOnly_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("modal");
        QTest::newRow("tool bar") << "ch4" << true;
        QTest::newRow("menu") << "mnuXml3" << false;
    }
    // The document is given text first, so the action asks about saving; Cancel declines that
    // question, yet the view is still expected to open.
    void treeViewModalFromTheToolBarOnly()
    {
        QFETCH(QString, item);
        QFETCH(bool, modal);
        DocumentWindow* doc = m_frame->ActiveForm();
        doc->cdm1->SetText(QStringLiteral("<a/>"));
        vm::test::ScriptedDialogs dialogs;
        dialogs.expectMessage(vm::MsgAnswer::Cancel, QStringLiteral("Do you want to save current document before you continue?"));
        // Both rows look the action up by object name among the frame's children, so one lookup
        // serves tool bar and menu alike.
        QAction* action = m_frame->findChild<QAction*>(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        frmXmlGrana* view = frmXmlGrana::instance();
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->isModal(), modal);
        // Zero pending shows that the question really was asked, as an unused answer would still
        // be counted here.
        QCOMPARE(dialogs.pending(), 0);
    }

    void tidyOptionsOpenOnTheTidyTab()
    {
        QAction* action = m_frame->action(QStringLiteral("mnuOpt2"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        auto* dialog = m_frame->findChild<frmOpcijeNovo*>();
        QVERIFY(dialog && dialog->isVisible());
        // Compared by caption, not index, so reordering the tabs does not break the test.
        QCOMPARE(dialog->SSTab1->tabText(dialog->SSTab1->currentIndex()), QStringLiteral("Tidy"));
        delete dialog;
    }

private:
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<frmMain> m_frame;
};

QTEST_MAIN(ProofingWiringTest)
#include "proofing_wiring.moc"
