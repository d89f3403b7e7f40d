// What the user sends while a page saves under its progress window reaches the program after the
// save, in order, as if the save had kept the window thread: typed keys, a paste, a second Save,
// a Close. Keys go in as the window system's, which Qt drops at a window a modal one blocks.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "platform/windows/workprogress.h"
#include "support/pagetext.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool progressShown()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(top) && top->isVisible())
            return true;
    return false;
}

// Keys as xdotool names them: "abc" typed, or one combination ("ctrl+s").
void send(QWindow* window, const QString& keys)
{
    if (keys.startsWith("ctrl+")) {
        QTest::keyClick(window, keys.back().toLatin1(), Qt::ControlModifier);
        return;
    }
    for (const QChar c : keys)
        QTest::keyClick(window, c.toLatin1());
}
}

class InputDuringSaveTest : public QObject {
    Q_OBJECT
private slots:
    void arrivesInOrderAfterTheSave_data();
    void arrivesInOrderAfterTheSave();
};

void InputDuringSaveTest::arrivesInOrderAfterTheSave_data()
{
    QTest::addColumn<QStringList>("duringKeys");
    QTest::addColumn<QByteArray>("page");   // empty: the page was closed
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("keys") << QStringList{"abc"} << QByteArray("Zabc<p></p>\n") << QByteArray("Z<p></p>\n");
    QTest::newRow("a paste") << QStringList{"a", "ctrl+v", "b"} << QByteArray("ZaPb<p></p>\n") << QByteArray("Z<p></p>\n");
    QTest::newRow("a second Save") << QStringList{"ab", "ctrl+s", "c"} << QByteArray("Zabc<p></p>\n")
                                   << QByteArray("Zab<p></p>\n");
    // Saved before it closes: no question.
    QTest::newRow("Close") << QStringList{"ab", "ctrl+s", "ctrl+w"} << QByteArray() << QByteArray("Zab<p></p>\n");
}

void InputDuringSaveTest::arrivesInOrderAfterTheSave()
{
    QFETCH(QStringList, duringKeys);
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, file);
    const vm::WorkProgress::ShownAtOnceForTests atOnce;
    vm::test::LoadedMainWindow main;
    QVERIFY(QTest::qWaitForWindowActive(&main.frame()));
    QTemporaryDir folder;
    const QString path = folder.filePath("page.html");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("<p></p>\n") == 8);
    }
    QVERIFY(OpenOrActivateDocument(path));
    QPointer<DocumentWindow> doc = ActiveDocument();
    QVERIFY(doc);
    QVERIFY(QTest::qWaitForWindowActive(&main.frame()));
    doc->cdm1->SetFocus();
    QTRY_VERIFY(QApplication::focusWidget() == doc->cdm1);
    QWindow* window = main.frame().windowHandle();
    QGuiApplication::clipboard()->setText("P");
    send(window, "Z");
    QCOMPARE(vm::test::pageText(*doc->cdm1).toUtf8(), QByteArray("Z<p></p>\n"));
    // Sent from within the save, once its progress window is up.
    bool sent = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!progressShown())
            return;
        during.stop();
        for (const QString& keys : duringKeys)
            send(window, keys);
        QCOMPARE(vm::test::pageText(*doc->cdm1).toUtf8(), QByteArray("Z<p></p>\n"));
        sent = true;
    });
    during.start(0);
    send(window, "ctrl+s");
    QVERIFY(sent);
    // Everything sent has been handed on.
    QTRY_VERIFY(!vm::HeldInput::holding());
    if (page.isEmpty()) {
        QTRY_VERIFY(!doc);
    } else {
        QTRY_COMPARE(vm::test::pageText(*doc->cdm1).toUtf8(), page);
        QVERIFY(doc->state().Dirty);
    }
    QCOMPARE(fileBytes(path), file);
    QCOMPARE(main.dialogs().pending(), 0);
    QVERIFY(main.dialogs().requests().isEmpty());
}

QTEST_MAIN(InputDuringSaveTest)
#include "input_during_save.moc"
