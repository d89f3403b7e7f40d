#include "platform/windowrules.h"

#include "platform/comboboxnames.h"
#include "platform/windowontop.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vm {

bool isToolWindow(const QWidget* window)
{
    if (!window || !window->isWindow() || !window->parentWidget() || qobject_cast<const QDialog*>(window)
        || qobject_cast<const QMainWindow*>(window))
        return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Tool || type == Qt::Window || type == Qt::Dialog;
}

namespace {

bool isPopup(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
}

bool isPlainEscape(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A dialog or tool window that had the keyboard gives it back to the window that opened it as it
// closes: the window manager would hand it to whichever window it picks (often the main window).
// The window of the program that had the keyboard last (Qt lets go of it before the hide event).
QPointer<QWidget>& lastActive()
{
    static QPointer<QWidget> window;
    return window;
}

// The opener owed the keyboard until it has it. A window manager that falls back to another
// window once the closed one is gone (openbox) does so after the first request, and refuses a
// request older than its own choice: the request goes again once that choice is known.
QPointer<QWidget>& owedKeyboard()
{
    static QPointer<QWidget> window;
    return window;
}

void activateOpener()
{
    QWidget* opener = owedKeyboard();
    if (!opener || !opener->isVisible() || opener->isMinimized()) {
        owedKeyboard() = nullptr;
        return;
    }
    opener->raise();
    opener->activateWindow();
}

void returnKeyboardToOpener(QWidget* window)
{
    if (lastActive() != window || !window->parentWidget() || isPopup(window))
        return;
    owedKeyboard() = window->parentWidget()->window();
    // Once the window is unmapped.
    QTimer::singleShot(0, owedKeyboard(), &activateOpener);
}

// A window of the program took the keyboard: the debt is paid, or the window manager chose
// another window than the opener.
void windowActivated(QWidget* window)
{
    lastActive() = window;
    if (!owedKeyboard())
        return;
    if (window == owedKeyboard())
        owedKeyboard() = nullptr;
    else
        QTimer::singleShot(0, owedKeyboard(), &activateOpener);
}

class WindowRules final : public QObject {
public:
    explicit WindowRules(QObject* parent) : QObject(parent) {}

    // Once the event that hid or deleted the window is done with it.
    void floatingWindowGone() { QTimer::singleShot(0, this, &releaseKeptAboveWindows); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow() && !event->spontaneous()) {
                const QWindow* handle = widget->windowHandle();
                // The show event comes before the window is mapped; the hint goes with the map.
                if (!handle || !handle->isVisible()) {
                    owedKeyboard() = nullptr;   // the new window takes the keyboard instead
                    ownPlaceForOwnerlessWindow(widget);
                    keepAboveFloatingWindows(widget);
                    raiseAboveFloatingWindowsOnceMapped(widget);
                }
                if (floatsOnItsOwn(widget))
                    connect(widget, &QObject::destroyed, this, &WindowRules::floatingWindowGone, Qt::UniqueConnection);
            }
            return false;
        case QEvent::Hide:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow() && !event->spontaneous()) {
                if (floatsOnItsOwn(widget))
                    floatingWindowGone();
                returnKeyboardToOpener(widget);
            }
            return false;
        case QEvent::WindowActivate:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                windowActivated(widget);
            return false;
        case QEvent::KeyPress:
            // A key press reaches the window itself only when none of its controls took it.
            if (auto* widget = qobject_cast<QWidget*>(watched); isToolWindow(widget) && isPlainEscape(event)) {
                widget->close();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

}

void installWindowRules()
{
    static QPointer<QObject> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = new WindowRules(app);
    app->installEventFilter(installed);
    installComboBoxNames();
}

}
