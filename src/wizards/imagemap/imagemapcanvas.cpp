/*
 * Shows the picture with its hot spots in a scrolling view and turns mouse and keyboard input into
 * pointer calls on the ImageMapEditor. Mouse positions are converted to picture pixels and passed
 * on inside handle(), which repaints, sets the cursor and emits edited. Keys that act on a hot
 * spot become either a gesture, a list of pointer steps that runGesture replays, or a
 * commandRequested signal. The figures themselves live in the editor's session, which paintEvent
 * reads afresh.
 */
#include "wizards/imagemap/imagemapcanvas.h"

#include "wizards/imagemap/editorterms.h"
#include "wizards/imagemap/imagemapeditor.h"
#include "wizards/imagemap/picturefacts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>

namespace vm::imagemap {

namespace {
const QColor kBlue(0, 0, 255);
const QColor kGrey(128, 128, 128);

QRectF frameRect(const TrackerRect& r) { return QRectF(r.Left, r.Top, r.Width, r.Height); }

// Figures drawn while editing: black on white dashes, readable on any picture.
void strokeTwice(QPainter& p, const std::function<void()>& draw)
{
    // Solid white goes first so that it shows in the gaps of the black dashes. draw runs twice and
    // must not set a pen itself.
    p.setPen(QPen(Qt::white, 1));
    draw();
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    draw();
}

void paintOverlayItem(QPainter& p, const OverlayItem& item)
{
    p.setBrush(item.hatched ? QBrush(Qt::black, Qt::BDiagPattern) : QBrush(Qt::NoBrush));
    switch (item.kind) {
    case OverlayItem::Kind::Band: {
        const QRectF r = QRectF(QPointF(item.band.x1, item.band.y1), QPointF(item.band.x2, item.band.y2)).normalized();
        // A refused figure is drawn at half strength; the opacity goes back to 1 so that later
        // items are not faded too.
        if (item.role == OverlayItem::Role::Refused)
            p.setOpacity(0.5);
        strokeTwice(p, [&] { p.drawRect(r); });
        p.setOpacity(1);
        break;
    }
    case OverlayItem::Kind::CircleOutline: {
        const CircleOutline& c = item.circle;
        if (item.role == OverlayItem::Role::Refused)
            p.setOpacity(0.5);
        strokeTwice(p, [&] { p.drawEllipse(QPointF(c.x, c.y), c.radius, c.radius * c.aspect); });
        p.setOpacity(1);
        break;
    }
    case OverlayItem::Kind::DragBox:
        strokeTwice(p, [&] { p.drawRect(frameRect(item.frame)); });
        break;
    case OverlayItem::Kind::DragCircle:
        strokeTwice(p, [&] { p.drawEllipse(frameRect(item.frame)); });
        break;
    case OverlayItem::Kind::Tracker: {
        p.setBrush(Qt::NoBrush);
        strokeTwice(p, [&] {
            if (item.handles == 8)
                p.drawRect(frameRect(item.frame));
            else
                p.drawEllipse(frameRect(item.frame));
        });
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::black);
        // Steps of 2 leave the even handles, the four corners, which are the ones resizeCircle
        // responds to.
        for (int h = 0; h < 8; h += (item.handles == 8 ? 1 : 2))
            p.drawRect(frameRect(handleSquare(item.frame, h)));
        break;
    }
    }
}
}

// The numbers 5 to 9 are those of kHandleCursors; its 1, for a point outside, ends in the default
// arrow.
QCursor cursorForPointer(int pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 99: {
        // The pick pointer: a cross with a small frame to pick by.
        QPixmap pix(24, 24);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        // White 3 wide, then black 1 wide over it, gives the lines a light rim. The cursor's hot
        // spot is (1, 1), where the two long lines meet.
        for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
            p.setPen(QPen(colour, width));
            p.drawLine(1, 1, 1, 11);
            p.drawLine(1, 1, 11, 1);
            p.drawRect(10, 10, 11, 11);
        }
        return QCursor(pix, 1, 1);
    }
    default: return Qt::ArrowCursor;
    }
}

