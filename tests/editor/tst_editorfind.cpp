/*
 * Runs a search for text the page lacks and checks which widget the resulting message names as its
 * parent. Each row starts the search by F3 in the page or by clicking a dialog button. The
 * scripted answer is queued before the search, and the recorded request is read after it.
 */
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "editor/editordialogs.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>

class EditorFindTest : public QObject {
    Q_OBJECT
private slots:
    // The last search text lives in a shared instance, so "absent" from the F3 row would otherwise
    // carry over into later rows.
    void init() { EditorGlobals::resetInstance(); }

    // "Cannot find" is shown over the window that asked, so the keys typed after it go there:
    // the Find or Replace dialog when one of its buttons ran the search, the page for F3.
    void cannotFindOverTheAsker_data()
    {
        QTest::addColumn<int>("asker");   // 0 the page, 1 Find, 2 Replace
        QTest::addColumn<QString>("button");
        QTest::newRow("F3 in the page") << 0 << "";
        QTest::newRow("Find Next") << 1 << "&Find Next";
        QTest::newRow("Replace") << 2 << "&Replace";
        QTest::newRow("Replace All") << 2 << "Replace &All";
    }
    void cannotFindOverTheAsker()
    {
        QFETCH(int, asker);
        QFETCH(QString, button);
        QWidget window;
        auto* editor = new EditorControl(&window);
        (new QVBoxLayout(&window))->addWidget(editor);
        editor->SetText("one two");
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        vm::test::ScriptedDialogs dialogs;
        dialogs.expectMessage(vm::MsgAnswer::OK, "Cannot find");
        QWidget* expected = editor;
        if (asker == 0) {
            // F3 needs an earlier search to repeat; with none it would bring up the Find window
            // instead.
            EditorGlobals::instance().lastSearch().text = "absent";
            QTest::keyClick(editor, Qt::Key_F3);
        } else {
            auto* find = new EditorFindDialog(editor, asker == 2);
            find->findChild<QComboBox*>()->setEditText("absent");
            find->show();
            find->activateWindow();
            QVERIFY(QTest::qWaitFor([find] { return QApplication::activeWindow() == find; }));
            expected = find;
            // Labels match exactly, ampersand included, so "&Replace" never clicks "Replace &All".
            // If no label matches, nothing is searched and pending() stays at 1.
            for (QPushButton* b : find->findChildren<QPushButton*>())
                if (b->text() == button)
                    b->click();
        }
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.requests().last().parent.data(), expected);
    }
};

QTEST_MAIN(EditorFindTest)
#include "tst_editorfind.moc"
