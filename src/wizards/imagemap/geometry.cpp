/*
 * Works out where the handles of a tracker frame sit, what the pointer hits, how a drag changes
 * the frame and where the pointer may go meanwhile. The tables share one numbering: 0 to 7 are the
 * handles clockwise from top-left and 8 is the move, so the corners are even. A hit from
 * HitTestTracker therefore serves directly as the dragMode of the resize and confinement
 * functions. The band functions after them shape and judge a figure while it is first drawn.
 */
#include "wizards/imagemap/geometry.h"

#include <QLocale>

namespace vm::imagemap {

bool PointInRect(const TrackerRect& rect, int x, int y)
{
    return rect.Left <= x && x <= rect.right() && rect.Top <= y && y <= rect.bottom();
}

namespace {
// The 2 taken off centres the 4 pixel handle on the side. Halves go to the even number: Left 10
// and Width 21 give 18.5, so 18.
int middleX(const TrackerRect& r) { return round16(r.Left + r.Width / 2.0 - 2); }
int middleY(const TrackerRect& r) { return round16(r.Top + r.Height / 2.0 - 2); }

enum class Edge { Before, Middle, After };
struct HandlePlace {
    Edge x;
    Edge y;
};
constexpr std::array<HandlePlace, 8> kHandlePlaces{{
    {Edge::Before, Edge::Before}, {Edge::Middle, Edge::Before}, {Edge::After, Edge::Before},
    {Edge::After, Edge::Middle},  {Edge::After, Edge::After},   {Edge::Middle, Edge::After},
    {Edge::Before, Edge::After},  {Edge::Before, Edge::Middle},
}};

// A handle is 4 wide, so Before covers low - 7 to low - 3 and After high + 3 to high + 7.
// HitTestTracker first tests the same reach of 7, so the two must change together.
int place(Edge edge, int low, int middle, int high)
{
    switch (edge) {
    case Edge::Before: return low - 7;
    case Edge::Middle: return middle;
    case Edge::After: return high + 3;
    }
    return low;
}

// How one value of the frame changes while a handle is dragged.
enum class Rule { Keep, GrowLeft, GrowUp, ToPointerRight, ToPointerDown, PointerX, PointerY, MovedX, MovedY };
struct ResizeRow {
    Rule width, height, left, top;
};
// The row is the drag mode, 8 the move. A left or top side that follows the pointer pairs GrowLeft
// with PointerX, or GrowUp with PointerY, which keeps the opposite edge in place.
constexpr std::array<ResizeRow, 9> kResizeRules{{
    {Rule::GrowLeft, Rule::GrowUp, Rule::PointerX, Rule::PointerY},
    {Rule::Keep, Rule::GrowUp, Rule::Keep, Rule::PointerY},
    {Rule::ToPointerRight, Rule::GrowUp, Rule::Keep, Rule::PointerY},
    {Rule::ToPointerRight, Rule::Keep, Rule::Keep, Rule::Keep},
    {Rule::ToPointerRight, Rule::ToPointerDown, Rule::Keep, Rule::Keep},
    {Rule::Keep, Rule::ToPointerDown, Rule::Keep, Rule::Keep},
    {Rule::GrowLeft, Rule::ToPointerDown, Rule::PointerX, Rule::Keep},
    {Rule::GrowLeft, Rule::Keep, Rule::PointerX, Rule::Keep},
    {Rule::Keep, Rule::Keep, Rule::MovedX, Rule::MovedY},
}};

qint16 apply(Rule rule, qint16 old, const TrackerRect& r, float x, float y, int grabX, int grabY)
{
    float v = old;
    switch (rule) {
    case Rule::Keep: return old;
    // Right edge minus pointer: Left 10, Width 20 and x 4 give Width 26, and with PointerX moving
    // Left to 4 the right edge stays at 30.
    case Rule::GrowLeft: v = float(r.Left) - x + float(r.Width); break;
    case Rule::GrowUp: v = float(r.Top) - y + float(r.Height); break;
    // The 1 counts the pointer's own pixel: Left 10 and x 29 give Width 20.
    case Rule::ToPointerRight: v = x - float(r.Left) + 1.0f; break;
    case Rule::ToPointerDown: v = y - float(r.Top) + 1.0f; break;
    case Rule::PointerX: v = x; break;
    case Rule::PointerY: v = y; break;
    case Rule::MovedX: v = x - float(grabX); break;
    case Rule::MovedY: v = y - float(grabY); break;
    }
    return round16(v);
}

TrackerRect applyRow(const TrackerRect& r, int dragMode, float x, float y, int grabX, int grabY)
{
    if (dragMode < 0 || dragMode >= int(kResizeRules.size()))
        return r;
    const ResizeRow& row = kResizeRules[std::size_t(dragMode)];
    // Each value is worked out from the untouched r, since GrowLeft and GrowUp need the old Left
    // and Top.
    TrackerRect out = r;
    out.Width = apply(row.width, r.Width, r, x, y, grabX, grabY);
    out.Height = apply(row.height, r.Height, r, x, y, grabX, grabY);
    out.Left = apply(row.left, r.Left, r, x, y, grabX, grabY);
    out.Top = apply(row.top, r.Top, r, x, y, grabX, grabY);
    return out;
}

void atLeastOne(TrackerRect& r)
{
    if (r.Height <= 0)
        r.Height = 1;
    if (r.Width <= 0)
        r.Width = 1;
}

// One bound of the confinement rectangle.
enum class Bound { Zero, Right, Bottom, SW, SH, LeftLessWidthLessSW, TopLessSH, LessSH };
struct ConfineRow {
    Bound x1, y1, x2, y2;
};
// Bounds below zero are raised to 0 by confinementRect: Left 100 and Width 40 in a picture 300
// wide give -240, which leaves the pointer free up to the picture's left edge.
constexpr std::array<ConfineRow, 9> kConfinement{{
    {Bound::Zero, Bound::Zero, Bound::Right, Bound::Bottom},
    {Bound::Zero, Bound::Zero, Bound::SW, Bound::Bottom},
    {Bound::LeftLessWidthLessSW, Bound::Zero, Bound::SW, Bound::Bottom},
    {Bound::LeftLessWidthLessSW, Bound::Zero, Bound::SW, Bound::SH},
    {Bound::LeftLessWidthLessSW, Bound::TopLessSH, Bound::SW, Bound::SH},
    {Bound::Zero, Bound::TopLessSH, Bound::SW, Bound::SH},
    {Bound::Zero, Bound::TopLessSH, Bound::Right, Bound::SH},
    {Bound::Zero, Bound::LessSH, Bound::Right, Bound::SH},
    {Bound::Zero, Bound::Zero, Bound::SW, Bound::SH},
}};

int bound(Bound b, const TrackerRect& r, int sw, int sh)
{
    switch (b) {
    case Bound::Zero: return 0;
    case Bound::Right: return r.right();
    case Bound::Bottom: return r.bottom();
    case Bound::SW: return sw;
    case Bound::SH: return sh;
    case Bound::LeftLessWidthLessSW: return r.Left - r.Width - sw;
    case Bound::TopLessSH: return r.Top - sh;
    case Bound::LessSH: return -sh;
    }
    return 0;
}
}

TrackerRect handleSquare(const TrackerRect& rect, int handle)
{
    const HandlePlace& p = kHandlePlaces[std::size_t(handle)];
    return {qint16(place(p.x, rect.Left, middleX(rect), rect.right())),
            qint16(place(p.y, rect.Top, middleY(rect), rect.bottom())), 4, 4};
}

int HitTestTracker(const TrackerRect& rect, int x, int y)
{
    if (x < rect.Left - 7 || x > rect.right() + 7 || y < rect.Top - 7 || y > rect.bottom() + 7)
        return kOutside;
    // The frame is tested before the handles, which lie wholly outside it; a point in the margin
    // between two handles falls through to kOutside.
    if (PointInRect(rect, x, y))
        return kMove;
    for (int handle = 0; handle < 8; ++handle) {
        if (PointInRect(handleSquare(rect, handle), x, y))
            return handle;
    }
    return kOutside;
}

TrackerRect resizeRectangle(TrackerRect rect, int dragMode, float x, float y, int grabX, int grabY)
{
    rect = applyRow(rect, dragMode, x, y, grabX, grabY);
    atLeastOne(rect);
    return rect;
}

TrackerRect squareFrame(TrackerRect rect)
{
    atLeastOne(rect);
    rect.Width = rect.Height;
    return rect;
}

TrackerRect resizeCircle(TrackerRect rect, int dragMode, float x, float y, int grabX, int grabY)
{
    // Squared before and after the row is applied, so the height decides: a 20 by 20 frame at (0,
    // 0) dragged by handle 4 to (50, 30) becomes 51 by 31 and ends as 31 by 31.
    rect = squareFrame(rect);
    // Only the corner handles and the move change a circle.
    if (dragMode % 2 == 0)
        rect = applyRow(rect, dragMode, x, y, grabX, grabY);
    return squareFrame(rect);
}

QRect confinementRect(const TrackerRect& rect, int dragMode, int pictureWidth, int pictureHeight)
{
    const ConfineRow& row = kConfinement[std::size_t(qBound(0, dragMode, 8))];
    const int x1 = MaxOf(bound(row.x1, rect, pictureWidth, pictureHeight), 0);
    const int y1 = MaxOf(bound(row.y1, rect, pictureWidth, pictureHeight), 0);
    const int x2 = MinOf(bound(row.x2, rect, pictureWidth, pictureHeight), pictureWidth);
    const int y2 = MinOf(bound(row.y2, rect, pictureWidth, pictureHeight), pictureHeight);
    // A QRect built from two points includes both, so 1 comes off the exclusive bounds: handle 0
    // of a frame ending at x 140 lets the pointer go to 139, which leaves a width of 1.
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

void SquareCircleBand(Band& band)
{
    // From (10, 10) to (4, 30) the sides are 6 and 20, so x2 becomes -10 and y2 stays 30.
    const float dx = std::fabs(band.x2 - band.x1);
    const float dy = std::fabs(band.y2 - band.y1);
    const float s = dx > dy ? dx : dy;
    // A level or upright drag still spans a square; the flat side grows right or down.
    band.x2 = band.x1 + (band.x2 < band.x1 ? -s : s);
    band.y2 = band.y1 + (band.y2 < band.y1 ? -s : s);
}

double CircleFromBand(const Band& band, CircleOutline& circle)
{
    const double w = std::fabs(double(band.x2) - band.x1);
    // Guards the division by w; at 0 the outline keeps its former values.
    if (w != 0) {
        const double h = std::fabs(double(band.y2) - band.y1);
        circle.aspect = float(std::fabs(h / w));
        circle.radius = (w > h ? w : h) / 2;
        circle.x = band.x1;
        circle.y = band.y1;
    }
    return w;
}

bool bandAccepted(const Band& band)
{
    return std::fabs(band.x2 - band.x1) > 2.0f && std::fabs(band.y2 - band.y1) > 2.0f;
}

// Halves round to even: 2.5 becomes 2 and is refused, 2.6 becomes 3 and is kept.
bool circleAccepted(double radius) { return roundEven(radius) >= 3; }

Band orderedBand(const Band& band)
{
    return {MinOf(band.x1, band.x2), MinOf(band.y1, band.y2), MaxOf(band.x1, band.x2), MaxOf(band.y1, band.y2)};
}

bool polygonCloses(QPointF first, int lastLine, float x, float y)
{
    const float x0 = float(first.x());
    const float y0 = float(first.y());
    return lastLine != 0 && x0 - 5 < x && x < x0 + 5 && y0 - 5 < y && y < y0 + 5;
}

QString coordsText(const QList<double>& numbers)
{
    QStringList parts;
    for (double n : numbers) {
        // Whole numbers go through qint64 because QString::number on a double would write 1000000
        // as 1e+06.
        parts << (n == std::floor(n) ? QString::number(qint64(n)) : QLocale::system().toString(n, 'g', 15));
    }
    return parts.join(QStringLiteral(", "));
}

}
