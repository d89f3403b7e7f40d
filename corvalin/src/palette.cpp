/*
 * Computes the colour of each palette cell from its row and column, or from a table, and paints
 * the cells into pictures. Each palette has its own function giving RRGGBB; paletteCellColor
 * checks the position, swaps the bytes to BBGGRR and snaps if asked. buildImage draws from that
 * same function, so pictures and numbers agree. All ten pictures, five palettes with and without
 * snapping, are built together on the first request.
 */
#include <corvalin/palette.h>

#include "palettetables.h"

#include <array>

namespace corvalin {

namespace {
constexpr quint32 kStep = 0x33;

// Palettes are described in RRGGBB, as designers write them; colour numbers are BBGGRR.
constexpr qint32 fromRrggbb(quint32 rgb)
{
    // Swaps the outer bytes and keeps green: 0xFF8000 becomes 0x0080FF.
    return qint32(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

constexpr quint32 rrggbb(quint32 r, quint32 g, quint32 b)
{
    return (r << 16) | (g << 8) | b;
}

constexpr std::array<quint32, 12> kCubeColumn = {0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
                                                 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

constexpr std::array<quint32, 10> kMacSteps = {0x11, 0x22, 0x44, 0x55, 0x77, 0x88, 0xAA, 0xBB, 0xDD, 0xEE};

// Columns 0-2 of the cube and tone palettes: black, a column of basics, black.
quint32 basicsColumn(int row, int col)
{
    // kCubeColumn has 12 entries, so the row must be below 12; paletteCellColor's range check sees
    // to that.
    return col == 1 ? kCubeColumn[row] : 0x000000;
}

quint32 colorCubes(int row, int col)
{
    if (col < 3)
        return basicsColumn(row, col);
    // The 18 columns after the basics form three blocks of six. Red is fixed within a block, green
    // grows by column and blue by row; the lower six rows carry the three higher reds. Row 7,
    // column 10: k = 7, block 1, so red 0xCC, green 0x33, blue 0x33.
    const int k = col - 3;
    const int block = k / 6;
    const quint32 green = kStep * (k % 6);
    if (row < 6)
        return rrggbb(kStep * block, green, kStep * row);
    return rrggbb(kStep * (block + 3), green, kStep * (row - 6));
}

quint32 continuousTones(int row, int col)
{
    if (col < 3)
        return basicsColumn(row, col);
    static constexpr quint32 kUpperRed[] = {0xCC, 0x66, 0x00};
    static constexpr quint32 kLowerRed[] = {0xFF, 0x99, 0x33};
    const int k = col - 3;
    const int block = k / 6;
    // Blue falls, rises and falls again over the blocks, so neighbouring blocks meet at the same
    // blue: 00 between the first two, FF between the last two. Green mirrors this by row, meeting
    // at 00 in rows 5 and 6.
    const quint32 blue = block == 1 ? kStep * (k % 6) : kStep * (5 - k % 6);
    if (row < 6)
        return rrggbb(kUpperRed[block], kStep * (5 - row), blue);
    return rrggbb(kLowerRed[block], kStep * (row - 6), blue);
}

quint32 grayScale(int cell)
{
    // The grid has 13 x 21 = 273 cells but only 256 levels; cells past 255 are held at 0, as a
    // negative level would wrap in quint32.
    const quint32 level = quint32(qMax(0, 255 - cell));
    return rrggbb(level, level, level);
}

quint32 macOs(int cell)
{
    // Four ramps of ten: grey, blue, green, red. Cell 15 gives step 4 of the second ramp,
    // 0x000077.
    if (cell >= 1 && cell <= 40) {
        const quint32 v = kMacSteps[(cell - 1) % 10];
        switch ((cell - 1) / 10) {
        case 0: return rrggbb(v, v, v);
        case 1: return rrggbb(0, 0, v);
        case 2: return rrggbb(0, v, 0);
        default: return rrggbb(v, 0, 0);
        }
    }
    if (cell >= 41 && cell <= 255) {
        // The web-safe colours in ascending RRGGBB order, black (index 0) left out.
        const int index = cell - 40;
        // The index is read as three base-6 digits. Cell 41 has index 1, 0x000033; cell 255 has
        // index 215, digits 5, 5, 5, which is white.
        return rrggbb(kStep * (index / 36), kStep * (index / 6 % 6), kStep * (index % 6));
    }
    return 0x000000;
}

quint32 windowsOs(int cell)
{
    // The table ends at 256 entries, while the grid has 273 cells.
    return cell < 256 ? detail::kWindowsOsColors[cell] : 0x000000;
}

quint32 cellRrggbb(Palette palette, int row, int col)
{
    const int cell = row * PaletteColumns + col;
    switch (palette) {
    case Palette::ColorCubes: return colorCubes(row, col);
    case Palette::ContinuousTones: return continuousTones(row, col);
    case Palette::WindowsOS: return windowsOs(cell);
    case Palette::MacOS: return macOs(cell);
    case Palette::GrayScale: return grayScale(cell);
    }
    return 0x000000;
}

QImage buildImage(Palette palette, bool snap)
{
    QImage image(PaletteWidth, paletteHeight(palette), QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int row = 0; row < paletteRows(palette); ++row) {
        for (int col = 0; col < PaletteColumns; ++col) {
            const qint32 c = paletteCellColor(palette, row, col, snap);
            const QRgb rgb = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            // Pixels 1 to 9 of each ten are filled, so the black from the initial fill remains as
            // grid lines.
            for (int y = row * CellPitch + 1; y < (row + 1) * CellPitch; ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + col * CellPitch + 1, line + (col + 1) * CellPitch, rgb);
            }
        }
    }
    return image;
}

int paletteSlot(Palette palette, bool snap)
{
    // Palettes count from 1, so the slots run from 0 (Color Cubes, unsnapped) to 9 (Gray Scale,
    // snapped).
    return (int(palette) - 1) * 2 + (snap ? 1 : 0);
}

bool validPalette(Palette palette)
{
    return int(palette) >= int(Palette::ColorCubes) && int(palette) <= int(Palette::GrayScale);
}
}

int paletteRows(Palette palette)
{
    return (palette == Palette::ColorCubes || palette == Palette::ContinuousTones) ? 12 : 13;
}

int paletteHeight(Palette palette)
{
    return paletteRows(palette) * CellPitch + 1;
}

qint32 snapToWebSafe(qint32 color)
{
    qint32 snapped = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int component = (color >> shift) & 0xFF;
        // 0x33 is odd, so no component lies halfway between two web-safe steps.
        snapped |= ((component + 0x33 / 2) / 0x33 * 0x33) << shift;
    }
    return snapped;
}

qint32 paletteCellColor(Palette palette, int row, int col, bool snap)
{
    if (!validPalette(palette) || row < 0 || row >= paletteRows(palette) || col < 0 || col >= PaletteColumns)
        return 0;
    const qint32 color = fromRrggbb(cellRrggbb(palette, row, col));
    return snap ? snapToWebSafe(color) : color;
}

const QImage& paletteImage(Palette palette, bool snap)
{
    // A function-level static is initialised once, even when several threads make the first call
    // together.
    static const std::array<QImage, 10> images = [] {
        std::array<QImage, 10> all;
        for (int p = int(Palette::ColorCubes); p <= int(Palette::GrayScale); ++p)
            for (bool snap : {false, true})
                all[paletteSlot(Palette(p), snap)] = buildImage(Palette(p), snap);
        return all;
    }();
    static const QImage none;
    return validPalette(palette) ? images[paletteSlot(palette, snap)] : none;
}

}
