/*
 * Paints the two button icons into transparent 16 x 16 pixmaps with QPainter.
 */
#include "buttonpictures.h"

#include <QConicalGradient>
#include <QPainter>

namespace corvalin::detail {

QPixmap defaultColorPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 11, 11);
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    // Switched on only after the box is drawn, so the box keeps sharp pixel edges and just the
    // diagonal is smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    p.drawLine(QPointF(3, 13), QPointF(13, 3));
    return pixmap;
}

QPixmap customColorPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient wheel(QPointF(8, 8), 0);
    const QColor hues[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
    // Seven stops at 0, 1/6 and so on up to 1; red sits at both ends, so the wheel closes without
    // a seam.
    for (int i = 0; i < 7; ++i)
        wheel.setColorAt(i / 6.0, hues[i]);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(wheel);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6, 6, 4, 4));
    return pixmap;
}

}
