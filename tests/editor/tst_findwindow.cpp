// Asking again for Find or Replace, or for Find Next before anything was searched, brings the
// editor's open window forward with the keyboard in its first box: never a second one.
#include "editor/editorcontrol.h"
#include "editor/editordialogs.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>

class FindWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { EditorGlobals::resetInstance(); }

    void oneWindowPerPurpose_data()
    {
        QTest::addColumn<QKeySequence>("first");
        QTest::addColumn<QKeySequence>("again");
        QTest::addColumn<bool>("replace");
        QTest::newRow("Find twice") << QKeySequence("Ctrl+F") << QKeySequence("Ctrl+F") << false;
        QTest::newRow("Find, then Find Next") << QKeySequence("Ctrl+F") << QKeySequence("F3") << false;
        QTest::newRow("Find, then Find Previous") << QKeySequence("Ctrl+F") << QKeySequence("Shift+F3") << false;
        QTest::newRow("Find Next twice") << QKeySequence("F3") << QKeySequence("F3") << false;
        QTest::newRow("Replace twice") << QKeySequence("Ctrl+H") << QKeySequence("Ctrl+H") << true;
    }
    void oneWindowPerPurpose()
    {
        QFETCH(QKeySequence, first);
        QFETCH(QKeySequence, again);
        QFETCH(bool, replace);
        QWidget window;
        auto* editor = new EditorControl(&window);
        (new QVBoxLayout(&window))->addWidget(editor);
        editor->SetText("one two");
        window.show();
        const auto backToThePage = [&] {
            window.activateWindow();
            editor->setFocus();
            return QTest::qWaitForWindowActive(&window);
        };
        QVERIFY(backToThePage());
        QTest::keySequence(editor, first);
        QTRY_VERIFY(qobject_cast<EditorFindDialog*>(QApplication::activeWindow()));
        auto* opened = qobject_cast<EditorFindDialog*>(QApplication::activeWindow());
        QCOMPARE(opened->windowTitle(), replace ? QString("Replace") : QString("Find"));
        QVERIFY(backToThePage());
        QTest::keySequence(editor, again);
        QTRY_COMPARE(QApplication::activeWindow(), opened);
        int shown = 0;
        for (EditorFindDialog* d : editor->findChildren<EditorFindDialog*>())
            shown += d->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
        auto* findWhat = opened->findChild<QComboBox*>();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == findWhat || findWhat->isAncestorOf(focus));
    }
};

QTEST_MAIN(FindWindowTest)
#include "tst_findwindow.moc"
