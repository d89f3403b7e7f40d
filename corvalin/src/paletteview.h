#pragma once

#include <corvalin/palette.h>

#include <QWidget>

#include <optional>

namespace corvalin::detail {

// The palette picture with its cell marker. It reports the cell under the pointer or under
// the keyboard marker, and a choice by click, Enter or Space.
class PaletteView : public QWidget {
    Q_OBJECT
public:
    explicit PaletteView(QWidget* parent);

    void setPicture(const QImage* picture);
    void hideMarker();
    bool markerVisible() const { return m_marker.has_value(); }
    QPoint markerTopLeft() const;

signals:
    void cellHovered(qint32 color);
    void cellChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const QImage* m_picture = nullptr;
    std::optional<QPoint> m_marker; // column, row

    int rows() const;
    void markCell(int col, int row);
    bool trackPointer(QPoint pos);
};

}
