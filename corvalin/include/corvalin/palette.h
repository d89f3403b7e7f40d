#pragma once

#include <corvalin/export.h>

#include <QImage>

// The five palette pictures: a grid of 9x9-pixel cells between one-pixel black lines on every
// tenth pixel, 21 cells wide. Cells are counted row by row from the top left.
namespace corvalin {

enum class Palette { ColorCubes = 1, ContinuousTones, WindowsOS, MacOS, GrayScale };

inline constexpr int CellPitch = 10;
inline constexpr int PaletteColumns = 21;
inline constexpr int PaletteWidth = PaletteColumns * CellPitch + 1; // 211

// 12 rows for Color Cubes and Continuous Tones, 13 for the others.
CORVALIN_EXPORT int paletteRows(Palette palette);
CORVALIN_EXPORT int paletteHeight(Palette palette);

// Each component moved to the nearest of 00, 33, 66, 99, CC, FF. Takes and gives 0x00BBGGRR.
CORVALIN_EXPORT qint32 snapToWebSafe(qint32 color);

// The colour number (0x00BBGGRR) of one cell; black outside the palette's colours.
CORVALIN_EXPORT qint32 paletteCellColor(Palette palette, int row, int col, bool snap);

// The picture of a palette, built once per process and shared afterwards.
CORVALIN_EXPORT const QImage& paletteImage(Palette palette, bool snap);

}
