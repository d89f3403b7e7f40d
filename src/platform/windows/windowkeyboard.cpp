#include "platform/windows/windowkeyboard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vm {

namespace {

bool isPopup(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
}

// The window of the program that had the keyboard last (Qt lets go of it before the hide event).
QPointer<QWidget>& lastActive()
{
    static QPointer<QWidget> window;
    return window;
}

// The window owed the keyboard, and since when. The debt lasts a moment only: the window
// manager's own choices come at once, a user's later.
struct Debt {
    QPointer<QWidget> window;
    QElapsedTimer since;
};

constexpr qint64 kDebtMs = 1500;

Debt& debt()
{
    static Debt d;
    return d;
}

QPointer<QWidget>& owed() { return debt().window; }

void owe(QWidget* window)
{
    debt().window = window;
    debt().since.start();
}

void ask(QWidget* window)
{
    if (!window || !window->isVisible() || window->isMinimized())
        return;
    window->raise();
    window->activateWindow();
}

// Asks once the events at hand are done (the closed window unmapped, the manager's choice known).
void askSoon(QWidget* window)
{
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] { ask(window); });
}

} // namespace

void keyboardOnShow(QWidget* window)
{
    const bool takesKeyboard = !isPopup(window) && !window->testAttribute(Qt::WA_ShowWithoutActivating)
                               && (window->parentWidget() || qobject_cast<QDialog*>(window));
    owe(takesKeyboard ? window : nullptr);
}

void keyboardOnExpose(QWindow* handle)
{
    QWidget* window = owed();
    if (!window || window->windowHandle() != handle || !handle->isExposed())
        return;
    // The moment counts from the map: on a busy machine the map comes long after the show.
    debt().since.start();
    if (QApplication::activeWindow() == window || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    askSoon(window);
}

void keyboardOnHide(QWidget* window)
{
    if (owed() == window)
        owed() = nullptr;
    if (lastActive() != window || !window->parentWidget() || isPopup(window))
        return;
    owe(window->parentWidget()->window());
    askSoon(owed());
}

void keyboardOnActivate(QWidget* window)
{
    lastActive() = window;
    if (!owed())
        return;
    if (debt().since.elapsed() > kDebtMs) {
        owed() = nullptr;
        return;
    }
    // The window manager may hand the keyboard on once more after the new window had it.
    if (window != owed())
        askSoon(owed());
}

}
