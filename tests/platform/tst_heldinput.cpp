// Input sent while work runs under a progress window waits and arrives, in order, once the work
// has ended; only the progress window's own Cancel acts at once. Input goes in as the window
// system's, where Qt drops what reaches a window a modal one blocks.
#include "platform/windows/windowrules.h"
#include "platform/windows/workprogress.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using Send = std::function<void(QWindow* window)>;
Q_DECLARE_METATYPE(Send)

namespace {
// A window with a text field that has the keyboard, and a Ctrl+S that notes the field's text.
struct Window {
    QMainWindow main;
    QLineEdit* field = new QLineEdit;
    QStringList saved;

    Window()
    {
        main.setCentralWidget(field);
        auto* save = new QAction("Save", &main);
        save->setShortcut(QKeySequence("Ctrl+S"));
        main.addAction(save);
        QObject::connect(save, &QAction::triggered, [this] { saved << field->text(); });
        main.show();
        main.activateWindow();
        field->setFocus();
    }
    QWindow* handle() { return main.windowHandle(); }
};

QProgressDialog* shownProgress()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(top); progress && progress->isVisible())
            return progress;
    return nullptr;
}

// Runs work under a progress window over `window` until `during` has run inside it, from the
// work's first turn of the event loop; false when the work was cancelled.
bool work(QWidget* window, bool cancellable, const std::function<void()>& during)
{
    const vm::WorkProgress::ShownAtOnceForTests atOnce;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        during();
        ran = true;
    });
    vm::WorkProgress progress(window, "Working...", cancellable);
    while (!ran)
        if (!progress.step(0, 0))
            return false;
    return true;
}

void type(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// What Qt's accessibility bridge does once a screen reader listens to keys: it takes each key the
// window system gives a window (an application filter) and gives it back to that window later,
// in order and not spontaneous, once the reader has heard it; here when handOn() is called.
class LateKeys final : public QObject {
public:
    LateKeys() { qApp->installEventFilter(this); }
    ~LateKeys() override { qApp->removeEventFilter(this); }

    void handOn()
    {
        for (auto& [window, key] : std::exchange(m_taken, {})) {
            ++m_out;
            QCoreApplication::postEvent(window, key.release());
        }
    }
    // Whatever it handed on has come back to the program.
    bool allBack() const { return m_back == m_out; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !watched->isWindowType())
            return false;
        const auto* k = static_cast<const QKeyEvent*>(event);
        if (!event->spontaneous()) {
            ++m_back;
            return false;
        }
        m_taken.emplace_back(static_cast<QWindow*>(watched),
                             std::make_unique<QKeyEvent>(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QWindow>, std::unique_ptr<QKeyEvent>>> m_taken;
    int m_out = 0;
    int m_back = 0;
};
}

class HeldInputTest : public QObject {
    Q_OBJECT
private slots:
    // The keyboard goes back to the window that had it as the program's progress window closes.
    void initTestCase() { vm::installWindowRules(); }
    void inputArrivesInOrderAfterTheWork_data();
    void inputArrivesInOrderAfterTheWork();
    void cancelActsAtOnce_data();
    void cancelActsAtOnce();
    void dropRefusedWhileWorking();
    void keysABridgeHandsOnLateWaitInOrder_data();
    void keysABridgeHandsOnLateWaitInOrder();
};

void HeldInputTest::inputArrivesInOrderAfterTheWork_data()
{
    QTest::addColumn<Send>("send");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("saved");
    QTest::newRow("keys") << Send([](QWindow* w) { type(w, "abc"); }) << "Zabc" << QStringList();
    QTest::newRow("keys at the progress window") << Send([](QWindow*) { type(shownProgress()->windowHandle(), "ab c"); })
                                                  << "Zab c" << QStringList();
    QTest::newRow("a shortcut between keys") << Send([](QWindow* w) {
        type(w, "ab");
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        type(w, "c");
    }) << "Zabc" << QStringList{"Zab"};
    QTest::newRow("a paste shortcut") << Send([](QWindow* w) {
        QGuiApplication::clipboard()->setText("P");
        type(w, "a");
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        type(w, "b");
    }) << "ZaPb" << QStringList();
    // A click moves the caret as it would have after the work.
    QTest::newRow("a click between keys") << Send([](QWindow* w) {
        type(w, "a");
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, w->height() / 2));
        type(w, "b");
    }) << "bZa" << QStringList();
}