ImageMapCanvas::ImageMapCanvas(ImageMapEditor& editor, QWidget* parent)
    : QAbstractScrollArea(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("picZ"));
    horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    // Bars that stay on keep the viewport size independent of the scroll range, so fitScrollBars
    // cannot cause another resize.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Moves without a button held must arrive too, so that the cursor can change over a handle.
    viewport()->setMouseTracking(true);
    setAccessibleName(QStringLiteral("Picture"));
    viewport()->setAccessibleName(QStringLiteral("Picture"));
    setAccessibleName(QStringLiteral("Picture"));
    setAccessibleDescription(QStringLiteral(
        "Enter places a hotspot of the chosen shape. Arrow keys move the hotspot, Shift with the arrows "
        "resizes it, Ctrl makes the steps larger. Enter then creates its hyperlink or confirms it. "
        "After Select, the arrow keys choose a hotspot and Enter selects it."));
    setFocusPolicy(Qt::StrongFocus);
}

void ImageMapCanvas::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    fitScrollBars();
    refresh();
}

// Returns the view to the top-left corner; resizeEvent therefore saves and restores the offset
// around it. Where FitScrollBars gives no step, the bar keeps its earlier one.
void ImageMapCanvas::fitScrollBars()
{
    const QSize view = viewport()->size();
    const std::pair<QScrollBar*, ScrollFit> bars[] = {
        {horizontalScrollBar(), FitScrollBars(m_picture.width(), view.width())},
        {verticalScrollBar(), FitScrollBars(m_picture.height(), view.height())},
    };
    for (const auto& [bar, fit] : bars) {
        bar->setValue(0);
        bar->setRange(0, fit.maximum);
        if (fit.step) {
            bar->setPageStep(*fit.step);
            bar->setSingleStep(*fit.step);
        }
    }
}

QPoint ImageMapCanvas::offset() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

// Floor and not a cast, which rounds towards zero: in a drag beyond the left edge -0.5 has to
// become -1. With the bar at 30, 12.7 becomes 42.
QPoint ImageMapCanvas::picturePoint(const QPointF& pos) const
{
    return QPoint(int(std::floor(pos.x())), int(std::floor(pos.y()))) + offset();
}

bool ImageMapCanvas::onPicture(const QPoint& p) const
{
    return !m_picture.isNull() && QRect(QPoint(0, 0), m_picture.size()).contains(p);
}

// Covers the overlay and the last open polygon line. The 3 pixels allow for the pen and give a
// level or upright line an area. Placed shapes and edges are left out, so a change to those needs
// handle() with everything set.
QRect ImageMapCanvas::overlayArea() const
{
    QRect area;
    for (const OverlayItem& item : m_editor.session().overlay)
        area |= item.area();
    const QList<QLineF>& open = m_editor.session().lnPoly;
    if (!open.isEmpty())
        area |= QRectF(open.last().p1(), open.last().p2()).normalized().toAlignedRect().adjusted(-3, -3, 3, 3);
    return area;
}

// The area is measured before and after the event, since a figure must be wiped where it was and
// drawn where it now is. The event may change the editor's pointer number too, so the cursor is
// set again before edited is emitted.
template <typename F> void ImageMapCanvas::handle(F&& event, bool everything)
{
    const QRect before = overlayArea();
    event();
    if (everything)
        viewport()->update();
    else
        viewport()->update((before | overlayArea()).translated(-offset()));
    updateCursor();
    emit edited();
}

void ImageMapCanvas::updateCursor() { viewport()->setCursor(cursorForPointer(m_editor.pointer())); }

void ImageMapCanvas::refresh()
{
    viewport()->update();
    updateCursor();
}

void ImageMapCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = picturePoint(event->position());
    if (!onPicture(p))
        return;   // the empty viewport around the picture
    m_last = p;
    m_pressed = true;
    handle([&] { m_editor.pointerDown(p.x(), p.y()); }, false);
}

// Scrolls by the distance the pointer is past the view: 405 in a view 400 wide moves the bar by 5.
// setValue keeps it within its range.
void ImageMapCanvas::scrollTowards(const QPointF& pos)
{
    const QRectF view = viewport()->rect();
    const auto push = [](QScrollBar* bar, double value, double low, double high) {
        if (value < low)
            bar->setValue(bar->value() - int(std::ceil(low - value)));
        else if (value > high)
            bar->setValue(bar->value() + int(std::ceil(value - high)));
    };
    push(horizontalScrollBar(), pos.x(), view.left(), view.right());
    push(verticalScrollBar(), pos.y(), view.top(), view.bottom());
}

void ImageMapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const bool dragging = m_editor.session().isDragging == 1;
    // Scroll first: picturePoint adds the offset, so the point has to be taken with the new one.
    // Without a drag or a press, moves off the picture are dropped.
    if (dragging)
        scrollTowards(event->position());
    const QPoint p = picturePoint(event->position());
    if (!dragging && !m_pressed && !onPicture(p))
        return;
    m_last = p;
    handle([&] { m_editor.pointerMove(p.x(), p.y()); }, false);
}

void ImageMapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the release of a press on the picture counts.
    if (!m_pressed)
        return;
    // Stays set while another button is still held, so that button's release reaches the editor as
    // well.
    m_pressed = event->buttons() != Qt::NoButton;
    const QPoint p = picturePoint(event->position());
    m_last = p;
    handle([&] { m_editor.pointerUp(p.x(), p.y()); }, true);
}

// Ends an open drag at the last known point, as if the button had been released there. Clearing
// m_pressed makes mouseReleaseEvent ignore a real release that follows.
void ImageMapCanvas::endDrag()
{
    m_pressed = false;
    if (m_editor.session().isDragging == 1)
        handle([&] { m_editor.pointerUp(m_last.x(), m_last.y()); }, true);
}

// The steps go through the same editor calls as the mouse, all in one handle(), so edited is
// emitted once for the whole gesture. The figure is scrolled into view last, when its final place
// is known.
void ImageMapCanvas::runGesture(const Gesture& steps)
{
    if (steps.isEmpty())
        return;
    handle(
        [&] {
            for (const PointerStep& step : steps) {
                switch (step.kind) {
                case PointerStep::Kind::Move: m_editor.pointerMove(step.at.x(), step.at.y()); break;
                case PointerStep::Kind::Down: m_editor.pointerDown(step.at.x(), step.at.y()); break;
                case PointerStep::Kind::Up: m_editor.pointerUp(step.at.x(), step.at.y()); break;
                }
                m_last = step.at;
            }
        },
        true);
    scrollIntoView(adjustedFigure(m_editor.session()));
}

// Slot number of the area Enter would pick, 0 for none. A remembered candidate that is no longer
// pickable gives way to the first one, without m_pickCandidate being changed.
int ImageMapCanvas::pickCandidate() const
{
    const ImageMapSession& s = m_editor.session();
    if (canvasState(s) != CanvasState::Picking)
        return 0;
    const QList<int> pickable = pickableSlots(s);
    if (pickable.isEmpty())
        return 0;
    return pickable.contains(m_pickCandidate) ? m_pickCandidate : pickable.first();
}

void ImageMapCanvas::cyclePickCandidate(int by)
{
    const QList<int> pickable = pickableSlots(m_editor.session());
    if (pickable.isEmpty())
        return;
    // Adding the size before the remainder lets a step back wrap round: with 3 areas, position 0
    // and by -1 give 2.
    const qsizetype at = pickable.indexOf(pickCandidate());
    m_pickCandidate = pickable.at((at + by + pickable.size()) % pickable.size());
    const ShapeSlot& shape = m_editor.session().Sh[std::size_t(m_pickCandidate)];
    scrollIntoView(shape.bounds().toAlignedRect());
    viewport()->update();
}

QPoint ImageMapCanvas::visibleCentre() const
{
    const QRect shown = QRect(offset(), viewport()->size()) & m_picture.rect();
    return shown.isEmpty() ? m_picture.rect().center() : shown.center();
}

void ImageMapCanvas::scrollIntoView(const QRect& area)
{
    if (area.isEmpty())
        return;
    constexpr int kMargin = 8;
    const auto bring = [](QScrollBar* bar, int low, int high, int view) {
        // The far edge is brought in first and the near edge last, so an area larger than the view
        // shows its left or top: 50 to 200 in a view of 100 goes to 108, then back to 42.
        if (high + kMargin > bar->value() + view)
            bar->setValue(high + kMargin - view);
        if (low - kMargin < bar->value())
            bar->setValue(low - kMargin);
    };
    bring(horizontalScrollBar(), area.left(), area.right(), viewport()->width());
    bring(verticalScrollBar(), area.top(), area.bottom(), viewport()->height());
}

