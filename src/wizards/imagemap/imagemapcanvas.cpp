#include "wizards/imagemap/imagemapcanvas.h"

#include "wizards/imagemap/imagemapeditor.h"
#include "wizards/imagemap/picturefacts.h"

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
        for (int h = 0; h < 8; h += (item.handles == 8 ? 1 : 2))
            p.drawRect(frameRect(handleSquare(item.frame, h)));
        break;
    }
    }
}
}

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
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    setAccessibleName(QStringLiteral("Picture"));
    viewport()->setAccessibleName(QStringLiteral("Picture"));
    setFocusPolicy(Qt::StrongFocus);
}

void ImageMapCanvas::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    fitScrollBars();
    refresh();
}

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

QPoint ImageMapCanvas::picturePoint(const QPointF& pos) const
{
    return QPoint(int(std::floor(pos.x())), int(std::floor(pos.y()))) + offset();
}

bool ImageMapCanvas::onPicture(const QPoint& p) const
{
    return !m_picture.isNull() && QRect(QPoint(0, 0), m_picture.size()).contains(p);
}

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
    m_pressed = event->buttons() != Qt::NoButton;
    const QPoint p = picturePoint(event->position());
    m_last = p;
    handle([&] { m_editor.pointerUp(p.x(), p.y()); }, true);
}

void ImageMapCanvas::endDrag()
{
    m_pressed = false;
    if (m_editor.session().isDragging == 1)
        handle([&] { m_editor.pointerUp(m_last.x(), m_last.y()); }, true);
}

void ImageMapCanvas::hideEvent(QHideEvent* event)
{
    endDrag();
    QAbstractScrollArea::hideEvent(event);
}

void ImageMapCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QPoint keep = offset();
    fitScrollBars();
    horizontalScrollBar()->setValue(keep.x());
    verticalScrollBar()->setValue(keep.y());
}

void ImageMapCanvas::scrollContentsBy(int, int) { viewport()->update(); }

void ImageMapCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    p.setClipRegion(event->region());
    p.translate(-offset());
    if (m_picture.isNull())
        return;
    const QRect exposed = event->rect().translated(offset()) & m_picture.rect();
    p.drawPixmap(exposed, m_picture, exposed);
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
}

}
