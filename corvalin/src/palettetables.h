#pragma once

#include <QtGlobal>

#include <array>

namespace corvalin::detail {
// 0xRRGGBB per cell.
extern const std::array<quint32, 256> kWindowsOsColors;
}
