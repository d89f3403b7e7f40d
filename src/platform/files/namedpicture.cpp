/*
 * Loads a picture in two steps, a size-limited read of the file's bytes and a decode from memory,
 * and either can supply the reason for a null image. readOrPlaceholder() replaces both failures
 * with one drawn image, built on first use and shared afterwards.
 */
#include "platform/files/namedpicture.h"
#include "platform/files/regularfile.h"

#include <QCoreApplication>
#include <QPainter>

namespace vm::pictures {

QImage read(const QString& path, QString* why)
{
    QByteArray bytes;
    if (!regularfile::read(path, &bytes, why, kLargestPictureFile))
        return QImage();
    QImage image = decode(bytes);
    if (image.isNull() && why)
        *why = QCoreApplication::translate("Pictures", "not a picture this program can read");
    return image;
}

QImage decode(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

QImage placeholder()
{
    // A framed, crossed box: drawn, so it exists whatever resources are built in.
    static const QImage box = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::gray);
        // The outline lies on coordinates 0 to 15, the outermost pixels of the 16 by 16 image.
        p.drawRect(0, 0, 15, 15);
        p.drawLine(3, 3, 12, 12);
        p.drawLine(3, 12, 12, 3);
        return image;
    }();
    return box;
}

QImage readOrPlaceholder(const QString& path)
{
    const QImage image = read(path);
    return image.isNull() ? placeholder() : image;
}

}
