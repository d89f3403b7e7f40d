#pragma once

// Everything the image map window keeps between events, under the names its rules use.

#include "wizards/imagemap/geometry.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>

namespace vm::imagemap {

inline constexpr int kShapeSlots = 41;   // slot 0 is never used
inline constexpr int kLastShapeSlot = 40;
inline constexpr int kEdgeSlots = 101;

enum class ShapeKind { Rectangle, Circle };

// One committed rectangle or circle.
struct ShapeSlot {
    bool visible = false;
    ShapeKind kind = ShapeKind::Rectangle;
    float left = 0, top = 0, width = 0, height = 0;
    bool grey = false;
    int entry = 0;   // id of the AREA entry it owns, 0 for none
    QRectF bounds() const { return {left, top, width, height}; }
};

// One committed polygon edge.
struct EdgeSlot {
    bool visible = false;
    QLineF line;
    bool grey = false;
    int entry = 0;
};

struct AreaEntry {
    int id = 0;
    QString text;
};

// What is drawn over the picture while editing; drawing an item that is already shown
// erases it, as drawing twice in an inverting mode does.
struct OverlayItem {
    enum class Kind { Band, CircleOutline, DragBox, DragCircle, Tracker };
    // A finished band or circle stays shown: waiting for its link, or refused.
    enum class Role { Following, Waiting, Refused };
    Kind kind = Kind::Band;
    Role role = Role::Following;
    Band band;               // Band
    CircleOutline circle;    // CircleOutline
    TrackerRect frame;       // DragBox, DragCircle, Tracker
    int handles = 0;         // Tracker: 8 for a rectangle, 4 for a circle
    bool hatched = false;    // filled with upward diagonal hatching
    bool operator==(const OverlayItem&) const = default;
    // Picture pixels covered, pen and handles included.
    QRect area() const;
};

struct ButtonState {
    bool enabled = true;
    bool visible = true;
    bool pressed = false;
};

struct ImageMapSession {
    // Modes and the tool.
    bool Prviput = false;
    QString currentTool;   // "Kocka", "Krug", "Linija" or empty
    bool isDrawing = false;
    bool selectMode = false;
    bool awaitingPick = false;   // Select waits for the pick

    // The tracker.
    TrackerRect trackerRect;
    std::array<int, 10> handleCursors{};
    int isDragging = 0;
    int dragMode = 0;
    int grabOffsetX = 0;
    int grabOffsetY = 0;
    QRect confinement;   // where the pointer may go during a tracker drag

    // The picture.
    int imageWidth = 0;
    int imageHeight = 0;
    QString imagePath;
    QString imageTitle;
    QString mapNameSuffix;
    QString imageSizeText;
    QString caption = QStringLiteral("Image Mapper");

    // The figure being drawn, linked or edited.
    double rectX1 = 0, rectY1 = 0, rectX2 = 0, rectY2 = 0;
    double shapeLeft = 0, shapeTop = 0, shapeWidth = 0, shapeHeight = 0;
    CircleOutline circle;   // circleX, circleY, circleRadius, circleAspect
    double circleOutlineShown = 0;
    float editCircleX = 0, editCircleY = 0;
    double editCircleRadius = 0;
    Band band;   // bandX1, bandY1, bandX2, bandY2
    int downX = 0, downY = 0;
    double activeLeft = 0, activeTop = 0, activeWidth = 0, activeHeight = 0;
    int activeSlot = 0;
    QString activeCoordsText;
    QString lblMap;
    int committedSlot = 0;   // the slot the last AddTag filled
    int committedFirstEdge = -1, committedEdges = 0;

    // Pools and counters.
    std::array<ShapeSlot, kShapeSlots> Sh{};
    std::array<EdgeSlot, kEdgeSlots> Line1{};
    QList<QLineF> lnPoly;    // the open polygon; empty when none
    QList<QPoint> ms1;       // the points of the last closed polygon
    int shapeCount = 0;
    int polygonLineCount = 0;
    int drawnShapeCount = 0;

    // Markup.
    QList<AreaEntry> List1;
    QList<AreaEntry> List2;
    int nextEntryId = 1;
    QString currentAreaLine;
    QString markup;   // Text1

    // What the window shows.
    QList<OverlayItem> overlay;
    int picturePointer = 1;
    int windowPointer = 0;
    bool hatched = false;
    std::array<ButtonState, 15> buttons{};   // 1..14
    std::array<QString, 4> status{};         // 1..3
};

}
