// When the program asks for the keyboard for a window it opens, on an X server with no window
// manager: nothing there moves the keyboard but the program's own requests, so each one shows.
#include "platform/windows/windowrules.h"
#include "privatedesktop.h"
#include "support/ownprocess.h"

#include <QApplication>
#include <QDialog>
#include <QExposeEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

using namespace vm::test::desktop;

// The program's requests for the keyboard for a window: each one raises the window first.
class Requests final : public QObject {
public:
    explicit Requests(QWidget* window) { window->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Runs `step` as the window's first expose is delivered, once the window rules have seen it.
class AtFirstExpose final : public QObject {
public:
    AtFirstExpose(QWindow* handle, std::function<void()> step) : m_step(std::move(step))
    {
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_step && static_cast<QWindow*>(watched)->isExposed())
            std::exchange(m_step, nullptr)();
        return false;
    }

private:
    std::function<void()> m_step;
};

// Whether what is queued by now has run: a request the program put off included.
bool queuedWorkDone()
{
    auto done = std::make_shared<bool>(false);
    QTimer::singleShot(0, qApp, [done] { *done = true; });
    return QTest::qWaitFor([&] { return *done; }, kWaitMs);
}

std::unique_ptr<QWidget> newWindow(const QString& kind, QWidget* owner)
{
    if (kind == QLatin1String("dialog"))
        return std::make_unique<QDialog>(owner);
    return std::make_unique<QWidget>(owner, Qt::Tool);
}

// The window the user works in, with the keyboard.
bool showActive(QWidget& window)
{
    window.resize(400, 300);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kWaitMs))
        return false;
    window.activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, kWaitMs);
}

} // namespace

class WindowKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    // A dialog or tool window the user opens has the keyboard: the program asks for it.
    void newWindowHasTheKeyboard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("dialog") << "dialog";
        QTest::newRow("tool window") << "tool";
    }
    void newWindowHasTheKeyboard()
    {
        VM_ON_X_SERVER_ALONE();
        QFETCH(QString, kind);
        vm::installWindowRules();
        QWidget owner;
        QVERIFY(showActive(owner));
        const std::unique_ptr<QWidget> window = newWindow(kind, &owner);
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window.get(), kSettleMs);
    }

    // A request the window manager did not grant is not made again, whatever comes after it:
    // the switcher covering and uncovering the window, or the user choosing another one.
    void refusedRequestIsNotRepeated_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("after");
        QTest::newRow("dialog exposed again") << "dialog" << "expose";
        QTest::newRow("tool window exposed again") << "tool" << "expose";
        QTest::newRow("another window activated") << "tool" << "activate";
    }
    void refusedRequestIsNotRepeated()
    {
        VM_ON_X_SERVER_ALONE();
        QFETCH(QString, kind);
        QFETCH(QString, after);
        vm::installWindowRules();
        QWidget owner;
        QVERIFY(showActive(owner));
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other, kWaitMs));
        QVERIFY(showActive(owner));
        const std::unique_ptr<QWidget> window = newWindow(kind, &owner);
        // Granted nothing, as a window manager that keeps the keyboard where the user types.
        window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("requestActivate\\(\\) called for .*")));
        window->show();
        const Requests requests(window.get());
        QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, kSettleMs);
        if (after == QLatin1String("expose")) {
            for (int again = 0; again < 2; ++again) {
                QExposeEvent expose(QRegion(QRect(QPoint(), window->size())));
                QCoreApplication::sendEvent(window->windowHandle(), &expose);
            }
        } else {
            QApplication::setActiveWindow(&other);
        }
        QVERIFY(queuedWorkDone());
        QCOMPARE(requests.count(), 1);
    }

    // The user chooses another window between the new window's map and the program's request,
    // which was put off until then: the choice stands and the request goes nowhere.
    void choiceBeforeTheRequestStands()
    {
        VM_ON_X_SERVER_ALONE();
        vm::installWindowRules();
        QWidget owner;
        QVERIFY(showActive(owner));
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other, kWaitMs));
        QVERIFY(showActive(owner));
        QWidget window(&owner, Qt::Tool);
        window.winId();
        bool chose = false;
        const AtFirstExpose choice(window.windowHandle(), [&] {
            QApplication::setActiveWindow(&other);
            chose = true;
        });
        window.show();
        const Requests counted(&window);
        QTRY_VERIFY_WITH_TIMEOUT(chose, kWaitMs);
        QVERIFY(queuedWorkDone());
        QCOMPARE(counted.count(), 0);
        QCOMPARE(QApplication::activeWindow(), &other);
    }
};

QTEST_MAIN(WindowKeyboardTest)
#include "window_keyboard.moc"
