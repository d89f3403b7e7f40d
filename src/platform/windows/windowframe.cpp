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
#include <cmath>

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

// Whether the window manager frames the window as it frames a new one: a maximised window may
// lose its sides and bottom (openbox does), a full-screen one all of it.
bool framedAsNew(const QWindow* handle)
{
    return !(handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The frame last seen around a window framed as a new one is: the frame to expect once only
// maximised windows are up.
QMargins& lastNewWindowFrame()
{
    static QMargins margins;
    return margins;
}

// The frame the window manager will put around the window: known once a window of the
// program is mapped, the owner's first.
QMargins expectedFrame(const QWidget* window, const QWidget* owner)
{
    QList<const QWidget*> known{window, owner};
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other->isVisible())
            known << other;
    QMargins unusual;
    for (const QWidget* w : known)
        if (const QWindow* handle = w ? w->windowHandle() : nullptr; handle && handle->isVisible()
            && !handle->frameMargins().isNull()) {
            if (framedAsNew(handle))
                return lastNewWindowFrame() = handle->frameMargins();
            if (unusual.isNull())
                unusual = handle->frameMargins();
        }
    return lastNewWindowFrame().isNull() ? unusual : lastNewWindowFrame();
}

// Qt rounds a frame to whole units at a fractional scale, a side down by up to half a unit: a
// unit more on each framed side keeps the window inside.
QMargins roundedUp(QMargins margins, const QWidget* window)
{
    const qreal scale = window->devicePixelRatioF();
    if (scale == std::floor(scale))
        return margins;
    const auto up = [](int side) { return side > 0 ? side + 1 : side; };
    return {up(margins.left()), up(margins.top()), up(margins.right()), up(margins.bottom())};
}

// Places a dialog where Qt centres one over its owner, by the frame a new window gets: Qt goes
// by the first frame it finds, a maximised owner's too, and for one without sides guesses a
// frame of 10 by 40 units.
void centreAsQtWould(QWidget* dialog, const QWidget* owner, QMargins frame)
{
    const QPoint centre = owner->mapToGlobal(QPoint(owner->width() / 2, owner->height() / 2));
    dialog->move(centre - QPoint(dialog->width() / 2 + frame.left(), dialog->height() / 2 + frame.top()));
    // Still no place of its own: Qt centres it again at its next show.
    dialog->setAttribute(Qt::WA_Moved, false);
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
    const QMargins margins = roundedUp(expectedFrame(window, owner), window);
    if (margins.isNull() && !unframed().contains(window))
        unframed() << window;
    // Until the window manager has framed a window, Qt takes its position for the inside's.
    const QWindow* handle = window->windowHandle();
    const bool mapped = handle && handle->isVisible();
    const QPoint unknownFrame = handle && handle->frameMargins().isNull() ? QPoint(margins.left(), margins.top()) : QPoint();
    // Framed after its map, a window knows its frame's place before its widget does.
    const bool frameUnseen = mapped && !handle->frameMargins().isNull() && window->pos() != handle->framePosition();
    QRect outer(frameUnseen ? handle->framePosition() : window->pos() - unknownFrame, window->size().grownBy(margins));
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
    // Placed by its inside: a frame's place would be taken for the inside's under the gravity
    // Qt chose before the window had a frame.
    if (frameUnseen)
        window->windowHandle()->setPosition(fitted.topLeft() + QPoint(margins.left(), margins.top()));
    else
        window->move(fitted.topLeft() + unknownFrame);
    // Kept inside, a window is no more placed than it was: Qt centres a dialog again at its next show.
    if (placed)
        window->setAttribute(Qt::WA_Moved, moved);
}

void keepInsideOnceCentred(QWindow* handle)
{
    const QPointer<QWidget> window = takeWindowOf(centredByQt(), handle);
    if (!window)
        return;
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (const QMargins frame = expectedFrame(window, owner); owner && owner->isVisible() && !frame.isNull())
        centreAsQtWould(window, owner, frame);
    keepInsideAvailableScreen(window);
}

void keepInsideOnceFramed(QWindow* handle)
{
    // The window manager may frame a window only after its first expose (one started after the
    // program): it stays waiting until then.
    if (!handle->isExposed() || handle->frameMargins().isNull())
        return;
    if (framedAsNew(handle))
        lastNewWindowFrame() = handle->frameMargins();
    const QPointer<QWidget> window = takeWindowOf(unframed(), handle);
    // Once the expose is done; only the first framed one, so that a place the user chose stays.
    if (window)
        QTimer::singleShot(0, window, [window] {
            if (window && window->isVisible())
                keepInsideAvailableScreen(window);
        });
}

}