void HeldInputTest::inputArrivesInOrderAfterTheWork()
{
    QFETCH(Send, send);
    QFETCH(QString, text);
    QFETCH(QStringList, saved);
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.main));
    window.field->setText("Z");
    QVERIFY(work(&window.main, false, [&] {
        QVERIFY(shownProgress());
        send(window.handle());
        // Nothing yet.
        QCOMPARE(window.field->text(), QString("Z"));
    }));
    QTRY_VERIFY(!vm::HeldInput::holding());
    QCOMPARE(window.field->text(), text);
    QCOMPARE(window.saved, saved);
}

void HeldInputTest::cancelActsAtOnce_data()
{
    QTest::addColumn<Send>("cancel");
    QTest::newRow("Cancel") << Send([](QWindow*) {
        QTest::mouseClick(shownProgress()->findChild<QPushButton*>(), Qt::LeftButton);
    });
    QTest::newRow("Esc") << Send([](QWindow*) { QTest::keyClick(shownProgress()->windowHandle(), Qt::Key_Escape); });
}

void HeldInputTest::cancelActsAtOnce()
{
    QFETCH(Send, cancel);
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.main));
    bool cancelled = false;
    const bool finished = work(&window.main, true, [&] {
        type(window.handle(), "a");
        QProgressDialog* progress = shownProgress();
        cancel(window.handle());
        cancelled = progress->wasCanceled();
        type(window.handle(), "b");
    });
    QVERIFY(!finished);
    QVERIFY(cancelled);
    QTRY_VERIFY(!vm::HeldInput::holding());
    QCOMPARE(window.field->text(), QString("ab"));
}

void HeldInputTest::dropRefusedWhileWorking()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.main));
    QMimeData data;
    data.setText("dropped");
    Qt::DropAction answer = Qt::CopyAction;
    QVERIFY(work(&window.main, false, [&] {
        const QPoint at = window.field->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QGuiApplication::sendEvent(window.handle(), &enter);
        answer = enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
    }));
    QCOMPARE(answer, Qt::IgnoreAction);
}

void HeldInputTest::keysABridgeHandsOnLateWaitInOrder_data()
{
    QTest::addColumn<Send>("send");   // during the work, after "1" typed before it
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("keys") << Send([](QWindow* w) { type(w, "ab"); }) << "Z1ab" << false;
    QTest::newRow("keys at the progress window") << Send([](QWindow*) { type(shownProgress()->windowHandle(), "ab"); })
                                                  << "Z1ab" << false;
    QTest::newRow("Esc at the progress window")
        << Send([](QWindow*) { QTest::keyClick(shownProgress()->windowHandle(), Qt::Key_Escape); }) << "Z1" << true;
}

// A key the bridge still holds as the work begins, handed on while it runs, waits as a typed key
// does, and keeps its place before the keys typed after it; the progress window's Esc still acts.
void HeldInputTest::keysABridgeHandsOnLateWaitInOrder()
{
    QFETCH(Send, send);
    QFETCH(QString, text);
    QFETCH(bool, cancelled);
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.main));
    window.field->setText("Z");
    LateKeys bridge;
    type(window.handle(), "1");
    QCOMPARE(window.field->text(), QString("Z"));
    {
        const vm::WorkProgress::ShownAtOnceForTests atOnce;
        bool sent = false;
        QTimer::singleShot(0, [&] {
            QVERIFY(shownProgress());
            send(window.handle());
            bridge.handOn();
            sent = true;
        });
        vm::WorkProgress progress(&window.main, "Working...", true);
        bool going = true;
        while (going && !(sent && bridge.allBack()))
            going = progress.step(0, 0);
        QCOMPARE(!going, cancelled);
        // Nothing yet.
        QCOMPARE(window.field->text(), QString("Z"));
    }
    QTRY_VERIFY(!vm::HeldInput::holding());
    QCOMPARE(window.field->text(), text);
}

QTEST_MAIN(HeldInputTest)
#include "tst_heldinput.moc"