bool ImageMapCanvas::event(QEvent* event)
{
    // The owner's shortcuts reach into a tool window: the picture's own keys come first.
    if (event->type() == QEvent::ShortcutOverride) {
        // An accepted override comes back as an ordinary key press for keyPressEvent, so
        // canvasTakesKey has to agree with the keys that method uses in each state.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (canvasTakesKey(canvasState(m_editor.session()), key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ImageMapCanvas::keyPressEvent(QKeyEvent* event)
{
    const ImageMapSession& s = m_editor.session();
    const CanvasState state = canvasState(s);
    // Enter on the number pad carries this flag and has to count as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (mods != Qt::NoModifier)
            break;
        switch (state) {
        case CanvasState::Placing: runGesture(placeGesture(s, visibleCentre())); return;
        case CanvasState::Waiting: emit commandRequested(kLink); return;
        case CanvasState::Picking: runGesture(pickGesture(s, pickCandidate())); return;
        case CanvasState::Editing: emit commandRequested(kConfirm); return;
        case CanvasState::Idle: break;
        }
        break;
    default: break;
    }
    const bool arrow = dx != 0 || dy != 0;
    if (arrow && (mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier) {
        if (state == CanvasState::Picking) {
            // One of the two is 0, so left and up step back and right and down step on.
            cyclePickCandidate(dx + dy);
            return;
        }
        if (state == CanvasState::Waiting || state == CanvasState::Editing) {
            const int step = mods & Qt::ControlModifier ? 10 : 1;
            runGesture(adjustGesture(s, dx * step, dy * step, mods & Qt::ShiftModifier));
            return;
        }
    }
    // Otherwise the arrows scroll the picture.
    QAbstractScrollArea::keyPressEvent(event);
}

void ImageMapCanvas::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ImageMapCanvas::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ImageMapCanvas::hideEvent(QHideEvent* event)
{
    endDrag();
    QAbstractScrollArea::hideEvent(event);
}

void ImageMapCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // fitScrollBars sets the bars to 0; putting the offset back lets setValue cut it to the new
    // range.
    const QPoint keep = offset();
    fitScrollBars();
    horizontalScrollBar()->setValue(keep.x());
    verticalScrollBar()->setValue(keep.y());
}

// The focus frame stays put while the picture moves, so the view is repainted whole instead of
// shifted.
void ImageMapCanvas::scrollContentsBy(int, int) { viewport()->update(); }

// Paints from back to front: picture, placed shapes, polygon edges, the open polygon, the overlay,
// then the keyboard marks. From the translate on, coordinates are picture pixels, so figures are
// drawn with the session's own numbers.
void ImageMapCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    p.setClipRegion(event->region());
    p.translate(-offset());
    if (!m_picture.isNull()) {
        const QRect exposed = event->rect().translated(offset()) & m_picture.rect();
        p.drawPixmap(exposed, m_picture, exposed);
    }
    const ImageMapSession& s = m_editor.session();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    for (const ShapeSlot& shape : s.Sh) {
        if (!shape.visible)
            continue;
        p.setPen(QPen(shape.grey ? kGrey : kBlue, 2));
        if (shape.kind == ShapeKind::Rectangle)
            p.drawRect(shape.bounds());
        else
            p.drawEllipse(shape.bounds());
    }
    for (const EdgeSlot& edge : s.Line1) {
        if (!edge.visible)
            continue;
        p.setPen(QPen(edge.grey ? kGrey : kBlue, 2));
        p.drawLine(edge.line);
    }
    p.setPen(QPen(Qt::black, 1));
    for (const QLineF& line : s.lnPoly)
        p.drawLine(line);
    for (const OverlayItem& item : s.overlay)
        paintOverlayItem(p, item);
    if (!hasFocus())
        return;
    // Where the keyboard is: the area Enter would pick, and a frame round the view.
    if (const int candidate = pickCandidate()) {
        p.setBrush(Qt::NoBrush);
        strokeTwice(p, [&] { p.drawRect(s.Sh[std::size_t(candidate)].bounds().adjusted(-3, -3, 3, 3)); });
    }
    // The frame round the view is in viewport coordinates, so the scroll shift has to go.
    p.resetTransform();
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

}
