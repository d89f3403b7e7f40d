#pragma once

// The picture with its hot spots and what is drawn over it while editing. Pointer events
// become whole picture pixels for the editor; painting only renders the editor's state.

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

signals:
    // The editor handled a pointer event.
    void edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPoint offset() const;
    QPoint picturePoint(const QPointF& viewportPos) const;
    bool onPicture(const QPoint& p) const;
    void scrollTowards(const QPointF& viewportPos);
    // Runs one pointer event and repaints what it changed.
    template <typename F> void handle(F&& event, bool everything);
    QRect overlayArea() const;
    void updateCursor();

    ImageMapEditor& m_editor;
    QPixmap m_picture;
    QPoint m_last;   // last pointer position in picture pixels
    bool m_pressed = false;   // a button went down on the picture
};

// The Qt pointer for a pointer number (99: the pick pointer).
QCursor cursorForPointer(int pointer);

}
