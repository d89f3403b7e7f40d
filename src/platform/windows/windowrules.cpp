/*
 * Puts one event filter on the application object, which sees the events of the program's windows
 * and widgets before they do and hands them to the helpers that carry out the rules. A show event
 * prepares a window that is not yet mapped, an expose event finishes what needs the native window
 * on screen, and hiding or deleting a floating window releases those kept above it. The filter
 * holds no state of its own. It lets events travel on, except a key press it has acted on itself.
 */
#include "platform/windows/windowrules.h"

#include "platform/windows/comboboxnames.h"
#include "platform/windows/focuskeys.h"
#include "platform/windows/formbuddies.h"
#include "platform/windows/textboxaccessible.h"
#include "platform/windows/toolbarkeys.h"
#include "platform/windows/windowframe.h"
#include "platform/windows/windowkeyboard.h"
#include "platform/windows/windowontop.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vm {

bool isToolWindow(const QWidget* window)
{
    // The program's main window has no owner; an owned one (the FTP window) is a tool window.
    if (!window || !window->isWindow() || !window->parentWidget() || qobject_cast<const QDialog*>(window))
        return false;
    // Popups, tool tips and splash screens can have an owner too, but their types differ from
    // these three, so they do not count.
    const Qt::WindowType type = window->windowType();
    return type == Qt::Tool || type == Qt::Window || type == Qt::Dialog;
}

namespace {

// The cast is unchecked, so this may be asked only about key events, as the KeyPress case does.
// Esc with Shift, Ctrl or Alt is not plain; the keypad flag is disregarded.
bool isPlainEscape(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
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
            // The window's own show comes after the widget's, just before the map.
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && !event->spontaneous())
                keepInsideOnceCentred(handle);
            // A spontaneous show comes from the window system, as when a minimised window is
            // restored; the window was prepared before, so it is left alone.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow() && !event->spontaneous()) {
                const QWindow* handle = widget->windowHandle();
                // The show event comes before the window is mapped; the hint goes with the map.
                if (!handle || !handle->isVisible()) {
                    keepInsideAvailableScreen(widget);
                    keyboardOnShow(widget);
                    buddyFormLabels(widget);
                    ownPlaceForOwnerlessWindow(widget);
                    keepAboveFloatingWindows(widget);
                    raiseAboveFloatingWindowsOnceMapped(widget);
                }
                // Deletion is followed as well as hiding. The unique connection keeps a window
                // that is shown again and again from adding one more call each time.
                if (floatsOnItsOwn(widget))
                    connect(widget, &QObject::destroyed, this, &WindowRules::floatingWindowGone, Qt::UniqueConnection);
            }
            return false;
        case QEvent::Hide:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow() && !event->spontaneous()) {
                if (floatsOnItsOwn(widget))
                    floatingWindowGone();
                keyboardOnHide(widget);
            }
            return false;
        case QEvent::Expose:
            if (auto* handle = qobject_cast<QWindow*>(watched)) {
                keepInsideOnceFramed(handle);
                keyboardOnExpose(handle);
            }
            return false;
        case QEvent::WindowActivate:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                keyboardOnActivate(widget);
            return false;
        case QEvent::Polish:
            if (watched->isWidgetType())
                tabLeavesItemView(static_cast<QWidget*>(watched));
            return false;
        case QEvent::KeyPress:
            if (opensButtonMenu(watched, event))
                return true;
            // A key press reaches the window itself only when none of its controls took it.
            if (auto* widget = qobject_cast<QWidget*>(watched); isToolWindow(widget) && isPlainEscape(event)) {
                // The window may refuse in its close event and stay open; the key counts as
                // handled either way.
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
    // The pointer clears itself when the filter is deleted along with its parent, the application
    // object. A call made before that object exists does nothing and leaves a later one free to
    // install.
    static QPointer<QObject> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = new WindowRules(app);
    app->installEventFilter(installed);
    installComboBoxNames();
    installTextBoxAccessibility();
    installToolBarExtensionNames();
}

}
