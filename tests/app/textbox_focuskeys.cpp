// Boxes that take Tab as a character are no trap: Ctrl+Tab and Ctrl+Shift+Tab move on from
// them in every window, leaving their text as it was; the document editor keeps Ctrl+Tab for
// changing document, which no key pressed in a dialog over it does.
#include "loadedmainwindow.h"
#include "support/pagetext.h"

#include "app/tagpanel.h"
#include "editor/editorcontrol.h"
#include "proofing/spelling/frmrtfspell.h"
#include "wizards/newdocument/frmother.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using vm::proofing::frmRtfSpell;

class TextBoxFocusKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_main = std::make_unique<vm::test::LoadedMainWindow>(); }
    void cleanup()
    {
        // The Spelling case leaves its window open; it is removed here, before the main window
        // closes.
        delete frmRtfSpell::instance();
        QCOMPARE(m_main->close(), 0);
        m_main.reset();
    }

    void ctrlTabLeavesTheBox_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("New Document preview") << "mnuFile_New";
        QTest::newRow("Spelling text") << "mnuTools14";
        QTest::newRow("tag panel element") << "mnuInsert2";
    }
    void ctrlTabLeavesTheBox()
    {
        QFETCH(QString, item);
        frmMain& frame = m_main->frame();
        DocumentWindow* document = ActiveDocument();
        document->cdm1->SetText(QStringLiteral("some speling"));
        QAction* action = frame.action(item);
        // Triggering a disabled action does nothing, so this check tells that case apart from a
        // box that fails to appear.
        QVERIFY(action && action->isEnabled());
        action->trigger();
        // Fetched after the trigger, which is what opens the window holding the box.
        QPlainTextEdit* box = item == "mnuFile_New" ? frmOther::instance(&frame)->Text1
            : item == "mnuTools14"                  ? frmRtfSpell::instance()->rtf1
                                                    : vm::app::activeTagPanel()->rtMisc;
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());   // a panel built on first use is shown from the event loop
        QWidget* window = box->window();
        // Without an active window focusWidget() below would be null, and the checks would fail
        // for the wrong reason.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);   // Tab is a character here
        // Taken after the typed Tab, so that a further Tab from either key combination would show
        // as a difference.
        const QString text = box->toPlainText();
        QVERIFY(text.contains(u'\t'));
        // Qt delivers Shift+Tab as Key_Backtab. The box gets the focus back in each round, since
        // the round before moved it on.
        for (const QKeyCombination key : {QKeyCombination(Qt::CTRL, Qt::Key_Tab), QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Backtab)}) {
            box->setFocus();
            QTest::keyClick(box, key.key(), key.keyboardModifiers());
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && focus != box);
            QCOMPARE(focus->window(), window);
            QCOMPARE(box->toPlainText(), text);
            QCOMPARE(ActiveDocument(), document);
        }
        // The New Document window is closed here; cleanup() sees to just the Spelling window and
        // the main window.
        if (item == "mnuFile_New")
            QVERIFY(window->close());
    }
    void documentEditorKeepsCtrlTab()
    {
        DocumentWindow* first = ActiveDocument();
        QVERIFY(first && NewDocumentWindow());
        DocumentWindow* second = ActiveDocument();
        QVERIFY(second != first);
        QVERIFY(QTest::qWaitForWindowActive(&m_main->frame()));
        second->cdm1->setFocus();
        QTest::keyClick(second->cdm1, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(second->cdm1, Qt::Key_Control);
        // Waits, turning the event loop, since the change may come after the key events. The empty
        // text then shows that no Tab was typed.
        QTRY_COMPARE(ActiveDocument(), first);
        QCOMPARE(vm::test::pageText(*second->cdm1), QString());
    }
    // Ctrl+Tab in a modal dialog a document owns never switches the document behind it.
    void ctrlTabInADialogStaysThere()
    {
        DocumentWindow* first = ActiveDocument();
        QVERIFY(first && NewDocumentWindow());
        DocumentWindow* second = ActiveDocument();
        QVERIFY(second != first);
        QVERIFY(QTest::qWaitForWindowActive(&m_main->frame()));
        second->cdm1->setFocus();
        // Stays null unless the timer reaches a visible table, so the comparison after the dialog
        // fails if no key was pressed.
        QPointer<DocumentWindow> activeUnder;
        QTimer watch;
        watch.setInterval(20);
        // trigger() does not return while the dialog is up, so the keys are pressed from this
        // timer, which runs in the dialog's own event loop and polls until a modal dialog is
        // there.
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the waits below, which turn the event loop and could otherwise enter
            // this handler again.
            watch.stop();
            QTest::qWaitForWindowActive(dialog);
            for (QTableWidget* table : dialog->findChildren<QTableWidget*>()) {
                if (!table->isVisible())
                    continue;
                table->setFocus();
                QTest::keyPress(table, Qt::Key_Control);
                QTest::keyClick(table, Qt::Key_Tab, Qt::ControlModifier);
                QTest::keyRelease(table, Qt::Key_Control);
                // Lets a queued document change happen before the active document is read, with
                // the dialog still up.
                QCoreApplication::processEvents();
                activeUnder = ActiveDocument();
            }
            // Reached with or without a table, so trigger() returns and the test does not hang on
            // the dialog.
            dialog->reject();
        });
        watch.start();
        QAction* properties = m_main->frame().action(QStringLiteral("mnuWP1"));
        QVERIFY(properties && properties->isEnabled());
        properties->trigger();
        QCOMPARE(activeUnder.data(), second);
        QCOMPARE(ActiveDocument(), second);
    }
    // A box in a dialog a document owns is a box of that dialog, not of the document.
    void ctrlTabLeavesABoxADocumentOwns()
    {
        DocumentWindow* document = ActiveDocument();
        // Its parent is the editor, so walking up from the box leads to the document, though the
        // dialog is a window of its own. The button is created after the box and so is next in the
        // tab order.
        QDialog dialog(document->cdm1);
        auto* box = new QPlainTextEdit(&dialog);
        auto* next = new QPushButton(QStringLiteral("Next"), &dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(box);
        layout->addWidget(next);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(box->toPlainText(), QString());
    }

private:
    std::unique_ptr<vm::test::LoadedMainWindow> m_main;
};

QTEST_MAIN(TextBoxFocusKeysTest)
#include "textbox_focuskeys.moc"
