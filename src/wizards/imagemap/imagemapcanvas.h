#pragma once

// The picture with its hot spots and what is drawn over it while editing. Pointer events
// become whole picture pixels for the editor; painting only renders the editor's state.

#include "wizards/imagemap/canvaskeys.h"

#include <QAbstractScrollArea>
#include <QPixmap>

namespace vm::imagemap {

class ImageMapEditor;
struct ImageMapSession;

class ImageMapCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ImageMapCanvas(ImageMapEditor& editor, QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    // Scroll ranges and steps for the picture in the viewport, scrolled back to the start.
    void fitScrollBars();
    // Ends a tracker drag as a release at the last pointer position.
    void endDrag();
    // Repaints everything and shows the editor's pointer.
    void refresh();

    // The area Enter picks while Select waits for the pick (0: none).
    int pickCandidate() const;

signals:
    // The editor handled a pointer event.
    void edited();
    // A key asked for a tool-bar command (Create hyperlink, Confirm).
    void commandRequested(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPoint offset() const;
    QPoint picturePoint(const QPointF& viewportPos) const;
    bool onPicture(const QPoint& p) const;
    void scrollTowards(const QPointF& viewportPos);
    // Runs one pointer event and repaints what it changed.
    template <typename F> void handle(F&& event, bool everything);
    QRect overlayArea() const;
    void updateCursor();
    // Keys on the picture: a gesture as the mouse would make it, then the figure kept in view.
    void runGesture(const Gesture& steps);
    void cyclePickCandidate(int by);
    QPoint visibleCentre() const;
    void scrollIntoView(const QRect& pictureRect);

    ImageMapEditor& m_editor;
    QPixmap m_picture;
    QPoint m_last;   // last pointer position in picture pixels
    bool m_pressed = false;   // a button went down on the picture
    int m_pickCandidate = 0;
};

// The Qt pointer for a pointer number (99: the pick pointer).
QCursor cursorForPointer(int pointer);

}
