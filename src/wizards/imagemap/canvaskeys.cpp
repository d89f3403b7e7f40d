/*
 * Translates keyboard actions on the picture into lists of pointer moves, presses and releases.
 * canvasState reads from the session what the editor is waiting for, and the place, adjust and
 * pick functions return a gesture only in the states that fit them. The session is only read here,
 * so nothing changes until the caller plays the gesture. An empty gesture means there is nothing
 * to do. Coordinates are picture pixels, with 0 to width - 1 and 0 to height - 1 lying on the
 * picture.
 */
#include "wizards/imagemap/canvaskeys.h"

#include "wizards/imagemap/editorterms.h"

#include <algorithm>

namespace vm::imagemap {

namespace {
using Kind = PointerStep::Kind;

// The smallest figures the keyboard makes: a band must be more than 2 pixels each way, a
// circle's radius must round to 3.
constexpr int kSmallestSide = 3;
// The span is the diameter, so 6 pixels give the radius of 3.
constexpr int kSmallestCircleSpan = 6;
// Corners of a placed polygon further apart than the closing distance.
constexpr int kSmallestPolygonHalf = 6;
// Half sizes, measured from the centre: the polygon is 64 x 48 where the picture has room.
constexpr int kPlacedPolygonHalfWidth = 32;
constexpr int kPlacedPolygonHalfHeight = 24;

bool isShapeTool(const ImageMapSession& s) { return s.currentTool == kRectangle || s.currentTool == kCircle; }

Gesture click(QPoint at) { return {{Kind::Move, at}, {Kind::Down, at}, {Kind::Up, at}}; }

Gesture dragFrom(QPoint from, QPoint to) { return {{Kind::Move, from}, {Kind::Down, from}, {Kind::Move, to}, {Kind::Up, to}}; }

// A step within [low, high] that never pushes further out what is out already.
int clampStep(int step, int low, int high) { return std::clamp(step, std::min(low, 0), std::max(high, 0)); }

// Needs a picture of at least 1 x 1, since std::clamp is undefined when its upper limit is below
// the lower one. The callers get here only after canvasState has ruled out an empty picture.
QPoint onPicture(const ImageMapSession& s, QPoint p)
{
    return {std::clamp(p.x(), 0, s.imageWidth - 1), std::clamp(p.y(), 0, s.imageHeight - 1)};
}

// A circle band from its centre, along the side with the most room: the band's end stays on
// the picture, and its length is the circle's span.
Gesture circleBand(const ImageMapSession& s, QPoint centre, int span)
{
    // Without this, a centre off the picture would give some of the distances below the wrong
    // sign.
    centre = onPicture(s, centre);
    // The distances to the right, left, bottom and top edges. With equal room the earlier entry
    // wins, since max_element returns the first of equals. In a 100 x 80 picture with the centre
    // at (20, 40) they are 79, 20, 39 and 40, so the band goes right, and a span of 48 ends it at
    // (68, 40).
    const QPoint room[] = {{s.imageWidth - 1 - centre.x(), 0}, {-centre.x(), 0},
                           {0, s.imageHeight - 1 - centre.y()}, {0, -centre.y()}};
    const QPoint* widest = std::max_element(std::begin(room), std::end(room),
                                            [](QPoint a, QPoint b) { return a.manhattanLength() < b.manhattanLength(); });
    span = std::min(span, widest->manhattanLength());
    if (span < kSmallestCircleSpan)
        return {};
    // A unit step along the chosen side; one of its two parts is 0, so the band is level or
    // upright.
    const QPoint direction(widest->x() == 0 ? 0 : (widest->x() > 0 ? 1 : -1), widest->y() == 0 ? 0 : (widest->y() > 0 ? 1 : -1));
    return dragFrom(centre, centre + direction * span);
}

Gesture placePolygon(const ImageMapSession& s, QPoint centre)
{
    if (!s.lnPoly.isEmpty()) {
        // One started with the mouse: close it on its first corner once it has three.
        if (s.lnPoly.size() < 3)
            return {};
        return click(s.lnPoly.first().p1().toPoint());
    }
    // Each half is limited so that both opposite corners fit. A picture 13 pixels wide gives 6,
    // which is just enough; one 12 pixels wide gives 5, and no polygon is placed.
    const int halfWidth = std::min(kPlacedPolygonHalfWidth, (s.imageWidth - 1) / 2);
    const int halfHeight = std::min(kPlacedPolygonHalfHeight, (s.imageHeight - 1) / 2);
    if (halfWidth < kSmallestPolygonHalf || halfHeight < kSmallestPolygonHalf)
        return {};
    // The limits cannot cross, because each half size is at most half of the last pixel's
    // position.
    const QPoint c(std::clamp(centre.x(), halfWidth, s.imageWidth - 1 - halfWidth),
                   std::clamp(centre.y(), halfHeight, s.imageHeight - 1 - halfHeight));
    // A diamond, clockwise from the top. The fifth click repeats the first corner, which closes
    // the figure.
    const QPoint corners[] = {c - QPoint(0, halfHeight), c + QPoint(halfWidth, 0), c + QPoint(0, halfHeight),
                              c - QPoint(halfWidth, 0), c - QPoint(0, halfHeight)};
    Gesture steps;
    for (const QPoint corner : corners)
        steps << click(corner);
    return steps;
}

QRect waitingBand(const ImageMapSession& s)
{
    return QRect(QPoint(int(s.rectX1), int(s.rectY1)), QPoint(int(s.rectX2), int(s.rectY2)));
}

// The length of the band that draws this circle again: a radius of 24 gives 48.
int waitingSpan(const ImageMapSession& s) { return int(std::lround(2 * s.circle.radius)); }

// A waiting figure is changed by drawing it anew with a complete drag, not by moving the existing
// one.
Gesture adjustWaiting(const ImageMapSession& s, int dx, int dy, bool resize)
{
    if (s.currentTool == kCircle) {
        const QPoint centre(int(s.circle.x), int(s.circle.y));
        const int span = waitingSpan(s);
        // Twice the step, so that the radius changes by dx + dy. Shrinking stops at 6: a span of 8
        // with a step of -3 would come to 2 and stays at 6. A circle already smaller keeps its
        // size as the lower limit.
        if (resize)
            return circleBand(s, centre, std::max(span + 2 * (dx + dy), std::min(span, kSmallestCircleSpan)));
        return circleBand(s, onPicture(s, centre + QPoint(dx, dy)), span);
    }
    const QRect band = waitingBand(s);
    if (resize) {
        // QRect counts both end pixels, so width() - 1 is the distance between the corners. With
        // left 10 and right 20, a step of -15 stops at 13, the smallest side of 3. The limits are
        // widened to take in the present corner, so a figure already too small or past the edge
        // does not jump.
        const int right = std::clamp(band.right() + dx, band.left() + std::min(band.width() - 1, kSmallestSide),
                                     std::max(band.right(), s.imageWidth - 1));
        const int bottom = std::clamp(band.bottom() + dy, band.top() + std::min(band.height() - 1, kSmallestSide),
                                      std::max(band.bottom(), s.imageHeight - 1));
        return dragFrom(band.topLeft(), {right, bottom});
    }
    // The step is limited, not each corner, so the figure keeps its size at an edge: with right at
    // 95 in a picture 100 wide, a step of 10 becomes 4.
    const QPoint step(clampStep(dx, -band.left(), s.imageWidth - 1 - band.right()),
                      clampStep(dy, -band.top(), s.imageHeight - 1 - band.bottom()));
    return dragFrom(band.topLeft() + step, band.bottomRight() + step);
}

// Acts on the tracker of a picked area by dragging its corner handle to resize, or its middle to
// move. A change that the limits reduce to nothing gives no gesture, so no press is sent.
Gesture adjustTracker(const ImageMapSession& s, int dx, int dy, bool resize)
{
    const TrackerRect& r = s.trackerRect;
    if (resize) {
        // The bottom-right handle, dragged to where the new corner's last pixel lies.
        const TrackerRect handle = handleSquare(r, 4);
        const QPoint grab(handle.Left + handle.Width / 2, handle.Top + handle.Height / 2);
        const bool circle = s.currentTool == kCircle;
        const int smallest = circle ? kSmallestCircleSpan : kSmallestSide;
        // The new side lies between the smallest size and the room up to the picture's edge, both
        // widened to include the present side. With Left 40 and Width 50 in a picture 100 wide the
        // room is 60, so a step of 20 gives 60 and not 70.
        const auto side = [&](int now, int step, int room) { return std::clamp(now + step, std::min(now, smallest), std::max(now, room)); };
        int width = side(r.Width, circle ? dx + dy : dx, s.imageWidth - r.Left);
        int height = side(r.Height, circle ? dx + dy : dy, s.imageHeight - r.Top);
        // Both sides take the smaller result, which keeps the circle round and within the tighter
        // edge.
        if (circle)
            width = height = std::min(width, height);
        if (width == r.Width && height == r.Height)
            return {};
        return dragFrom(grab, {r.Left + width - 1, r.Top + height - 1});
    }
    const QPoint step(clampStep(dx, -r.Left, s.imageWidth - 1 - r.right()),
                      clampStep(dy, -r.Top, s.imageHeight - 1 - r.bottom()));
    if (step.isNull())
        return {};
    const QPoint grab(r.Left + r.Width / 2, r.Top + r.Height / 2);
    return dragFrom(grab, grab + step);
}

// Points on the edge itself do not count as inside.
bool strictlyInside(const ShapeSlot& shape, QPoint p)
{
    return p.x() > shape.left && p.x() < shape.left + shape.width && p.y() > shape.top && p.y() < shape.top + shape.height;
}
}

// The order of the tests matters: a missing picture rules out everything else, and select mode is
// settled before the drawing tools are looked at.
CanvasState canvasState(const ImageMapSession& s)
{
    if (s.imageWidth <= 0 || s.imageHeight <= 0)
        return CanvasState::Idle;
    if (s.selectMode) {
        if (s.awaitingPick)
            return CanvasState::Picking;
        return isShapeTool(s) && s.isDragging == 0 ? CanvasState::Editing : CanvasState::Idle;
    }
    // The enabled link button is the sign that a finished figure waits for its link. Only
    // rectangles and circles get this state; the polygon tool goes on to Placing.
    if (isShapeTool(s) && s.buttons[std::size_t(kLink)].enabled && !s.isDrawing)
        return CanvasState::Waiting;
    if (isShapeTool(s) || s.currentTool == kPolygon)
        return CanvasState::Placing;
    return CanvasState::Idle;
}

Gesture placeGesture(const ImageMapSession& s, QPoint centre)
{
    if (canvasState(s) != CanvasState::Placing)
        return {};
    if (s.currentTool == kPolygon)
        return placePolygon(s, centre);
    if (s.currentTool == kCircle)
        return circleBand(s, centre, 2 * kPlacedRadius);
    // The drag ends at top left plus size, and that point must be on the picture too, hence the -
    // 1. In a 100 x 80 picture with the centre at (50, 40), the drag runs from (18, 16) to (82,
    // 64).
    const int width = std::min(kPlacedWidth, s.imageWidth - 1);
    const int height = std::min(kPlacedHeight, s.imageHeight - 1);
    if (width < kSmallestSide || height < kSmallestSide)
        return {};
    const QPoint topLeft(std::clamp(centre.x() - width / 2, 0, s.imageWidth - 1 - width),
                         std::clamp(centre.y() - height / 2, 0, s.imageHeight - 1 - height));
    return dragFrom(topLeft, topLeft + QPoint(width, height));
}

Gesture adjustGesture(const ImageMapSession& s, int dx, int dy, bool resize)
{
    switch (canvasState(s)) {
    case CanvasState::Waiting: return adjustWaiting(s, dx, dy, resize);
    case CanvasState::Editing: return adjustTracker(s, dx, dy, resize);
    default: return {};
    }
}

// Counting starts at 1, so slot 0 is never offered.
QList<int> pickableSlots(const ImageMapSession& s)
{
    QList<int> pickable;
    for (int i = 1; i < kShapeSlots; ++i) {
        if (s.Sh[std::size_t(i)].visible && !s.Sh[std::size_t(i)].grey)
            pickable << i;
    }
    return pickable;
}

Gesture pickGesture(const ImageMapSession& s, int slot)
{
    if (canvasState(s) != CanvasState::Picking || !pickableSlots(s).contains(slot))
        return {};
    // A pick takes the first area under the point: find one that only `slot` covers.
    const ShapeSlot& shape = s.Sh[std::size_t(slot)];
    // Only lower slots are checked, as they would win the pick; a higher slot over the same point
    // does no harm.
    const auto coveredEarlier = [&](QPoint p) {
        for (int i = 1; i < slot; ++i) {
            const ShapeSlot& other = s.Sh[std::size_t(i)];
            if (other.visible && !other.grey && strictlyInside(other, p))
                return true;
        }
        return false;
    };
    constexpr int kTries = 9;
    for (int i = 0; i < kTries * kTries; ++i) {
        // The middle first, then a grid over the whole area.
        const int gx = i == 0 ? kTries / 2 : (i - 1) % kTries;
        const int gy = i == 0 ? kTries / 2 : (i - 1) / kTries % kTries;
        // The points lie at tenths of the area: with left 20 and width 100 the first try is at x
        // 70, the middle. Rounding down can put a point on the edge of a tiny area, which the test
        // below turns away.
        const QPoint p(int(std::floor(shape.left + shape.width * (gx + 1) / (kTries + 1))),
                       int(std::floor(shape.top + shape.height * (gy + 1) / (kTries + 1))));
        if (strictlyInside(shape, p) && !coveredEarlier(p))
            return click(p);
    }
    return {};
}

bool canvasTakesKey(CanvasState state, int key, Qt::KeyboardModifiers modifiers)
{
    // Keys on the number pad carry an extra modifier; without this its Enter and arrows would be
    // refused.
    modifiers &= ~Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return state != CanvasState::Idle && modifiers == Qt::NoModifier;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Shift and Ctrl may go with an arrow, while Alt or another modifier leaves the key to the
        // program. Placing takes no arrows, as there is no figure to move yet.
        return (state == CanvasState::Picking || state == CanvasState::Waiting || state == CanvasState::Editing)
            && (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier;
    default: return false;
    }
}

QRect adjustedFigure(const ImageMapSession& s)
{
    switch (canvasState(s)) {
    case CanvasState::Waiting:
        if (s.currentTool == kCircle) {
            // Rounded up so that the rectangle holds the whole circle: a radius of 24.3 gives 25
            // and a side of 51.
            const int radius = int(std::ceil(s.circle.radius));
            return QRect(int(s.circle.x) - radius, int(s.circle.y) - radius, 2 * radius + 1, 2 * radius + 1);
        }
        return waitingBand(s);
    case CanvasState::Editing:
        return QRect(s.trackerRect.Left, s.trackerRect.Top, s.trackerRect.Width, s.trackerRect.Height);
    default: return {};
    }
}

}
