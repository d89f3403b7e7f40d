#pragma once

// A private X server with openbox on it, and what the window manager says of the program's
// windows: their stacking order and which one is active.

#include "app/frmmain.h"
#include "openedwindows.h"
#include "support/childprocess.h"
#include "support/ownprocess.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace vm::test::desktop {

// How long the X server, the window manager or a window may take: a busy machine only makes the
// test slower.
constexpr int kWaitMs = vm::test::kLongWaitMs;
// How long the window manager may take to place and focus a window it has listed.
constexpr int kSettleMs = vm::test::kLongWaitMs;

// Runs a program to its end, at most `ms`; its standard output, or nothing when it failed.
inline std::optional<QString> output(const QString& program, const QStringList& arguments, int ms = kWaitMs)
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

// The windows a property of the root window names, asked on the program's own connection to the
// X server; nothing when the program is not on one.
inline std::optional<QList<WId>> rootWindowsAsked(const char* property)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    QList<WId> windows;
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(property), property), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return windows;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32)
        return windows;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        windows << WId(ids[i]);
    return windows;
}

// The windows a property of the root window names. The tests poll this: a round trip on the
// program's own connection costs next to nothing where starting xprop each time costs a busy
// machine seconds a test; xprop is for a program not on the X server itself.
inline QList<WId> rootWindows(const char* property)
{
    if (std::optional<QList<WId>> asked = rootWindowsAsked(property))
        return *asked;
    QList<WId> windows;
    const std::optional<QString> text = output(QStringLiteral("xprop"), {"-root", QString::fromLatin1(property)});
    if (!text)
        return windows;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch& m : id.globalMatch(*text))
        windows << WId(m.captured().toULongLong(nullptr, 16));
    return windows;
}

// The windows the window manager lists, lowest first.
inline QList<WId> stackingOrder()
{
    return rootWindows("_NET_CLIENT_LIST_STACKING");
}

inline WId activeWindow()
{
    const QList<WId> active = rootWindows("_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active.first();
}

// The window's X window as it is now (a widget's own id can be one its window had before).
inline WId xid(const QWidget* window)
{
    return window && window->windowHandle() ? window->windowHandle()->winId() : 0;
}

inline bool listed(const QWidget* window)
{
    return window && window->windowHandle() && stackingOrder().contains(xid(window));
}

// Keys pressed as a user presses them: through the X server, to whatever has its keyboard, the
// window manager's own bindings included (xdotool names: "alt+Tab", "Return", "space").
inline bool pressKeys(const QStringList& keys)
{
    return output(QStringLiteral("xdotool"), QStringList{"key", "--delay", "60"} + keys).has_value();
}

inline bool typeText(const QString& text)
{
    return output(QStringLiteral("xdotool"), {"type", "--delay", "20", text}).has_value();
}

// Runs a menu item; the one window it opened, once the window manager lists it.
inline QWidget* openFrom(frmMain& frame, const QString& item)
{
    QAction* action = frame.action(item);
    if (!action || !action->isEnabled())
        return nullptr;
    const QWidgetList before = QApplication::topLevelWidgets();
    action->trigger();
    QWidget* opened = nullptr;
    if (!QTest::qWaitFor([&] {
            const QWidgetList now = vm::test::shownSince(before);
            opened = now.size() == 1 ? now.first() : nullptr;
            return listed(opened);
        }, kWaitMs))
        return nullptr;
    return opened;
}

// Whether the window manager on `display` frames a window of the test's own within `ms`. openbox
// names itself on the root window before it has read its settings and taken up its events; on a
// loaded machine a window mapped in between was left unmapped for good. The map is asked again
// until the window is framed; the window goes before the test's own come.
inline bool framesAWindow(const QString& display, int ms)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    bool framed = false;
    QElapsedTimer clock;
    clock.start();
    while (!framed && clock.elapsed() < ms && !xcb_connection_has_error(connection)) {
        xcb_map_window(connection, window);
        for (int i = 0; i < 10 && !framed; ++i) {
            QTest::qWait(100);
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            framed = tree && tree->parent != root;
            std::free(tree);
        }
    }
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    xcb_disconnect(connection);
    return framed;
}

enum class WindowManager { Openbox, None };

