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
    const QPoint unknownFrame = handle && handle->frameMargins().isNull() ? QPoint(margins.left(), margins.top()) : QPoint();
    QRect outer(window->pos() - unknownFrame, window->size().grownBy(margins));
    // A dialog has placed itself by now, and a window shown before opens where it was last;
    // another window is centred on its owner (or the screen), as the platform would, but inside.
    static const char kShownBefore[] = "vmShownBefore";
    const bool placed = window->testAttribute(Qt::WA_Moved) || qobject_cast<const QDialog*>(window)
                        || window->property(kShownBefore).toBool();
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
    // Left unplaced, the window manager may still put it partly off the screen.
    if (placed && fitted == outer)
        return;
    if (fitted.size() != outer.size())
        window->resize(fitted.size().shrunkBy(margins));
    window->move(fitted.topLeft() + unknownFrame);
}

void keepInsideOnceFramed(QWindow* handle)
{
    QList<QPointer<QWidget>>& windows = unframed();
    windows.removeAll(nullptr);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (windows.at(i)->windowHandle() != handle)
            continue;
        const QPointer<QWidget> window = windows.takeAt(i);
        // Once the expose is done; only the first one, so that a place the user chose stays.
        if (handle->isExposed() && !handle->frameMargins().isNull())
            QTimer::singleShot(0, window, [window] {
                if (window && window->isVisible())
                    keepInsideAvailableScreen(window);
            });
        return;
    }
}

}
