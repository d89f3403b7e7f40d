// Tools Spelling and the HTML tool bar's spelling button open the document's spelling window.
#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "proofing/spelling/boxtext.h"
#include "proofing/spelling/frmrtfspell.h"
#include "support/testhome.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>

using vm::proofing::frmRtfSpell;

class SpellingWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The home comes first, so that the main window is built and loaded with it in place.
        m_home = std::make_unique<vm::test::TestHome>();
        m_frame = std::make_unique<frmMain>();
        m_frame->show();
        vm::app::loadMainWindow(*m_frame, QString());
        // The tests use the active document without checking it, so loading must have left one
        // open.
        QVERIFY(m_frame->ActiveForm());
    }

    void cleanup()
    {
        // The spelling window goes before the main window and its documents; deleting a null
        // pointer would do nothing.
        delete frmRtfSpell::instance();
        // Marks each document's close as confirmed before the main window is destroyed, the edited
        // one included.
        for (DocumentWindow* doc : m_frame->documentHost()->documentWindows())
            doc->setCloseConfirmed(true);
        m_frame.reset();
        m_home.reset();
    }

    void opensOnTheDocument_data()
    {
        QTest::addColumn<bool>("toolBar");
        QTest::newRow("Tools menu") << false;
        QTest::newRow("tool bar") << true;
    }
    void opensOnTheDocument()
    {
        QFETCH(bool, toolBar);
        m_frame->ActiveForm()->cdm1->SetText(QStringLiteral("some speling"));
        // Both rows share the checks below; only the action that is triggered differs.
        QAction* action = toolBar ? m_frame->toolAction(QStringLiteral("Spell")) : m_frame->action(QStringLiteral("mnuTools14"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        frmRtfSpell* window = frmRtfSpell::instance();
        QVERIFY(window && window->isVisible());
        // Matching text shows that the window took up this document, not merely that it opened.
        QCOMPARE(vm::proofing::boxText(window->rtf1), QStringLiteral("some speling"));
    }

private:
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<frmMain> m_frame;
};

QTEST_MAIN(SpellingWiringTest)
#include "spelling_wiring.moc"
