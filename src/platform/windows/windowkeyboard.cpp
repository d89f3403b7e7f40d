#include "platform/windows/windowkeyboard.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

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

// The window owed the keyboard. The first activation settles the debt, whoever made it: the
// owed window's pays it, another's (the user's or the window manager's choice) drops it. Only
// the window manager's own pick once a closed window is gone does not: it comes after the
// program's request and would override it, so the program asks once more.
struct Debt {
    QPointer<QWidget> window;
    bool asked = false;
    bool afterClose = false;
};

Debt& debt()
{
    static Debt d;
    return d;
}

QPointer<QWidget>& owed() { return debt().window; }

void owe(QWidget* window, bool afterClose = false) { debt() = {window, afterClose, afterClose}; }

// Asks for a debt still open: an activation since settled it.
void ask(QWidget* window)
{
    if (!window || owed() != window || !window->isVisible() || window->isMinimized())
        return;
    window->raise();
    window->activateWindow();
}

// Asks once the events at hand are done (the closed window unmapped, the manager's choice known).
void askSoon(QWidget* window)
{
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] { ask(window); });
}

// Windows that give the keyboard back to another than their owner, with that window.
QList<std::pair<QPointer<QWidget>, QPointer<QWidget>>>& givenBack()
{
    static QList<std::pair<QPointer<QWidget>, QPointer<QWidget>>> windows;
    return windows;
}

// Where `window` gives the keyboard back as it closes: the window named for it while that is
// still up, else its owner's window.
QWidget* returnOf(const QWidget* window)
{
    for (const auto& [closing, had] : givenBack())
        if (closing == window && had && had->isVisible())
            return had;
    return window->parentWidget()->window();
}

} // namespace

QWidget* windowOwedTheKeyboard() { return owed(); }

void keyboardGoesBackTo(QWidget* window, QWidget* had)
{
    givenBack().removeIf([window](const auto& entry) { return !entry.first || entry.first == window; });
    if (window && had && had != window)
        givenBack().emplaceBack(window, had);
}

void keyboardOnShow(QWidget* window)
{
    const bool takesKeyboard = !isPopup(window) && !window->testAttribute(Qt::WA_ShowWithoutActivating)
                               && (window->parentWidget() || qobject_cast<QDialog*>(window));
    owe(takesKeyboard ? window : nullptr);
}

void keyboardOnExpose(QWindow* handle)
{
    QWidget* window = owed();
    // Asked once, at the first map: the window manager's switcher covering and uncovering the
    // window exposes it again.
    if (!window || debt().asked || window->windowHandle() != handle || !handle->isExposed())
        return;
    debt().asked = true;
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
    keyboardReturnsTo(returnOf(window));
}

void keyboardReturnsTo(QWidget* window)
{
    // A window that closes while another program has the keyboard leaves it there.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    owe(window, true);
    askSoon(window);
}

void keyboardOnActivate(QWidget* window)
{
    lastActive() = window;
    if (owed() && window != owed() && debt().afterClose) {
        debt().afterClose = false;
        askSoon(owed());
        return;
    }
    owe(nullptr);
}

}
