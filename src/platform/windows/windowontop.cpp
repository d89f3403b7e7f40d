#include "platform/windows/windowontop.h"

#include "platform/windows/dialogservice.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vm {

namespace {
// True on a window that is on top only to stay above another one; false on a window whose
// place the program set itself, which the rule then leaves alone.
constexpr char kKeptAbove[] = "vmKeptAboveFloating";

void setOnTop(QWidget* form, bool onTop)
{
    if (!form) {
        dialogs().message(nullptr, MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("Error"),
                          QStringLiteral("Object variable or With block variable not set"));
        return;
    }
    QWidget* window = form->window();
    window->setProperty(kKeptAbove, false);
    const bool has = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (has != onTop) {
        const bool visible = window->isVisible();
        const QPoint pos = window->pos();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (visible) {
            window->move(pos);
            window->show();
        }
    }
    if (onTop && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}
}

void SetFormOnTop(QWidget* form) { setOnTop(form, true); }
void SetFormNotOnTop(QWidget* form) { setOnTop(form, false); }

namespace {
bool isPopup(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
}

// A secondary window of the program: a dialog, a tool window, or a window with an owner.
bool isSecondaryWindow(const QWidget* window)
{
    if (!window->isWindow() || isPopup(window))
        return false;
    if (qobject_cast<const QDialog*>(window))
        return true;
    switch (window->windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    case Qt::Window:
        return window->parentWidget() != nullptr;
    default:
        return false;
    }
}

bool onTop(const QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// Changes the hint of a window that is not mapped yet, without hiding and re-creating it.
void setOnTopHint(QWidget* window, bool on)
{
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(handle->flags().setFlag(Qt::WindowStaysOnTopHint, on));
}
}

bool floatsOnItsOwn(const QWidget* window)
{
    return window && window->isWindow() && !isPopup(window) && onTop(window) && !window->property(kKeptAbove).toBool();
}

namespace {
// Whether a window of the program other than `except` floats on its own and is up.
bool somethingFloats(const QWidget* except)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [&](const QWidget* other) { return other != except && other->isVisible() && floatsOnItsOwn(other); });
}

void release(QWidget* window)
{
    setOnTopHint(window, false);
    window->setProperty(kKeptAbove, QVariant());
}
}

void keepAboveFloatingWindows(QWidget* window)
{
    const QVariant mark = window->property(kKeptAbove);
    if (!isSecondaryWindow(window) || (mark.isValid() && !mark.toBool()))
        return;
    const bool floating = somethingFloats(window);
    if (floating && !onTop(window)) {
        setOnTopHint(window, true);
        window->setProperty(kKeptAbove, true);
    } else if (!floating && mark.toBool()) {
        release(window);
    }
}

void raiseAboveFloatingWindowsOnceMapped(QWidget* window)
{
    if (!isSecondaryWindow(window) || !somethingFloats(window))
        return;
    // Queued: the request to map goes out with this show, so the window manager has the window
    // when it reads the raise and the activation.
    QTimer::singleShot(0, window, [window] {
        if (!window->isVisible())
            return;
        // A raise of a modal dialog raises its owner instead, which is below the floating layer:
        // the floating windows step down under it, still above every other window.
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != window && other->isVisible() && floatsOnItsOwn(other))
                other->lower();
        window->raise();
        if (!window->testAttribute(Qt::WA_ShowWithoutActivating))
            window->activateWindow();
    });
}

void ownPlaceForOwnerlessWindow(QWidget* window)
{
    if (!window->isWindow() || window->parentWidget() || window->isModal())
        return;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Dialog && type != Qt::Tool && type != Qt::Sheet && type != Qt::Drawer)
        return;
    const Qt::WindowFlags flags = (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window;
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

void releaseKeptAboveWindows()
{
    if (somethingFloats(nullptr))
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->property(kKeptAbove).toBool())
            release(window);
}

}
