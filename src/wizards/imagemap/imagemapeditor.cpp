/*
 * Turns pointer events into hot spots and hot spots into image map markup. A press, moves and a
 * release draw a figure; linkAccepted then stores it through AddTag and writes its tag through
 * MapaRect. In selectMode the same events pick a stored shape and drag its tracker, and
 * ApplyHotspotEdit or DeleteActiveHotspot ends that edit. All of it shares the session m_s, where
 * an entry id ties a stored figure to its tag. What is drawn over the picture is a list of overlay
 * items that draw toggles.
 */
#include "wizards/imagemap/imagemapeditor.h"

#include "document/markuppath.h"
#include "platform/windows/dialogservice.h"
#include "wizards/imagemap/editorterms.h"
#include "wizards/imagemap/picturefacts.h"

#include <QFileInfo>

#include <algorithm>

namespace vm::imagemap {

namespace {
// Expects low <= high, so onPicture needs a picture at least one pixel wide and high.
int clampTo(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }
}

// The commands listed here stay disabled until there is something to work on: pictureLoaded
// enables the drawing tools, and the others follow as figures and markup appear.
ImageMapEditor::ImageMapEditor()
{
    for (int b : {kClear, kCopy, kInsert, kRectButton, kCircleButton, kPolygonButton, kSelect, kLink})
        btn(b).enabled = false;
    btn(kConfirm).visible = false;
    btn(kDelete).visible = false;
    m_s.picturePointer = 0;
    setStatus(1, QStringLiteral("Load image"));
}

QStringList ImageMapEditor::List1() const
{
    QStringList lines;
    for (const AreaEntry& e : m_s.List1)
        lines << e.text;
    return lines;
}

QStringList ImageMapEditor::List2() const
{
    QStringList lines;
    for (const AreaEntry& e : m_s.List2)
        lines << e.text;
    return lines;
}

// awaitingPick is derived from the pointer, so any change to another pointer also ends the wait
// for a pick.
void ImageMapEditor::setPicturePointer(int pointer)
{
    m_s.picturePointer = pointer;
    m_s.awaitingPick = pointer == kPickPointer;
}

// Copy and Insert are enabled exactly when there is text, so markup changes go through here rather
// than straight into m_s.markup.
void ImageMapEditor::setMarkup(const QString& text)
{
    m_s.markup = text;
    btn(kCopy).enabled = !text.isEmpty();
    btn(kInsert).enabled = !text.isEmpty();
}

void ImageMapEditor::info(const QString& text)
{
    vm::dialogs().message(m_dialogParent, MsgIcon::Information, MsgButtons::OK, QStringLiteral("Image Mapper"), text);
}

// Only OK counts as consent; any other answer returns false and the caller leaves everything as it
// is.
bool ImageMapEditor::ask(const QString& text)
{
    return vm::dialogs().message(m_dialogParent, MsgIcon::Question, MsgButtons::OKCancel,
                                 QStringLiteral("Clear hotspot"), text)
        == MsgAnswer::OK;
}

// --- drawing on the picture ---

void ImageMapEditor::draw(OverlayItem item)
{
    // The hatching is stamped on at drawing time, so callers need not set it.
    if (item.kind == OverlayItem::Kind::Band || item.kind == OverlayItem::Kind::CircleOutline)
        item.hatched = m_s.hatched;
    // Drawing is a toggle: an item equal to one in the overlay is taken out, a new one is added.
    // To move a figure, draw it once unchanged and once with its new values; if the first call
    // differs from what was drawn, the old figure stays behind.
    const qsizetype at = m_s.overlay.indexOf(item);
    if (at >= 0)
        m_s.overlay.removeAt(at);
    else
        m_s.overlay.append(item);
}

void ImageMapEditor::DrawBand()
{
    OverlayItem item;
    item.band = m_s.band;
    draw(item);
}

OverlayItem ImageMapEditor::circleItem() const
{
    OverlayItem item;
    item.kind = OverlayItem::Kind::CircleOutline;
    item.circle = m_s.circle;
    return item;
}

// Toggles the tracker and copies its frame into the fields that CommitShape and editCaption read,
// so the coordinates of an edit follow the frame. It does nothing outside selectMode or without a
// rectangle or circle tool. The frame is passed by reference and its negative sizes are made
// positive in place.
void ImageMapEditor::DrawTracker(TrackerRect& rect)
{
    if (!m_s.selectMode || (m_s.currentTool != kRectangle && m_s.currentTool != kCircle))
        return;
    rect.Width = qint16(qAbs(rect.Width));
    rect.Height = qint16(qAbs(rect.Height));
    OverlayItem item;
    item.kind = OverlayItem::Kind::Tracker;
    item.frame = rect;
    item.handles = m_s.currentTool == kRectangle ? 8 : 4;
    draw(item);
    m_s.shapeLeft = rect.Left;
    m_s.shapeTop = rect.Top;
    m_s.shapeWidth = rect.Width;
    m_s.shapeHeight = rect.Height;
    if (m_s.currentTool == kRectangle) {
        m_s.rectX1 = rect.Left;
        m_s.rectY1 = rect.Top;
        m_s.rectX2 = rect.right();
        m_s.rectY2 = rect.bottom();
    } else {
        // The circle is taken from its frame: Left 10, Top 20, Width 30 and Height 30 give centre
        // 25, 35 and radius 15.
        m_s.editCircleX = float(roundEven(rect.Left + rect.Width / 2.0));
        m_s.editCircleY = float(roundEven(rect.Top + rect.Height / 2.0));
        m_s.editCircleRadius = roundEven(rect.Width / 2.0);
    }
}

// DrawTracker toggles, so a tracker still in the overlay would vanish instead of being drawn;
// hence the clearing first.
void ImageMapEditor::paintPicture()
{
    clearDrawing();
    DrawTracker(m_s.trackerRect);
}

void ImageMapEditor::ResetTracker()
{
    // An empty frame at negative coordinates lies off the picture, where no pointer position on
    // the picture falls within it.
    m_s.trackerRect = {-110, -110, 0, 0};
    clearDrawing();
    // Each call also lowers the count by one, never below zero, so an extra call is not neutral.
    if (m_s.drawnShapeCount > 0)
        --m_s.drawnShapeCount;
}

// Empties the map but keeps the loaded picture. Slots are hidden rather than erased; with the
// counters at zero the next shape goes to slot 1 and the next polygon starts at edge 0,
// overwriting what is there. nextEntryId is left alone, so ids go on rising.
void ImageMapEditor::ResetHotspots()
{
    clearDrawing();
    for (int b : {kRectButton, kCircleButton, kPolygonButton})
        btn(b).pressed = false;
    btn(kClear).enabled = false;
    btn(kLink).enabled = false;
    ResetTracker();
    m_s.currentTool.clear();
    for (ShapeSlot& s : m_s.Sh)
        s.visible = false;
    for (EdgeSlot& e : m_s.Line1)
        e.visible = false;
    m_s.shapeCount = 0;
    m_s.polygonLineCount = 0;
    setMarkup({});
    m_s.List1.clear();
    m_s.List2.clear();
    setStatus(1, kSelectTool);
    setStatus(3, {});
}

// Takes over the facts of a new picture. Its size must be stored before any pointer event, since
// the clamping uses it, and the old hot spots go because their coordinates belong to the previous
// picture.
void ImageMapEditor::pictureLoaded(const QString& path, int width, int height, qint64 bytes)
{
    m_s.imageTitle = QFileInfo(path).fileName();
    m_s.imagePath = path;
    clearDrawing();
    m_s.caption = QStringLiteral("Image Mapper ") + path;
    // Derived from the file name, so imageTitle has to be set first.
    m_s.mapNameSuffix = mapNameSuffix(m_s.imageTitle);
    m_s.imageWidth = width;
    m_s.imageHeight = height;
    m_s.imageSizeText = QStringLiteral("W=%1  H=%2").arg(width).arg(height);
    for (int b : {kRectButton, kCircleButton, kPolygonButton})
        btn(b).enabled = true;
    btn(kLink).enabled = false;
    setStatus(1, kSelectTool);
    setStatus(2, sizePanelText(path, width, height, bytes));
    setStatus(3, {});
    ResetHotspots();
}

// --- pointer down and move ---

QPoint ImageMapEditor::confined(int x, int y) const
{
    if (m_s.isDragging != 1)
        return {x, y};
    // The limits are inclusive: with left 5 and right 95 an x of 120 becomes 95. Should right be
    // less than left, left wins.
    const QRect& c = m_s.confinement;
    return {qMax(c.left(), qMin(x, c.right())), qMax(c.top(), qMin(y, c.bottom()))};
}

// The last pixel is size minus one: on a picture 200 wide, x 230 becomes 199 and x -4 becomes 0.
QPoint ImageMapEditor::onPicture(int x, int y) const
{
    return {clampTo(x, 0, m_s.imageWidth - 1), clampTo(y, 0, m_s.imageHeight - 1)};
}

void ImageMapEditor::pointerDown(int x, int y)
{
    if (m_s.selectMode && !m_s.isDrawing)
        trackerDown(x, y);
    else
        drawingDown(x, y);
}

// Starts a drag on the tracker. While a pick is awaited currentTool is empty and the press is
// ignored; the pick itself happens on release.
void ImageMapEditor::trackerDown(int x, int y)
{
    if (m_s.currentTool != kRectangle && m_s.currentTool != kCircle)
        return;
    const int r = HitTestTracker(m_s.trackerRect, x, y);
    m_s.dragMode = r;
    // A press outside the frame, or a second press during a drag, changes nothing but dragMode.
    if (r == kOutside || m_s.isDragging != 0)
        return;
    m_s.isDragging = 1;
    // The tracker is on the overlay at this point, so this call takes it off; the drag outline
    // replaces it until the release.
    DrawTracker(m_s.trackerRect);
    OverlayItem outline;
    if (m_s.currentTool == kRectangle) {
        outline.kind = OverlayItem::Kind::DragBox;
    } else {
        outline.kind = OverlayItem::Kind::DragCircle;
        // A circle needs a square frame, and the height decides its side.
        m_s.trackerRect.Height = qint16(qAbs(m_s.trackerRect.Height));
        m_s.trackerRect.Width = m_s.trackerRect.Height;
    }
    outline.frame = m_s.trackerRect;
    draw(outline);
    // The limits depend on the handle taken and on the frame at the press; confined applies them
    // to the moves and the release.
    m_s.confinement = confinementRect(m_s.trackerRect, r, m_s.imageWidth, m_s.imageHeight);
    if (r == kMove) {
        // Where in the frame it was grabbed, so a move can keep that point under the pointer: Left
        // 40 and a press at 52 give 12.
        m_s.grabOffsetX = x - m_s.trackerRect.Left;
        m_s.grabOffsetY = y - m_s.trackerRect.Top;
    }
}

void ImageMapEditor::drawingDown(int x, int y)
{
    if (m_s.currentTool == kPolygon) {
        // Each press adds a line starting where the last one ended. It has no length when the
        // press is at that point, and drawingMove then stretches it.
        const QPointF start = m_s.lnPoly.isEmpty() ? QPointF(x, y) : m_s.lnPoly.last().p2();
        m_s.lnPoly.append(QLineF(start, QPointF(x, y)));
        return;
    }
    // The figure drawn before but not stored gives way to the new one.
    clearDrawing();
    m_s.isDrawing = true;
    m_s.downX = x;
    m_s.downY = y;
    if (m_s.currentTool == kRectangle || m_s.currentTool == kCircle) {
        m_s.band = {float(x), float(y), float(x), float(y)};
        DrawBand();
    }
    if (m_s.currentTool == kCircle) {
        m_s.circle.radius = 0;
        m_s.circle.x = float(x);
        m_s.circle.y = float(y);
    }
}

void ImageMapEditor::pointerMove(int x, int y)
{
    const QPoint p = confined(x, y);
    // While a band is drawn the panel shows where it ends, on the picture.
    const bool banding = !m_s.selectMode && m_s.isDrawing && (m_s.currentTool == kRectangle || m_s.currentTool == kCircle);
    const QPoint shown = banding ? onPicture(p.x(), p.y()) : p;
    setStatus(3, QStringLiteral("%1, %2").arg(shown.x()).arg(shown.y()));
    if (m_s.selectMode)
        trackerMove(p.x(), p.y());
    else
        drawingMove(p.x(), p.y());
}

// During a drag this reshapes the frame and replaces its outline; otherwise it just chooses the
// cursor for the handle under the pointer.
void ImageMapEditor::trackerMove(int x, int y)
{
    const bool rectangle = m_s.currentTool == kRectangle;
    if (!rectangle && m_s.currentTool != kCircle)
        return;
    if (m_s.isDragging != 1) {
        m_s.windowPointer = m_s.handleCursors[std::size_t(HitTestTracker(m_s.trackerRect, x, y))];
        return;
    }
    OverlayItem outline;
    outline.kind = rectangle ? OverlayItem::Kind::DragBox : OverlayItem::Kind::DragCircle;
    TrackerRect& r = m_s.trackerRect;
    // The frame must equal the outline last drawn, or the draw below would add a second outline
    // instead of removing the first.
    if (!rectangle)
        r = squareFrame(r);
    outline.frame = r;
    draw(outline);
    r = rectangle ? resizeRectangle(r, m_s.dragMode, float(x), float(y), m_s.grabOffsetX, m_s.grabOffsetY)
                  : resizeCircle(r, m_s.dragMode, float(x), float(y), m_s.grabOffsetX, m_s.grabOffsetY);
    outline.frame = r;
    draw(outline);
}

void ImageMapEditor::drawingMove(int x, int y)
{
    // A polygon's last line follows the pointer even with no button down, since isDrawing is not
    // asked for here.
    if (m_s.currentTool == kPolygon) {
        if (!m_s.lnPoly.isEmpty())
            m_s.lnPoly.last().setP2(QPointF(x, y));
        return;
    }
    if (!m_s.isDrawing)
        return;
    m_s.downX = x;
    m_s.downY = y;
    // The band stays on the picture on all four sides.
    const QPoint end = onPicture(x, y);
    const float bandX = float(end.x());
    const float bandY = float(end.y());
    if (m_s.currentTool == kRectangle) {
        // The first call takes the old band off and the second draws the new one, so the band may
        // change only between them.
        DrawBand();
        m_s.band.x2 = bandX;
        m_s.band.y2 = bandY;
        DrawBand();
    } else if (m_s.currentTool == kCircle) {
        // The old outline has to go before band and circle change, because circleItem builds the
        // item from the current circle.
        if (m_s.circleOutlineShown != 0)
            draw(circleItem());
        m_s.band.x2 = bandX;
        m_s.band.y2 = bandY;
        SquareCircleBand(m_s.band);
        // The result tells whether there is a circle to show, and the next move uses it to know
        // whether one must be taken off.
        m_s.circleOutlineShown = CircleFromBand(m_s.band, m_s.circle);
        if (m_s.circleOutlineShown != 0)
            draw(circleItem());
    }
}

// --- pointer up ---

void ImageMapEditor::pointerUp(int x, int y)
{
    const QPoint p = confined(x, y);
    if (m_s.selectMode)
        pickAndEdit(p.x(), p.y());
    else
        drawingUp(p.x(), p.y());
}

// Drops the unfinished figure and ends any drag, while the shapes already stored and their tags
// stay.
void ImageMapEditor::shapeLimitReached()
{
    info(QStringLiteral("Maximum of shaped hotspots reached. To continue, draw polygonal hotspots or insert "
                        "current tags and refresh image area."));
    clearDrawing();
    ResetTracker();
    m_s.isDragging = 0;
}

void ImageMapEditor::polygonLimitReached()
{
    info(QStringLiteral("Maximum of polygonal hotspots reached. To continue, draw shaped hotspots or insert "
                        "current tags and refresh image area."));
    dropOpenPolygon();
}

// Handles a release in selectMode. A release on a free shape makes it the active one; after a
// tracker drag the new frame is fixed. Once a shape is picked it is hidden and the others are
// grey, so later releases find nothing to pick.
void ImageMapEditor::pickAndEdit(int x, int y)
{
    for (int i = 0; i < kShapeSlots; ++i) {
        ShapeSlot& s = m_s.Sh[std::size_t(i)];
        // The borders do not count: left 10 and width 30 accept x from 11 to 39. Where shapes
        // overlap the lowest slot wins, because the others turn grey before the loop goes on.
        if (!s.visible || s.grey || !(x > s.left && x < s.left + s.width && y > s.top && y < s.top + s.height))
            continue;
        setPicturePointer(0);
        // The stored shape is hidden while the tracker stands in for it; CommitShape shows it
        // again on Confirm.
        s.visible = false;
        for (ShapeSlot& other : m_s.Sh)
            other.grey = other.grey || other.visible;
        for (EdgeSlot& edge : m_s.Line1)
            edge.grey = edge.grey || edge.visible;
        m_s.activeLeft = s.left;
        m_s.activeTop = s.top;
        m_s.activeWidth = s.width;
        m_s.activeHeight = s.height;
        m_s.activeSlot = i;
        m_s.selectMode = false;
        btn(kSelect).pressed = false;
        if (s.kind == ShapeKind::Rectangle) {
            m_s.currentTool = kRectangle;
            // The coordinates before the edit are kept as text, since ApplyHotspotEdit uses them
            // to replace those in the tag. A shape at 10, 20 of size 30 by 40 gives 10, 20, 40,
            // 60.
            m_s.activeCoordsText = coordsText({s.left, s.top, s.left + s.width, s.top + s.height});
        } else {
            m_s.currentTool = kCircle;
            m_s.activeCoordsText = coordsText({double(roundEven(s.left + s.width / 2.0)),
                                               double(roundEven(s.top + s.height / 2.0)),
                                               double(roundEven(s.width / 2.0))});
        }
        StartEditTracker();
        BuildImageMapHtml();
    }
    if (m_s.currentTool != kRectangle && m_s.currentTool != kCircle)
        return;
    if (m_s.Sh[kLastShapeSlot].visible) {
        shapeLimitReached();
        return;
    }
    if (m_s.isDragging != 1)
        return;
    TrackerRect& r = m_s.trackerRect;
    if (r.Top < 0)
        r.Top = 0;
    if (r.Left < 0)
        r.Left = 0;
    // Only a corner past the far edge is brought back: on a picture 200 wide, a frame of width 30
    // with Left 205 moves to Left 170.
    if (r.Left > m_s.imageWidth)
        r.Left = qint16(m_s.imageWidth - r.Width);
    if (r.Top > m_s.imageHeight)
        r.Top = qint16(m_s.imageHeight - r.Height);
    if (r.Height < 0)
        r.Height = 10;
    m_s.isDragging = 0;
    // Redraws the tracker and, through DrawTracker, copies the corrected frame into the shape
    // fields.
    paintPicture();
    setStatus(1, QStringLiteral("Confirm or delete active hotspot"));
}

// Puts the tracker on the active shape. The active fields and currentTool must be set first, and
// selectMode goes back on because DrawTracker draws nothing without it.
void ImageMapEditor::StartEditTracker()
{
    m_s.selectMode = true;
    m_s.isDrawing = false;
    for (int b : {kRectButton, kCircleButton, kPolygonButton})
        btn(b).pressed = false;
    btn(kLink).enabled = true;
    m_s.trackerRect = {round16(m_s.activeLeft), round16(m_s.activeTop), round16(m_s.activeWidth),
                       round16(m_s.activeHeight)};
    m_s.handleCursors = kHandleCursors;
    clearDrawing();
    paintPicture();
}

// Changes the role of the figure just drawn, which until now followed the pointer. Items already
// given another role are left as they are.
void ImageMapEditor::markFinishedFigure(bool accepted)
{
    const auto kind = m_s.currentTool == kRectangle ? OverlayItem::Kind::Band : OverlayItem::Kind::CircleOutline;
    for (OverlayItem& item : m_s.overlay) {
        if (item.kind == kind && item.role == OverlayItem::Role::Following)
            item.role = accepted ? OverlayItem::Role::Waiting : OverlayItem::Role::Refused;
    }
}

void ImageMapEditor::drawingUp(int x, int y)
{
    if (m_s.currentTool == kPolygon && !m_s.lnPoly.isEmpty()) {
        const int lastLine = int(m_s.lnPoly.size()) - 1;
        // A polygon needs one edge slot for each line, so it stops when its lines fill all the
        // slots or the last slot is already taken.
        if (lastLine == kEdgeSlots - 1 || m_s.Line1[kEdgeSlots - 1].visible) {
            polygonLimitReached();
            return;
        }
        // A release that does not close the polygon leaves it open, and the next press adds a
        // line.
        if (polygonCloses(m_s.lnPoly.first().p1(), lastLine, float(x), float(y))) {
            closePolygon();
            return;
        }
    }
    m_s.isDrawing = false;
    const bool rectangle = m_s.currentTool == kRectangle;
    if (!rectangle && m_s.currentTool != kCircle)
        return;
    if (noFreeShapeSlot()) {
        shapeLimitReached();
        return;
    }
    if (rectangle) {
        // Only an accepted figure gets into the shape fields from which AddTag and CommitShape
        // store it.
        const bool accepted = bandAccepted(m_s.band);
        markFinishedFigure(accepted);
        if (!accepted)
            return;
        const Band b = orderedBand(m_s.band);
        m_s.rectX1 = b.x1;
        m_s.rectY1 = b.y1;
        m_s.rectX2 = b.x2;
        m_s.rectY2 = b.y2;
        m_s.shapeLeft = b.x1;
        m_s.shapeTop = b.y1;
        m_s.shapeWidth = double(b.x2) - b.x1;
        m_s.shapeHeight = double(b.y2) - b.y1;
    } else {
        const bool accepted = circleAccepted(m_s.circle.radius);
        markFinishedFigure(accepted);
        if (!accepted)
            return;
        // The frame around the circle: centre 50, 40 and radius 20 give left 30, top 20 and both
        // sides 40.
        m_s.shapeLeft = m_s.circle.x - m_s.circle.radius;
        m_s.shapeTop = m_s.circle.y - m_s.circle.radius;
        m_s.shapeWidth = 2 * m_s.circle.radius;
        m_s.shapeHeight = 2 * m_s.circle.radius;
        m_s.editCircleX = m_s.circle.x;
        m_s.editCircleY = m_s.circle.y;
        m_s.editCircleRadius = round16(m_s.circle.radius);
    }
    setStatus(1, kLinkHint);
    btn(kLink).enabled = true;
}

void ImageMapEditor::closePolygon()
{
    const int n = int(m_s.lnPoly.size());
    // The edges of the polygons already stored count too, as they all share the one array.
    if (m_s.polygonLineCount + n > kEdgeSlots) {
        polygonLimitReached();
        return;
    }
    m_s.ms1.clear();
    QList<double> numbers;
    for (const QLineF& line : std::as_const(m_s.lnPoly)) {
        // The start of each line becomes a vertex. The same rounded points go into ms1 for the
        // edges and into lblMap for the tag, so both agree.
        const QPoint p(roundEven(line.p1().x()), roundEven(line.p1().y()));
        m_s.ms1.append(p);
        numbers << p.x() << p.y();
    }
    m_s.lblMap = coordsText(numbers);
    // The points are copied by now, so the open lines can go before the dialog; linkAccepted later
    // works from ms1 and lblMap.
    dropOpenPolygon();
    if (m_hooks.showLinkDialog)
        m_hooks.showLinkDialog(false);
}

// --- committing ---

bool ImageMapEditor::CommitShape(int ownSlot)
{
    int slot = ownSlot;
    if (noFreeShapeSlot()) {
        // An edit goes back where it came from; a new figure has no room.
        if (ownSlot <= 0) {
            shapeLimitReached();
            return false;
        }
    } else {
        // Counting up before use leaves slot 0 empty, so 0 can mean no slot.
        slot = ++m_s.shapeCount;
    }
    ++m_s.drawnShapeCount;
    ShapeSlot& s = m_s.Sh[std::size_t(slot)];
    // Wipes what the slot held, the entry id included, so a caller that needs the id must read it
    // beforehand.
    s = ShapeSlot{};
    s.kind = m_s.currentTool == kRectangle ? ShapeKind::Rectangle : ShapeKind::Circle;
    s.left = float(m_s.shapeLeft);
    s.top = float(m_s.shapeTop);
    s.height = float(m_s.shapeHeight);
    s.width = float(m_s.shapeWidth);
    s.visible = true;
    m_s.committedSlot = slot;
    btn(kSelect).enabled = true;
    btn(kClear).enabled = true;
    btn(kLink).enabled = false;
    return true;
}

bool ImageMapEditor::AddTag()
{
    // Cleared first so that MapaRect cannot tie the new tag to the figure stored before.
    m_s.committedSlot = 0;
    m_s.committedEdges = 0;
    const bool rectangle = m_s.currentTool == kRectangle;
    if (rectangle || m_s.currentTool == kCircle) {
        m_s.lblMap = rectangle ? coordsText({m_s.rectX1, m_s.rectY1, m_s.rectX2, m_s.rectY2})
                               : coordsText({m_s.circle.x, m_s.circle.y, double(round16(m_s.circle.radius))});
        const bool committed = CommitShape(0);
        m_s.selectMode = false;
        btn(kSelect).pressed = false;
        clearDrawing();
        return committed;
    }
    if (m_s.currentTool == kPolygon) {
        const int before = m_s.polygonLineCount;
        CPoly();
        // CPoly returns nothing; an unchanged edge count means that no polygon was stored.
        return m_s.polygonLineCount != before;
    }
    return true;
}

// Turns the points in ms1 into edges: n points give n - 1 joining edges and a closing one. With 4
// edges stored and 3 points, edges 4 and 5 join them, edge 6 closes and the count becomes 7. Fewer
// than two points change nothing.
void ImageMapEditor::CPoly()
{
    const int first = m_s.polygonLineCount;
    const int n = int(m_s.ms1.size());
    if (n < 2)
        return;
    if (first + n > kEdgeSlots) {
        polygonLimitReached();
        return;
    }
    for (int i = 0; i <= n - 2; ++i) {
        m_s.Line1[std::size_t(m_s.polygonLineCount)] = {true, QLineF(m_s.ms1[i], m_s.ms1[i + 1]), false, 0};
        ++m_s.polygonLineCount;
        if (i == n - 2) {
            const QLineF closing(m_s.Line1[std::size_t(m_s.polygonLineCount - 1)].line.p2(),
                                 m_s.Line1[std::size_t(first)].line.p1());
            m_s.Line1[std::size_t(m_s.polygonLineCount)] = {true, closing, false, 0};
        }
    }
    ++m_s.polygonLineCount;
    btn(kClear).enabled = true;
    // MapaRect uses this range to give the edges of the polygon one entry id.
    m_s.committedFirstEdge = first;
    m_s.committedEdges = n;
}

void ImageMapEditor::linkAccepted(const AreaFields& fields)
{
    // The figure is stored before its tag is written, because MapaRect needs its slot or edges; if
    // storing fails no tag is made.
    if (AddTag())
        MapaRect(fields);
}

void ImageMapEditor::linkCancelled() { setStatus(1, kDragHint); }

// --- markup ---

void ImageMapEditor::MapaRect(const AreaFields& fields)
{
    if (m_s.Prviput)
        return;
    const bool shape = m_s.currentTool == kRectangle || m_s.currentTool == kCircle;
    if (shape && m_s.lblMap.isEmpty())
        return;
    if (shape || m_s.currentTool == kPolygon) {
        const QString kind = m_s.currentTool == kRectangle ? QStringLiteral("RECT")
            : m_s.currentTool == kCircle                   ? QStringLiteral("CIRCLE")
                                                           : QStringLiteral("POLYGON");
        m_s.currentAreaLine = areaLine(kind, m_s.lblMap, fields);
        const AreaEntry entry{m_s.nextEntryId++, m_s.currentAreaLine};
        if (shape) {
            m_s.List1.append(entry);
            if (m_s.committedSlot > 0)
                m_s.Sh[std::size_t(m_s.committedSlot)].entry = entry.id;
        } else {
            m_s.List2.append(entry);
            for (int i = 0; i < m_s.committedEdges; ++i)
                m_s.Line1[std::size_t(m_s.committedFirstEdge + i)].entry = entry.id;
        }
    }
    BuildImageMapHtml();
}

void ImageMapEditor::refreshMarkup()
{
    // The address is taken when the tags are made: they go into the page active then.
    const QString source = markupPathForActiveDocument(m_s.imagePath);
    // The qualified name reaches the free function; without it the member of the same name would
    // be found.
    setMarkup(imagemap::BuildImageMapHtml({m_s.mapNameSuffix, source, m_s.imageWidth, m_s.imageHeight}, List1(), List2()));
}

// Does nothing while Prviput is set. The edit methods call refreshMarkup directly, which has no
// such check and leaves the status panel alone.
void ImageMapEditor::BuildImageMapHtml()
{
    if (m_s.Prviput)
        return;
    refreshMarkup();
    setStatus(1, QStringLiteral("Draw hotspot"));
}

// Finds a shape's tag by id; polygon tags in List2 are not searched, and id 0 means no tag. The
// pointer leads into the list, so use it before entries are added or removed.
AreaEntry* ImageMapEditor::entry(int id)
{
    for (AreaEntry& e : m_s.List1) {
        if (id != 0 && e.id == id)
            return &e;
    }
    return nullptr;
}

QString ImageMapEditor::editCaption() const
{
    if (m_s.currentTool == kRectangle)
        return coordsText({m_s.rectX1, m_s.rectY1, m_s.rectX2, m_s.rectY2});
    if (m_s.currentTool == kCircle)
        return coordsText({m_s.editCircleX, m_s.editCircleY, double(round16(m_s.editCircleRadius))});
    return m_s.lblMap;
}

// Stores the edited shape and puts its new coordinates into its existing tag, so the rest of the
// tag is kept. It needs currentTool as the pick left it.
void ImageMapEditor::ApplyHotspotEdit()
{
    m_s.lblMap = editCaption();
    if (!m_s.Prviput)
        return;
    // Read before CommitShape, which may reuse this slot and wipe it.
    const int owned = m_s.Sh[std::size_t(m_s.activeSlot)].entry;
    bool changed = false;
    if (AreaEntry* e = entry(owned)) {
        const QString text = withCoords(e->text, m_s.activeCoordsText, m_s.lblMap);
        changed = text != e->text;
        e->text = text;
    }
    m_s.selectMode = false;
    btn(kSelect).pressed = false;
    if (CommitShape(m_s.activeSlot)) {
        // The old slot is cleared first and the new one set second: when the shape returns to its
        // own slot both are the same, and the other order would lose the id.
        m_s.Sh[std::size_t(m_s.activeSlot)].entry = 0;
        m_s.Sh[std::size_t(m_s.committedSlot)].entry = owned;
    }
    clearDrawing();
    m_s.Prviput = false;
    // If the text came out the same, the markup is left untouched.
    if (changed)
        refreshMarkup();
}

// Removes the tag of the active shape. The slot needs no hiding, as pickAndEdit already did that;
// the buttons and the grey figures are left to deleteCommand.
void ImageMapEditor::DeleteActiveHotspot()
{
    m_s.lblMap = editCaption();
    if (!m_s.Prviput)
        return;
    m_s.selectMode = false;
    btn(kSelect).pressed = false;
    clearDrawing();
    m_s.Prviput = false;
    ShapeSlot& active = m_s.Sh[std::size_t(m_s.activeSlot)];
    if (AreaEntry* e = entry(active.entry)) {
        // The id is copied because e points into the list that removeIf changes.
        const int id = e->id;
        m_s.List1.removeIf([id](const AreaEntry& a) { return a.id == id; });
        active.entry = 0;
        refreshMarkup();
    }
}

}
