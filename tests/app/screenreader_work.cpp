// Long work with a screen reader's client on a private accessibility bus, through Qt's own bridge
// on a private X server. The bridge hands each key to the client first and gives it to the program
// later, as its own: such a key waits while work runs, as a typed one does, and all arrive in
// order. The progress window is read with its label, and its bar with its value.

#include "accessibilityclient.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "platform/windows/heldinput.h"
#include "platform/windows/workprogress.h"
#include "privatedesktop.h"
#include "support/pagetext.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {
using namespace vm::test;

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

void type(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// The text of each key the bridge hands on to a window, as it hands it on.
class HandedOn final : public QObject {
public:
    HandedOn() { qApp->installEventFilter(this); }
    ~HandedOn() override { qApp->removeEventFilter(this); }
    QString text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !event->spontaneous() && qobject_cast<QWindow*>(watched))
            text += static_cast<QKeyEvent*>(event)->text();
        return false;
    }
};
}

class ScreenReaderWorkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keysTheBridgeHandsOnLateArriveInOrder();
    void progressIsReadWithItsLabel();
    void cleanupTestCase();

private:
    std::unique_ptr<desktop::PrivateDesktop> m_desktop;
    std::unique_ptr<PrivateAccessibilityBus> m_bus;
};

void ScreenReaderWorkTest::initTestCase()
{
    if (inOwnProcess())
        return;
    m_desktop = std::make_unique<desktop::PrivateDesktop>(desktop::WindowManager::None);
    if (m_desktop->missing())
        QSKIP(qPrintable("No X server: " + m_desktop->why()));
    QVERIFY2(m_desktop->why().isEmpty(), qPrintable(m_desktop->why()));
    m_bus = std::make_unique<PrivateAccessibilityBus>();
    if (m_bus->missing())
        QSKIP(qPrintable("No accessibility bus: " + m_bus->why()));
    QVERIFY2(m_bus->why().isEmpty(), qPrintable(m_bus->why()));
}

void ScreenReaderWorkTest::cleanupTestCase()
{
    m_bus.reset();
    m_desktop.reset();
}

// Two digits, Ctrl+S, then two letters while the page saves: the digits are still with the bridge
// when the shortcut acts, and come to the program while the page is read-only for the save.
void ScreenReaderWorkTest::keysTheBridgeHandsOnLateArriveInOrder()
{
    if (!inOwnProcess()) {
        const QString failure = runRowInOwnProcess();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    const vm::WorkProgress::ShownAtOnceForTests atOnce;
    Listener listener({QStringLiteral("keys")});
    LoadedMainWindow main;
    EditorControl markers;
    QTemporaryDir folder;
    const QString path = folder.filePath("page.html");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("<p></p>\n") == 8);
    }
    QVERIFY(OpenOrActivateDocument(path));
    QPointer<DocumentWindow> doc = ActiveDocument();
    QVERIFY(doc);
    const QString notListening = showAndListen(listener, main.frame(), markers);
    QVERIFY2(notListening.isEmpty(), qPrintable(notListening));
    main.frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main.frame()));
    doc->cdm1->SetFocus();
    QTRY_VERIFY(QApplication::focusWidget() == doc->cdm1);
    QWindow* window = main.frame().windowHandle();

    // The bridge holds a key until the client has heard it.
    const HandedOn handedOn;
    type(window, "Z");
    QVERIFY2(vm::test::pageText(*doc->cdm1) == QLatin1String("<p></p>\n"), "the key did not go through the bridge");
    QVERIFY2(listener.line(QRegularExpression("^KEY pressed Z$"), kLongWaitMs), qPrintable(listener.said()));
    QTRY_COMPARE(vm::test::pageText(*doc->cdm1).toUtf8(), QByteArray("Z<p></p>\n"));

    bool sent = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!progressShown())
            return;
        during.stop();
        type(window, "ab");
        // Every key has come back from the bridge while the page saves.
        QVERIFY2(QTest::qWaitFor([&] { return handedOn.text.endsWith("12ab"); }, kLongWaitMs),
                 qPrintable("handed on: " + handedOn.text));
        QCOMPARE(vm::test::pageText(*doc->cdm1).toUtf8(), QByteArray("Z<p></p>\n"));
        sent = true;
    });
    during.start(0);
    type(window, "12");
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(sent);
    QTRY_VERIFY(!vm::HeldInput::holding());
    QTRY_COMPARE(vm::test::pageText(*doc->cdm1).toUtf8(), QByteArray("Z12ab<p></p>\n"));
    // The shortcut acted as it was pressed, before the bridge had handed on the digits.
    QCOMPARE(fileBytes(path), QByteArray("Z<p></p>\n"));
    QCOMPARE(main.dialogs().pending(), 0);
}

// A client that hears the bar's value change reads the bar by the work's label, its value in its
// range, and the window's description, which a screen reader speaks with the window, is the label.
void ScreenReaderWorkTest::progressIsReadWithItsLabel()
{
    if (!inOwnProcess()) {
        const QString failure = runRowInOwnProcess();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    Listener listener({QStringLiteral("values")});
    QWidget window;
    EditorControl markers;
    const QString notListening = showAndListen(listener, window, markers);
    QVERIFY2(notListening.isEmpty(), qPrintable(notListening));

    const vm::WorkProgress::ShownAtOnceForTests atOnce;
    const QString label = QStringLiteral("Saving page.html...");
    vm::WorkProgress progress(&window, label, false);
    std::optional<QRegularExpressionMatch> read;
    QElapsedTimer clock;
    clock.start();
    while (!read && clock.elapsed() < kLongWaitMs) {
        progress.step(250, 1000);
        read = listener.line(QRegularExpression("^VALUE progress-bar (.*)$"), 100);
    }
    QVERIFY2(read, qPrintable("The bar's value was not heard: " + listener.said()));
    const QStringList part = read->captured(1).split(u'|');
    QCOMPARE(part.value(0), label);
    QCOMPARE(part.value(1), QStringLiteral("250 of 0-1000"));
    QCOMPARE(part.value(3), label);
    QVERIFY2(listener.errors().isEmpty(), qPrintable(listener.errors()));
}

QTEST_MAIN(ScreenReaderWorkTest)
#include "screenreader_work.moc"
