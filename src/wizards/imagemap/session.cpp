/*
 * Finds the rectangle an overlay item covers by boxing its geometry according to its kind and then
 * widening the box for the pen.
 */
#include "wizards/imagemap/session.h"

namespace vm::imagemap {

QRect OverlayItem::area() const
{
    constexpr int pen = 2;
    QRectF box;
    switch (kind) {
    case Kind::Band:
        box = QRectF(QPointF(band.x1, band.y1), QPointF(band.x2, band.y2)).normalized();
        break;
    case Kind::CircleOutline: {
        const double ry = circle.radius * circle.aspect;
        box = QRectF(circle.x - circle.radius, circle.y - ry, 2 * circle.radius, 2 * ry);
        break;
    }
    case Kind::DragBox:
    case Kind::DragCircle:
        box = QRectF(frame.Left, frame.Top, frame.Width, frame.Height).normalized();
        break;
    case Kind::Tracker:
        // The handles lie up to 7 pixels outside the frame and are 5 pixels wide.
        box = QRectF(frame.Left, frame.Top, frame.Width, frame.Height).normalized().adjusted(-7, -7, 8, 8);
        break;
    }
    // Fractions round outward, and the extra pixel takes in the far edge that a QRect leaves out:
    // a side from 10 to 20 covers pixels 8 to 22.
    return box.toAlignedRect().adjusted(-pen, -pen, pen + 1, pen + 1);
}

}
