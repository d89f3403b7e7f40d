#pragma once

// The image map editor without its window: pointer events in whole picture pixels, the tool
// bar commands 1-14 and the link dialog's answers go in; the session holds everything the
// window shows (overlay, pointer, status texts, buttons, markup).

#include "wizards/imagemap/areamarkup.h"
#include "wizards/imagemap/session.h"

#include <functional>

class QWidget;

namespace vm::imagemap {

class ImageMapEditor {
public:
    // What the window does for the editor; unset hooks do nothing.
    struct Hooks {
        std::function<void()> loadPicture;                 // the picture dialog and loading
        std::function<void(bool modal)> showLinkDialog;
        std::function<void(const QString&)> copyMarkup;
        std::function<void(const QString&)> insertMarkup;
    };

    ImageMapEditor();
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Parent of the message boxes.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

    const ImageMapSession& session() const { return m_s; }
    QStringList List1() const;
    QStringList List2() const;
    // The pointer over the picture: its own, else the window's.
    int pointer() const { return m_s.picturePointer != 0 ? m_s.picturePointer : m_s.windowPointer; }
    const ButtonState& button(int index) const { return m_s.buttons.at(std::size_t(index)); }

    // A picture was read: its path, size and file length.
    void pictureLoaded(const QString& path, int width, int height, qint64 bytes);

    void pointerDown(int x, int y);
    void pointerMove(int x, int y);
    void pointerUp(int x, int y);

    void Toolbar1_ButtonClick(int index);

    // The link dialog: OK commits the waiting figure with these fields; Cancel leaves it.
    void linkAccepted(const AreaFields& fields);
    void linkCancelled();
    // Commits the waiting figure as OK does, without building its AREA line.
    bool AddTag();
    void MapaRect(const AreaFields& fields);
    void CPoly();

    // The repaint of the picture: clears what was drawn and shows the tracker again.
    void paintPicture();

private:
    void setStatus(int panel, const QString& text) { m_s.status[std::size_t(panel)] = text; }
    ButtonState& btn(int index) { return m_s.buttons[std::size_t(index)]; }
    void setPicturePointer(int pointer);
    void setMarkup(const QString& text);
    void info(const QString& text);
    bool ask(const QString& text);

    void clearDrawing() { m_s.overlay.clear(); }
    void draw(OverlayItem item);
    void DrawBand();
    void DrawTracker(TrackerRect& rect);
    OverlayItem circleItem() const;
    void ResetTracker();
    void ResetHotspots();
    void StartEditTracker();
    void dropOpenPolygon() { m_s.lnPoly.clear(); }
    bool noFreeShapeSlot() const { return m_s.shapeCount >= kLastShapeSlot; }
    void shapeLimitReached();
    void polygonLimitReached();
    void markFinishedFigure(bool accepted);

    void trackerDown(int x, int y);
    void drawingDown(int x, int y);
    void trackerMove(int x, int y);
    void drawingMove(int x, int y);
    void pickAndEdit(int x, int y);
    void drawingUp(int x, int y);
    void closePolygon();
    bool CommitShape(int ownSlot);
    QPoint confined(int x, int y) const;
    // The point moved onto the picture, where a drawn band stops.
    QPoint onPicture(int x, int y) const;

    void BuildImageMapHtml();
    void refreshMarkup();
    QString editCaption() const;
    void ApplyHotspotEdit();
    void DeleteActiveHotspot();
    AreaEntry* entry(int id);

    bool editingGuard(int button);
    void backToDrawing();
    void recolour();
    void clearCommand();
    void newImageCommand();
    void shapeToolCommand(int button);
    void polygonCommand();
    void selectCommand();
    void confirmCommand();
    void deleteCommand();

    ImageMapSession m_s;
    Hooks m_hooks;
    QWidget* m_dialogParent = nullptr;
};

}