// A private X server with openbox on it (or alone), for the run in its own process. Only a
// machine without the programs goes without it; one too slow to start them fails the test,
// never skips it.
class PrivateDesktop {
public:
    explicit PrivateDesktop(WindowManager manager = WindowManager::Openbox, QSize screen = {1280, 1024})
    {
        // Xvfb picks a free display itself and tells its number once it takes clients.
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({"-displayfd", "1", "-screen", "0",
                               QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp"});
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
        if (manager == WindowManager::None)
            return;
        m_manager.setProcessChannelMode(QProcess::MergedChannels);
        // A fresh server can refuse a client for a moment while many start at once: openbox
        // that ends at once is started again, a few times.
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_manager.start(QStringLiteral("openbox"), {"--sm-disable"});
            if (!m_manager.waitForStarted(kWaitMs)) {
                m_missing = m_manager.error() == QProcess::FailedToStart;
                m_why = QStringLiteral("openbox cannot be started: ") + m_manager.errorString();
                return;
            }
            // The window manager is running once it has named itself on the root window, and
            // answers a map.
            while (clock.elapsed() < kWaitMs && m_manager.state() == QProcess::Running) {
                const std::optional<QString> check = output(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
                if (check && check->contains(QLatin1String("window id"))) {
                    if (framesAWindow(m_display, int(std::max<qint64>(1, kWaitMs - clock.elapsed())))) {
                        m_why.clear();
                        return;
                    }
                    m_why = QStringLiteral("openbox framed no window within %1 s").arg(kWaitMs / 1000);
                    return;
                }
                QTest::qWait(100);
            }
            m_why = m_manager.state() == QProcess::NotRunning
                        ? QStringLiteral("openbox ended (exit code %1) before it took the display").arg(m_manager.exitCode())
                        : QStringLiteral("openbox did not take the display within %1 s").arg(kWaitMs / 1000);
            m_why += QStringLiteral(": ") + QString::fromLocal8Bit(m_manager.readAll()).trimmed();
            if (m_manager.state() != QProcess::NotRunning)
                return;
            QTest::qWait(500);
        }
    }
    ~PrivateDesktop()
    {
        for (QProcess* p : {&m_manager, &m_server})
            stopChild(*p);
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

} // namespace vm::test::desktop

// In a test function: runs the function, with its data row, in a process of its own on a
// private desktop and returns with its verdict (skips only where Xvfb or openbox is not
// installed; a desktop that does not come up fails); in that process, goes on past this line.
// The run is waited for past its own longest waits, so that one that fails tells why.
#define VM_ON_PRIVATE_DESKTOP() VM_ON_PRIVATE_DESKTOP_OF(QSize(1280, 1024))
// The same with a screen of `size` (a QSize).
#define VM_ON_PRIVATE_DESKTOP_OF(size) VM_ON_X_SERVER_WITH(vm::test::desktop::WindowManager::Openbox, size)
// The same on an X server with no window manager, where only the program moves the keyboard.
#define VM_ON_X_SERVER_ALONE() VM_ON_X_SERVER_WITH(vm::test::desktop::WindowManager::None, QSize(1280, 1024))
#define VM_ON_X_SERVER_WITH(manager, size)                                                        \
    do {                                                                                          \
        if (!vm::test::inOwnProcess()) {                                                          \
            const vm::test::desktop::PrivateDesktop vmDesktop(manager, size);                     \
            if (vmDesktop.missing())                                                              \
                QSKIP(qPrintable("No X server for the window manager: " + vmDesktop.why()));     \
            QVERIFY2(vmDesktop.why().isEmpty(),                                                   \
                     qPrintable("No X server for the window manager: " + vmDesktop.why()));      \
            const QByteArray vmPlatform = qgetenv("QT_QPA_PLATFORM");                             \
            qputenv("QT_QPA_PLATFORM", "xcb");                                                    \
            const QString vmFailure = vm::test::runInOwnProcess(3 * vm::test::kLongWaitMs);       \
            qputenv("QT_QPA_PLATFORM", vmPlatform);                                               \
            QVERIFY2(vmFailure.isEmpty(), qPrintable(vmFailure));                                 \
            return;                                                                               \
        }                                                                                         \
    } while (false)
