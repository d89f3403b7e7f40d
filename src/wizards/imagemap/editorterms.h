#pragma once

// The tool names, tool-bar positions and hints shared by the editor's event and command code.

#include <QString>

namespace vm::imagemap {

inline const QString kRectangle = QStringLiteral("Kocka");
inline const QString kCircle = QStringLiteral("Krug");
inline const QString kPolygon = QStringLiteral("Linija");

inline const QString kSelectTool = QStringLiteral("Select hotspot tool");
inline const QString kDragHint = QStringLiteral("Drag and resize hotspot");
inline const QString kLinkHint = QStringLiteral("Create hyperlink for current hotspot");

// Tool-bar positions.
inline constexpr int kClear = 1, kNewImage = 2, kCopy = 4, kInsert = 5, kRectButton = 7, kCircleButton = 8,
                     kPolygonButton = 9, kSelect = 10, kConfirm = 12, kLink = 13, kDelete = 14;
inline constexpr int kPickPointer = 99;   // the pick pointer: Select waits for the pick

}
