#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// Icons drawn from the bundled SVGs at build time: a header of the SVG's own size and the
// picture's size, then the picture's premultiplied ARGB32 pixels.
namespace vm::iconraster {

// "NAME-SIDE.raw": the picture drawn to fit SIDE x SIDE.
QString fileName(const QString& name, int side);
QByteArray encode(QSize svgSize, const QImage& picture);

struct Raster {
    QSize svgSize;
    QImage picture; // null when only the header was asked for
};
// Nothing for bytes too short or whose sizes disagree with their length.
std::optional<Raster> decode(const QByteArray& bytes, bool withPicture = true);

}
