// Asking again for Find or Replace, or for Find Next before anything was searched, brings the
// editor's open window forward with the keyboard in its first box: never a second one.
#include "editor/editorcontrol.h"
#include "editor/editordialogs.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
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

    // Find takes a short selection within one line, whole: a line end of any kind, or a selection
    // longer than the box takes, leaves the box as it was. Held bytes count as the characters
    // they show as, not as the bytes they take.
    void theBoxTakesOneLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<long>("fromLine");   // selected from there to the end
        QTest::addColumn<QString>("taken");
        const int most = EditorFindDialog::FindPrefillCharacters;
        QTest::newRow("lines ended by CR") << QByteArray("one\rtwo") << 0L << QString();
        QTest::newRow("a short line") << QByteArray("one\ntwo words") << 1L << QString("two words");
        QTest::newRow("a line one character too long") << QByteArray("x").repeated(most + 1) << 0L << QString();
        // Browsers read each pair of bytes as one invalid sequence: one U+FFFD for nine bytes of the page.
        const QByteArray pairs = QByteArray("\x8F\xA1 ").repeated(most / 2);
        QTest::newRow("held bytes shown within the box") << "<meta charset=\"euc-jp\">\n" + pairs << 1L
                                                        << QStringLiteral("\uFFFD ").repeated(most / 2);
        QTest::newRow("held bytes shown past the box") << "<meta charset=\"euc-jp\">\n" + pairs + "\x8F\xA1" << 1L
                                                      << QString();
    }
    void theBoxTakesOneLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(long, fromLine);
        QFETCH(QString, taken);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        out.close();
        EditorControl editor;
        QString error;
        QVERIFY2(editor.OpenFile(path, &error), qPrintable(error));
        editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, fromLine),
                             editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        EditorFindDialog find(&editor, false);
        QCOMPARE(find.findChild<QComboBox*>()->currentText(), taken);
    }
};

QTEST_MAIN(FindWindowTest)
#include "tst_findwindow.moc"
