/*
 * Packs an icon picture into a flat byte block and reads it back. The block is four 32-bit
 * integers in the machine's own byte order, then the pixel rows with no gaps; decode() checks the
 * sizes against the length before it copies pixels.
 */
#include "platform/windows/iconraster.h"

#include <cstdint>
#include <cstring>

namespace vm::iconraster {
namespace {
constexpr int kHeaderInts = 4;
constexpr qsizetype kHeaderBytes = kHeaderInts * qsizetype(sizeof(std::int32_t));
}

QString fileName(const QString& name, int side) { return QStringLiteral("%1-%2.raw").arg(name).arg(side); }

QByteArray encode(QSize svgSize, const QImage& picture)
{
    // One fixed format makes each pixel four bytes, which the row copy below and the length check
    // in decode() rely on.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::int32_t header[kHeaderInts] = {svgSize.width(), svgSize.height(), pixels.width(), pixels.height()};
    QByteArray bytes(reinterpret_cast<const char*>(header), kHeaderBytes);
    for (int y = 0; y < pixels.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), qsizetype(pixels.width()) * 4);
    return bytes;
}

std::optional<Raster> decode(const QByteArray& bytes, bool withPicture)
{
    if (bytes.size() < kHeaderBytes)
        return std::nullopt;
    std::int32_t header[kHeaderInts];
    std::memcpy(header, bytes.constData(), kHeaderBytes);
    const QSize svgSize(header[0], header[1]);
    const QSize size(header[2], header[3]);
    // The 4096 limit comes before the length test. A 16 x 16 picture must come to exactly 16 + 16
    // * 16 * 4 = 1040 bytes.
    if (!svgSize.isValid() || size.isEmpty() || size.width() > 4096 || size.height() > 4096
        || bytes.size() != kHeaderBytes + qsizetype(size.width()) * size.height() * 4)
        return std::nullopt;
    Raster raster{svgSize, {}};
    if (withPicture) {
        raster.picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(raster.picture.scanLine(y), bytes.constData() + kHeaderBytes + qsizetype(y) * size.width() * 4,
                        std::size_t(size.width()) * 4);
    }
    return raster;
}

}
