// Enter on a colour of the editor's properties changes that colour, as a double click does,
// and only that: the dialog's OK stays unpressed, so Cancel still changes nothing.
#include "editor/editorcontrol.h"
#include "editor/editorproperties.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QApplication>
#include <QDialog>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

class EditorPropertiesTest : public QObject {
    Q_OBJECT
private slots:
    void enterChangesAColourOnly()
    {
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        EditorControl editor;
        const qint32 before = editor.GetColor(0);
        dialogs.expectColor(QColor(1, 2, 3));
        bool stayedOpen = false;
        QString shown;
        QTimer drive;
        // runEditorProperties blocks while its dialog is open, so the steps run from a timer that
        // fires inside the dialog's own event loop.
        QObject::connect(&drive, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Ticks that come before the dialog is up do nothing, and the next one tries again 20
            // ms later.
            if (!dialog)
                return;
            // Stopped before the key press, so that no later tick repeats these steps.
            drive.stop();
            QTableWidget* colors = nullptr;
            for (auto* table : dialog->findChildren<QTableWidget*>())
                colors = table->accessibleName() == "Colours" ? table : colors;
            colors->setCurrentCell(0, 0);
            colors->setFocus();
            QTest::keyClick(colors, Qt::Key_Return);
            // Read before reject(), which hides the dialog and would make this false whatever
            // Enter had done.
            stayedOpen = dialog->isVisible();
            shown = colors->item(0, 1)->text();
            dialog->reject();
        });
        drive.start(20);
        QVERIFY(!runEditorProperties(&editor));
        QVERIFY(stayedOpen);
        // The cell shows the scripted colour as two hex digits per channel: 1, 2, 3 gives #010203.
        QCOMPARE(shown, QString("#010203"));
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(editor.GetColor(0), before);
    }
};

QTEST_MAIN(EditorPropertiesTest)
#include "tst_editorproperties.moc"
