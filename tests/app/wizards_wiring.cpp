// The wizards as the main window offers them.
#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "wizards/csswizard/frmcss2.h"
#include "wizards/csswizard/frmcssperc.h"
#include "wizards/csswizard/valuespinner.h"
#include "wizards/newdocument/frmother.h"
#include "wizards/scriptlibrary/frmjavascadd.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// Each test starts from a shown main window with no document open and reaches the wizards through
// menu actions, tool buttons or openFormTarget().
class WizardsWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<vm::test::TestHome>();
        m_dialogs = std::make_unique<vm::test::ScriptedDialogs>();
        m_frame = std::make_unique<frmMain>();
        m_frame->show();
        // A document is open after this even with an empty string, as the use of ActiveForm()
        // below relies on. It is closed again so that each test chooses its own document.
        vm::app::loadMainWindow(*m_frame, QString());
        // No document open.
        m_frame->ActiveForm()->setCloseConfirmed(true);
        m_frame->mdiArea()->currentSubWindow()->close();
        QVERIFY(!m_frame->ActiveForm());
    }

    // The frame goes first, while the scripted dialogs still exist, so a question asked during its
    // teardown still meets the script. Then no scripted answer may be left over.
    void cleanup()
    {
        for (DocumentWindow* doc : m_frame->documentHost()->documentWindows())
            doc->setCloseConfirmed(true);
        m_frame.reset();
        QCOMPARE(m_dialogs->pending(), 0);
        m_dialogs.reset();
        m_home.reset();
    }

    void rowsAndButtonsShowTheirForms()
    {
        // A wizard's menu row and tool button must lead to the same form. The form's name serves
        // both the lookup and the failure text.
        const struct {
            QAction* action;
            const char* form;
        } rows[] = {{m_frame->action(QStringLiteral("mnuFile_New")), "frmOther"},
                    {m_frame->toolAction(QStringLiteral("New")), "frmOther"},
                    {m_frame->action(QStringLiteral("mnuWiz1")), "frmCSS2"},
                    {m_frame->toolAction(QStringLiteral("w3")), "frmCSS2"},
                    {m_frame->action(QStringLiteral("mnuSc6")), "frmJavaSCadd"}};
        for (const auto& row : rows) {
            QVERIFY2(row.action && row.action->isEnabled(), row.form);
            row.action->trigger();
            auto* form = m_frame->findChild<QWidget*>(QString::fromLatin1(row.form));
            QVERIFY2(form && form->isVisible(), row.form);
            QVERIFY(form->close());
            // The closed form may go away only once events run, so the lookup is repeated.
            // frmOther and frmCSS2 come twice in the rows, and a leftover form could be taken for
            // the next one.
            QTRY_VERIFY(!m_frame->findChild<QWidget*>(QString::fromLatin1(row.form)));
        }
    }

    void fontSizeInsertsValueAndUnit()
    {
        DocumentWindow* doc = NewDocumentWindow();
        QVERIFY(vm::app::openFormTarget(QStringLiteral("frmCssPerc"), QStringLiteral("%")));
        auto* dialog = m_frame->findChild<frmCssPerc*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->lbl4->currentText(), QStringLiteral("%"));
        // One step up gives 1, and with the unit % the page receives "1%;".
        dialog->Text24->stepUp();
        dialog->Command1->click();
        QCOMPARE(vm::test::pageText(*doc->cdm1), QStringLiteral("1%;"));
        QTRY_VERIFY(!m_frame->findChild<frmCssPerc*>());

        // The close box inserts nothing.
        QVERIFY(vm::app::openFormTarget(QStringLiteral("frmCssPerc"), QStringLiteral("px")));
        dialog = m_frame->findChild<frmCssPerc*>();
        dialog->Text24->setText(QStringLiteral("25"));
        QVERIFY(dialog->close());
        // The text is unchanged: the 25 set in the dialog did not reach the page.
        QCOMPARE(vm::test::pageText(*doc->cdm1), QStringLiteral("1%;"));
    }

    void shutDownClosesTheLibraryWithoutAsking()
    {
        m_frame->action(QStringLiteral("mnuSc6"))->trigger();
        // The QPointer turns null when the dialog is deleted, which the wait at the end looks for.
        QPointer<frmJavaSCadd> library = frmJavaSCadd::existing();
        QVERIFY(library);
        library->cmdOpt[0]->click();  // New...: naming, the dialog refuses to close
        QVERIFY(library->Novi());
        // The frame must accept its close although the library is in the middle of naming.
        QVERIFY(m_frame->close());
        QTRY_VERIFY(!library);
    }

private:
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<vm::test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<frmMain> m_frame;
};

QTEST_MAIN(WizardsWiringTest)
#include "wizards_wiring.moc"
