#include "platform/windows/windowframe.h"

#include "platform/windows/scrolledcontent.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vm {

void setCloseOnlyFrame(QWidget* window)
{
    Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & Qt::Window))
        flags |= Qt::Dialog;
    // Without CustomizeWindowHint the platform adds its defaults back.
    flags &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint | Qt::WindowFullscreenButtonHint
               | Qt::WindowSystemMenuHint);
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
}

void setFixedFrame(QWidget* window, QSize size)
{
    setCloseOnlyFrame(window);
    window->setFixedSize(size);
}

namespace {

bool isPlaceable(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow:
        return false;
    default:
        return window->isWindow()
            && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    }
}

// The frame the window manager will put around the window: known once a window of the
// program is mapped, the owner's first.
QMargins expectedFrame(const QWidget* window, const QWidget* owner)
{
    QList<const QWidget*> known{window, owner};
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other->isVisible())
            known << other;
    for (const QWidget* w : known)
        if (const QWindow* handle = w ? w->windowHandle() : nullptr; handle && handle->isVisible()
            && !handle->frameMargins().isNull())
            return handle->frameMargins();
    return {};
}

// Windows fitted without knowing their frame, until their first expose.
QList<QPointer<QWidget>>& unframed()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// Dialogs whose size is fitted, waiting for Qt to place them.
QList<QPointer<QWidget>>& centredByQt()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// The window of `handle` taken out of `windows`, or null.
QPointer<QWidget> takeWindowOf(QList<QPointer<QWidget>>& windows, const QWindow* handle)
{
    windows.removeAll(nullptr);
    for (qsizetype i = 0; i < windows.size(); ++i)
        if (windows.at(i)->windowHandle() == handle)
            return windows.takeAt(i);
    return nullptr;
}

// The outer rectangle `frame` moved, and shrunk to no less than `minimum`, to lie inside
// `available` where it can.
QRect fittedInside(QRect frame, QRect available, QSize minimum)
{
    if (!available.isValid())
        return frame;
    frame.setSize(frame.size().boundedTo(available.size()).expandedTo(minimum));
    const int x = std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height()));
    frame.moveTopLeft({x, y});
    return frame;
}

}

void keepInsideAvailableScreen(QWidget* window)
{
    if (!window || !isPlaceable(window))
        return;
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QMargins margins = expectedFrame(window, owner);
    if (margins.isNull() && !unframed().contains(window))
        unframed() << window;
    // Until the window manager has framed a window, Qt takes its position for the inside's.
    const QWindow* handle = window->windowHandle();
    const bool mapped = handle && handle->isVisible();
    const QPoint unknownFrame = handle && handle->frameMargins().isNull() ? QPoint(margins.left(), margins.top()) : QPoint();
    QRect outer(window->pos() - unknownFrame, window->size().grownBy(margins));
    // A dialog given no place is centred on its owner by its own show event, which comes after
    // this one: only its size is fitted now, its place once Qt has chosen it.
    const bool qtCentres = qobject_cast<const QDialog*>(window) && !window->testAttribute(Qt::WA_Moved) && !mapped;
    // A window shown before opens where it was last; another is centred on its owner (or the
    // screen), as the platform would, but inside.
    static const char kShownBefore[] = "vmShownBefore";
    const bool placed =
        !qtCentres && (window->testAttribute(Qt::WA_Moved) || mapped || window->property(kShownBefore).toBool());
    window->setProperty(kShownBefore, true);
    QScreen* screen = nullptr;
    if (placed) {
        screen = QGuiApplication::screenAt(outer.center());
    } else {
        screen = owner && owner->isVisible() ? owner->screen() : window->screen();
        const QRect around = owner && owner->isVisible() ? owner->geometry()
                             : screen                   ? screen->availableGeometry()
                                                        : QRect();
        outer.moveCenter(around.center() + QPoint(margins.right() - margins.left(), margins.bottom() - margins.top()) / 2);
    }
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Content larger than the screen scrolls rather than reaching past its edge.
    if (scrollContentLargerThan(window, available.size().shrunkBy(margins))) {
        const QPoint centre = outer.center();
        outer.setSize(window->size().grownBy(margins));
        if (!placed)
            outer.moveCenter(centre);
    }
    const QSize frameMinimum = window->minimumSize().grownBy(margins);
    const QRect fitted = fittedInside(outer, available, frameMinimum);
    if (fitted.size() != outer.size())
        window->resize(fitted.size().shrunkBy(margins));
    if (qtCentres) {
        if (!centredByQt().contains(window))
            centredByQt() << window;
        return;
    }
    // Left unplaced, the window manager may still put it partly off the screen.
    if (placed && fitted == outer)
        return;
    const bool moved = window->testAttribute(Qt::WA_Moved);
    window->move(fitted.topLeft() + unknownFrame);
    // Kept inside, a window is no more placed than it was: Qt centres a dialog again at its next show.
    if (placed)
        window->setAttribute(Qt::WA_Moved, moved);
}

void keepInsideOnceCentred(QWindow* handle)
{
    if (const QPointer<QWidget> window = takeWindowOf(centredByQt(), handle))
        keepInsideAvailableScreen(window);
}

void keepInsideOnceFramed(QWindow* handle)
{
    const QPointer<QWidget> window = takeWindowOf(unframed(), handle);
    // Once the expose is done; only the first one, so that a place the user chose stays.
    if (window && handle->isExposed() && !handle->frameMargins().isNull())
        QTimer::singleShot(0, window, [window] {
            if (window && window->isVisible())
                keepInsideAvailableScreen(window);
        });
}

}
