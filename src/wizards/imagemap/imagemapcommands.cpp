/*
 * Runs the tool-bar commands of the image map editor. Toolbar1_ButtonClick routes an index to a
 * command, which changes the session state in m_s and the buttons, or calls a hook. Drawing starts
 * with a shape or polygon command. Editing starts with selectCommand, waits for a pick on the
 * picture and ends in confirmCommand or deleteCommand, which take the grey off the other figures
 * and bring the drawing buttons back. Prviput is set by Select and holds back new markup until the
 * edit ends or a drawing tool is chosen.
 */
#include "wizards/imagemap/imagemapeditor.h"

#include "wizards/imagemap/editorterms.h"

#include <algorithm>

namespace vm::imagemap {

// Refuses a tool during an edit: pickAndEdit greys the visible figures other than the picked one,
// so one visible grey slot is enough to refuse. The button is popped up again and true tells the
// caller to stop.
bool ImageMapEditor::editingGuard(int button)
{
    const bool shapeGrey = std::any_of(m_s.Sh.begin(), m_s.Sh.end(), [](const ShapeSlot& s) { return s.visible && s.grey; });
    const bool edgeGrey = std::any_of(m_s.Line1.begin(), m_s.Line1.end(), [](const EdgeSlot& e) { return e.visible && e.grey; });
    if (!shapeGrey && !edgeGrey)
        return false;
    btn(button).pressed = false;
    return true;
}

// Create hyperlink takes the place of Confirm and Delete but starts disabled; drawingUp enables it
// once a figure is accepted.
void ImageMapEditor::backToDrawing()
{
    btn(kDelete).visible = false;
    btn(kConfirm).visible = false;
    btn(kLink).visible = true;
    btn(kLink).enabled = false;
    for (int b : {kRectButton, kCircleButton, kPolygonButton})
        btn(b).enabled = true;
}

// Ends the greying done by pickAndEdit. It runs after the edit is applied or deleted, so a shape
// just put back counts as visible and Select becomes available again; with no visible shape Select
// stays as it was.
void ImageMapEditor::recolour()
{
    for (ShapeSlot& s : m_s.Sh) {
        if (s.visible) {
            s.grey = false;
            btn(kSelect).enabled = true;
        }
    }
    for (EdgeSlot& e : m_s.Line1) {
        if (e.visible)
            e.grey = false;
    }
}

void ImageMapEditor::Toolbar1_ButtonClick(int index)
{
    // The pressed states are set before the command runs, so that editingGuard can pop up the
    // button of a refused tool.
    if (index == kRectButton || index == kCircleButton || index == kPolygonButton) {
        for (int b : {kRectButton, kCircleButton, kPolygonButton})
            btn(b).pressed = b == index;
    }
    switch (index) {
    case kClear: clearCommand(); break;
    case kNewImage: newImageCommand(); break;
    case kCopy:
        if (m_hooks.copyMarkup)
            m_hooks.copyMarkup(m_s.markup);
        break;
    case kInsert:
        if (m_hooks.insertMarkup)
            m_hooks.insertMarkup(m_s.markup);
        break;
    case kRectButton:
    case kCircleButton: shapeToolCommand(index); break;
    case kPolygonButton: polygonCommand(); break;
    case kSelect: selectCommand(); break;
    case kConfirm: confirmCommand(); break;
    case kLink:
        if (m_hooks.showLinkDialog)
            m_hooks.showLinkDialog(true);
        break;
    case kDelete: deleteCommand(); break;
    default: break;
    }
}

void ImageMapEditor::clearCommand()
{
    if (!ask(QStringLiteral("Clear hotspots and HTML tags?")))
        return;
    ResetHotspots();
    backToDrawing();
    btn(kSelect).enabled = false;
    dropOpenPolygon();
    // ResetHotspots lowers this count by one at most, so it is zeroed here.
    m_s.drawnShapeCount = 0;
    m_s.ms1.clear();
    for (EdgeSlot& e : m_s.Line1)
        e.grey = false;
    for (ShapeSlot& s : m_s.Sh)
        s.grey = false;
    m_s.hatched = false;
    setPicturePointer(1);
}

void ImageMapEditor::newImageCommand()
{
    if (editingGuard(kRectButton))
        return;
    if (m_hooks.loadPicture)
        m_hooks.loadPicture();
    // selectCommand disables the three drawing tools, so they are enabled again here.
    for (int b : {kRectButton, kCircleButton, kPolygonButton})
        btn(b).enabled = true;
    btn(kDelete).visible = false;
    btn(kConfirm).visible = false;
    m_s.hatched = false;
    setPicturePointer(1);
}

void ImageMapEditor::shapeToolCommand(int button)
{
    if (editingGuard(button))
        return;
    const bool rectangle = button == kRectButton;
    clearDrawing();
    setStatus(1, kDragHint);
    setStatus(3, rectangle ? QStringLiteral("Rectangular") : QStringLiteral("Circular"));
    // With Prviput off, MapaRect and BuildImageMapHtml write markup again; with selectMode off,
    // pointer events go to the drawing methods instead of the tracker.
    m_s.Prviput = false;
    m_s.selectMode = false;
    btn(kSelect).pressed = false;
    btn(kDelete).visible = false;
    btn(kConfirm).visible = false;
    btn(kLink).visible = true;
    btn(kLink).enabled = false;
    m_s.currentTool = rectangle ? kRectangle : kCircle;
    setPicturePointer(2);
    dropOpenPolygon();
}

void ImageMapEditor::polygonCommand()
{
    if (editingGuard(kPolygonButton))
        return;
    setStatus(3, QStringLiteral("Polygonal"));
    setStatus(1, QStringLiteral("Draw polygonal hotspot"));
    clearDrawing();
    ResetTracker();
    m_s.Prviput = false;
    m_s.selectMode = false;
    btn(kSelect).pressed = false;
    btn(kDelete).visible = false;
    btn(kConfirm).visible = false;
    btn(kLink).visible = true;
    btn(kLink).enabled = false;
    m_s.currentTool = kPolygon;
    setPicturePointer(2);
}

void ImageMapEditor::selectCommand()
{
    // A visible grey shape means one is already picked, and a second pick must wait for its end.
    if (std::any_of(m_s.Sh.begin(), m_s.Sh.end(), [](const ShapeSlot& s) { return s.visible && s.grey; }))
        return;
    ResetTracker();
    dropOpenPolygon();
    for (int b : {kRectButton, kCircleButton, kPolygonButton}) {
        btn(b).pressed = false;
        btn(b).enabled = false;
    }
    // Without a tool trackerDown and trackerMove ignore the pointer; pickAndEdit sets the tool
    // from the kind of the picked shape.
    m_s.currentTool.clear();
    m_s.isDrawing = false;
    m_s.selectMode = true;
    m_s.Prviput = true;
    // This also sets awaitingPick, which makes Confirm and Delete do nothing until a shape is
    // picked.
    setPicturePointer(kPickPointer);
    btn(kLink).visible = false;
    btn(kConfirm).visible = true;
    btn(kDelete).visible = true;
    btn(kSelect).enabled = false;
    setStatus(1, QStringLiteral("Click on hotspot to select"));
    m_s.hatched = true;
}

void ImageMapEditor::confirmCommand()
{
    if (m_s.awaitingPick || !m_s.Prviput)
        return;
    // The edit is applied while Prviput and currentTool are still set: ApplyHotspotEdit stops
    // without the first and takes the kind of shape from the second.
    ApplyHotspotEdit();
    recolour();
    m_s.Prviput = false;
    backToDrawing();
    m_s.currentTool.clear();
    setStatus(1, kSelectTool);
    setStatus(3, {});
    m_s.hatched = false;
    setPicturePointer(1);
}

void ImageMapEditor::deleteCommand()
{
    if (m_s.awaitingPick)
        return;
    if (!ask(QStringLiteral("Delete current hotspot?")))
        return;
    DeleteActiveHotspot();
    recolour();
    for (int b : {kRectButton, kCircleButton, kPolygonButton})
        btn(b).pressed = false;
    backToDrawing();
    m_s.currentTool.clear();
    setStatus(1, kSelectTool);
    setStatus(3, {});
    ResetTracker();
    m_s.hatched = false;
    setPicturePointer(1);
    // The buttons and markup below change only when no shape is left; polygon edges still visible
    // keep Clear enabled and the markup in place.
    if (std::any_of(m_s.Sh.begin(), m_s.Sh.end(), [](const ShapeSlot& s) { return s.visible; }))
        return;
    if (m_s.drawnShapeCount == 0)
        btn(kSelect).enabled = false;
    if (std::any_of(m_s.Line1.begin(), m_s.Line1.end(), [](const EdgeSlot& e) { return e.visible; }))
        return;
    btn(kClear).enabled = false;
    // DeleteActiveHotspot may have rebuilt the markup without its areas, so it is emptied here,
    // which also disables Copy and Insert.
    setMarkup({});
}

}
