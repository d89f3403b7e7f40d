/*
 * Shows a palette picture and keeps one optional marker on its cells. Mouse moves and arrow keys
 * both end in markCell, which clamps the cell, stores it and emits its colour; a click does the
 * same before it emits the choice. Setting a picture or hiding the marker clears the position.
 */
#include "paletteview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace corvalin::detail {

PaletteView::PaletteView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picColor"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setAccessibleName(tr("Colour palette"));
}

void PaletteView::setPicture(const QImage* picture)
{
    // Only the pointer is kept, so the image must outlive its use here.
    m_picture = picture;
    m_marker.reset();
    setFixedSize(picture ? picture->size() : QSize());
    update();
}

void PaletteView::hideMarker()
{
    m_marker.reset();
    update();
}

QPoint PaletteView::markerTopLeft() const
{
    return m_marker ? QPoint(m_marker->x() * CellPitch, m_marker->y() * CellPitch) : QPoint(-1, -1);
}

int PaletteView::rows() const
{
    // The closing grid line is taken off first: a height of 121 gives 12 rows.
    return m_picture ? (m_picture->height() - 1) / CellPitch : 0;
}

void PaletteView::markCell(int col, int row)
{
    if (!m_picture || rows() == 0)
        return;
    // The last grid line, at x = 210, divides to column 21 and is pulled back to 20. Arrow keys at
    // an edge stay on the edge cell the same way.
    col = qBound(0, col, PaletteColumns - 1);
    row = qBound(0, row, rows() - 1);
    m_marker = QPoint(col, row);
    update();
    // The middle of the cell, so a pointer resting on a grid line still gives the cell's colour.
    const QRgb rgb = m_picture->pixel(col * CellPitch + CellPitch / 2, row * CellPitch + CellPitch / 2);
    emit cellHovered(qint32(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16)));
}

bool PaletteView::trackPointer(QPoint pos)
{
    if (!rect().contains(pos))
        return false;
    markCell(pos.x() / CellPitch, pos.y() / CellPitch);
    // Without a picture markCell sets nothing, and the release handler then reports no choice.
    return m_marker.has_value();
}

void PaletteView::paintEvent(QPaintEvent*)
{
    if (!m_picture)
        return;
    QPainter p(this);
    p.drawImage(0, 0, *m_picture);
    if (m_marker) {
        p.setPen(Qt::white);
        const QPoint topLeft = markerTopLeft();
        p.drawRect(topLeft.x(), topLeft.y(), CellPitch, CellPitch); // 11 x 11 pixels
    }
}

void PaletteView::mouseMoveEvent(QMouseEvent* event)
{
    trackPointer(event->position().toPoint());
}

void PaletteView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the view chooses nothing, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && trackPointer(event->position().toPoint()))
        emit cellChosen();
}

void PaletteView::keyPressEvent(QKeyEvent* event)
{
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
        if (m_marker)
            emit cellChosen();
        return;
    default:
        // Ignored keys go on to the parent widget.
        event->ignore();
        return;
    }
    // The first arrow shows the marker on the top-left cell; later ones move it.
    if (m_marker)
        markCell(m_marker->x() + dx, m_marker->y() + dy);
    else
        markCell(0, 0);
}

}
