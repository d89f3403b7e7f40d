// What opens comes up above the program's floating windows and takes the keyboard, as a real
// window manager stacks and focuses it: the program runs on a private X server under openbox,
// and the order is read from the window manager's own list.
#include "app/ftpinstall.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "openedwindows.h"
#include "support/ownprocess.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <optional>

namespace {

using vm::test::shownSince;

// How long the X server, the window manager or a window may take: a busy machine only makes the
// test slower.
constexpr int kWaitMs = vm::test::kLongWaitMs;
// How long the window manager may take to place and focus a window it has listed.
constexpr int kSettleMs = vm::test::kLongWaitMs;

// Runs a program to its end, at most `ms`; its standard output, or nothing when it failed.
std::optional<QString> output(const QString& program, const QStringList& arguments, int ms = kWaitMs)
{
    QProcess run;
    run.start(program, arguments);
    if (!run.waitForFinished(ms) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        run.kill();
        run.waitForFinished(2000);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(run.readAllStandardOutput());
}

// The windows the window manager lists, lowest first.
QList<WId> stackingOrder()
{
    QList<WId> order;
    const std::optional<QString> text = output(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    if (!text)
        return order;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch& m : id.globalMatch(*text))
        order << WId(m.captured().toULongLong(nullptr, 16));
    return order;
}

WId activeWindow()
{
    const std::optional<QString> text = output(QStringLiteral("xprop"), {"-root", "_NET_ACTIVE_WINDOW"});
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    return text ? WId(id.match(*text).captured().toULongLong(nullptr, 16)) : 0;
}

// The window's X window as it is now (a widget's own id can be one its window had before).
WId xid(const QWidget* window)
{
    return window && window->windowHandle() ? window->windowHandle()->winId() : 0;
}

bool listed(const QWidget* window)
{
    return window && window->windowHandle() && stackingOrder().contains(xid(window));
}

// A private X server with openbox on it, for the run in its own process. Only a machine without
// the programs goes without it; one too slow to start them fails the test, never skips it.
class PrivateDesktop {
public:
    PrivateDesktop()
    {
        // Xvfb picks a free display itself and tells its number once it takes clients.
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        m_server.start();
        if (!m_server.waitForStarted(kWaitMs)) {
            m_missing = m_server.error() == QProcess::FailedToStart;
            m_why = QStringLiteral("Xvfb cannot be started: ") + m_server.errorString();
            return;
        }
        QElapsedTimer clock;
        clock.start();
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running && clock.elapsed() < kWaitMs)
            m_server.waitForReadyRead(500);
        const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
        if (number.isEmpty()) {
            m_why = QStringLiteral("Xvfb did not start a display within %1 s").arg(kWaitMs / 1000);
            return;
        }
        m_display = u':' + number;
        m_previous = qgetenv("DISPLAY");
        qputenv("DISPLAY", m_display.toLocal8Bit());
        m_manager.setProcessChannelMode(QProcess::MergedChannels);
        m_manager.start(QStringLiteral("openbox"), {"--sm-disable"});
        if (!m_manager.waitForStarted(kWaitMs)) {
            m_missing = m_manager.error() == QProcess::FailedToStart;
            m_why = QStringLiteral("openbox cannot be started: ") + m_manager.errorString();
            return;
        }
        // The window manager is running once it has named itself on the root window.
        while (clock.elapsed() < kWaitMs && m_manager.state() == QProcess::Running) {
            const std::optional<QString> check = output(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
            if (check && check->contains(QLatin1String("window id")))
                return;
            QTest::qWait(100);
        }
        m_why = m_manager.state() == QProcess::NotRunning
                    ? QStringLiteral("openbox ended (exit code %1) before it took the display").arg(m_manager.exitCode())
                    : QStringLiteral("openbox did not take the display within %1 s").arg(kWaitMs / 1000);
        m_why += QStringLiteral(": ") + QString::fromLocal8Bit(m_manager.readAll()).trimmed();
    }
    ~PrivateDesktop()
    {
        for (QProcess* p : {&m_manager, &m_server}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(2000);
        }
        if (!m_display.isEmpty())
            qputenv("DISPLAY", m_previous);
    }
    QString why() const { return m_why; }
    // The program is not installed here.
    bool missing() const { return m_missing; }

private:
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QByteArray m_previous;
    QString m_why;
    bool m_missing = false;
};

QString orderText(const QList<QWidget*>& windows)
{
    QStringList names;
    const QList<WId> order = stackingOrder();
    for (WId id : order) {
        QString name = QString::number(id, 16);
        for (const QWidget* w : windows)
            if (w && xid(w) == id)
                name = w->windowTitle();
        names << name;
    }
    return names.join(QStringLiteral(", "));
}

// Runs a menu item; the one window it opened, once the window manager lists it.
QWidget* openFrom(frmMain& frame, const QString& item)
{
    QAction* action = frame.action(item);
    if (!action || !action->isEnabled())
        return nullptr;
    const QWidgetList before = QApplication::topLevelWidgets();
    action->trigger();
    QWidget* opened = nullptr;
    if (!QTest::qWaitFor([&] {
            const QWidgetList now = shownSince(before);
            opened = now.size() == 1 ? now.first() : nullptr;
            return listed(opened);
        }, kWaitMs))
        return nullptr;
    return opened;
}

// Whether `upper` is stacked above `lower`, once the window manager is done placing it.
bool stackedAbove(const QWidget* upper, const QWidget* lower)
{
    return QTest::qWaitFor([&] {
        const QList<WId> order = stackingOrder();
        return order.indexOf(xid(upper)) > order.indexOf(xid(lower)) && order.indexOf(xid(lower)) >= 0;
    }, kSettleMs);
}

} // namespace

class WindowStackingTest : public QObject {
    Q_OBJECT
private slots:
    void firstWindowAboveFloatingOne_data()
    {
        QTest::addColumn<QString>("floating");
        QTest::addColumn<QString>("item");
        QTest::newRow("Word Count over Color Picker") << "mnuHtm6" << "mnuTools7";
        QTest::newRow("Options over Color Picker") << "mnuHtm6" << "mnuOpt2";
        QTest::newRow("List Directory over Color Picker") << "mnuHtm6" << "mnuTools8";
        QTest::newRow("Image Mapper over Color Picker") << "mnuHtm6" << "mnuHtm7";
        QTest::newRow("Word Count over Find") << "mnuFind1" << "mnuTools7";
        QTest::newRow("Word Count over the FTP window") << "mnuTools1" << "mnuTools7";
    }
    void firstWindowAboveFloatingOne()
    {
        if (!vm::test::inOwnProcess()) {
            const PrivateDesktop desktop;
            if (desktop.missing())
                QSKIP(qPrintable("No X server for the window manager: " + desktop.why()));
            QVERIFY2(desktop.why().isEmpty(), qPrintable("No X server for the window manager: " + desktop.why()));
            const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
            qputenv("QT_QPA_PLATFORM", "xcb");
            // Past the run's own longest waits, so that one that fails tells why.
            const QString failure = vm::test::runInOwnProcess(3 * vm::test::kLongWaitMs);
            qputenv("QT_QPA_PLATFORM", platform);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QFETCH(QString, floating);
        QFETCH(QString, item);
        vm::test::LoadedMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.frame(), kWaitMs));
        QVERIFY(vm::app::installFtpFrom(main.frame(), {VM_FTP_MODULE}));
        ActiveDocument()->cdm1->SetText(QStringLiteral("<p>one two</p>"));
        QPointer<QWidget> below = openFrom(main.frame(), floating);
        QVERIFY(below);
        QVERIFY(stackedAbove(below, &main.frame()));
        // As a user finds it: up, and with the keyboard.
        QVERIFY(QTest::qWaitFor([&] { return activeWindow() == xid(below); }, kWaitMs));
        QTRY_COMPARE(QApplication::activeWindow(), below.data());
        QPointer<QWidget> opened = openFrom(main.frame(), item);
        QVERIFY(opened);
        QVERIFY2(stackedAbove(opened, below), qPrintable(orderText({&main.frame(), below, opened})));
        QVERIFY2(QTest::qWaitFor([&] { return activeWindow() == xid(opened); }, kSettleMs),
                 qPrintable(QString::number(activeWindow(), 16) + " active; " + orderText({&main.frame(), below, opened})));
        QTRY_COMPARE(QApplication::activeWindow(), opened.data());
        delete opened.data();
        delete below.data();
    }
};

QTEST_MAIN(WindowStackingTest)
#include "window_stacking.moc"
