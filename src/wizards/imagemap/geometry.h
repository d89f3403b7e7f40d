#pragma once

// Geometry of the image map editor: the tracker frame and its handles, the resize and
// confinement rules of a tracker drag, the circle band, and the acceptance tests of a
// finished figure. Pure functions over picture pixels.

#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <cmath>

namespace vm::imagemap {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline int roundEven(double value) { return int(std::nearbyint(value)); }
inline qint16 round16(double value) { return qint16(std::nearbyint(value)); }

struct TrackerRect {
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Width = 0;
    qint16 Height = 0;
    int right() const { return Left + Width; }
    int bottom() const { return Top + Height; }
    bool operator==(const TrackerRect&) const = default;
};

// Both bounds inclusive on each axis.
bool PointInRect(const TrackerRect& rect, int x, int y);
template <typename T> T MinOf(T a, T b) { return a < b ? a : b; }
template <typename T> T MaxOf(T a, T b) { return a < b ? b : a; }

inline constexpr int kOutside = 9;
inline constexpr int kMove = 8;
// The 4 x 4 square (5 pixel positions each way) of handle 0..7, clockwise from top-left.
TrackerRect handleSquare(const TrackerRect& rect, int handle);
// 0..7 a handle, 8 inside the frame (its border included), 9 elsewhere.
int HitTestTracker(const TrackerRect& rect, int x, int y);
// The pointer number shown over each hit result.
inline constexpr std::array<int, 10> kHandleCursors{8, 7, 6, 9, 8, 7, 6, 9, 5, 1};

// The frame after the pointer moved to (x, y) while `dragMode` is dragged. Rectangle: a
// width or height that would reach 0 or less stays 1. Circle: the frame stays square, its
// height deciding, and only the corner handles and the move change it.
TrackerRect resizeRectangle(TrackerRect rect, int dragMode, float x, float y, int grabX, int grabY);
// A circle's frame made square, its height deciding, neither side below 1.
TrackerRect squareFrame(TrackerRect rect);
TrackerRect resizeCircle(TrackerRect rect, int dragMode, float x, float y, int grabX, int grabY);
// Where the pointer may go while `dragMode` is dragged, in picture pixels, in a picture of
// the given size; the right and bottom bounds are exclusive. A left or top handle stops at
// the opposite edge.
QRect confinementRect(const TrackerRect& rect, int dragMode, int pictureWidth, int pictureHeight);

struct Band {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Band&) const = default;
};
// Makes the band square on the longer side, keeping its direction.
void SquareCircleBand(Band& band);
struct CircleOutline {
    float x = 0;
    float y = 0;
    double radius = 0;
    float aspect = 0;
    bool operator==(const CircleOutline&) const = default;
};
// Centres the outline on the band's first corner with half its longer side as the radius.
// Returns the band's width; with a width of 0 nothing is set and no outline is drawn.
double CircleFromBand(const Band& band, CircleOutline& circle);

// A rectangle band is kept when it is more than 2 pixels wide and high.
bool bandAccepted(const Band& band);
// A circle is kept when its radius rounds to 3 or more.
bool circleAccepted(double radius);
// The band with its corners ordered left, top, right, bottom.
Band orderedBand(const Band& band);
// A polygon closes on a release less than 5 pixels from its first vertex on each axis, never
// on the release that follows the first click (`lastLine` is the index of its last line).
bool polygonCloses(QPointF first, int lastLine, float x, float y);

// Numbers joined by ", "; whole numbers without a decimal point.
QString coordsText(const QList<double>& numbers);

}
