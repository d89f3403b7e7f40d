#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A colour field, its swatch and a colour picker, wired the way the element dialogs wire them:
// only through the picker's properties and signals.
class PickerDemo : public QWidget {
    Q_OBJECT
public:
    explicit PickerDemo(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QToolButton* swatch() const { return m_swatch; }
    QWidget* picker() const { return m_picker; }
    qint32 swatchColor() const { return m_swatchColor; }

    // What a click on the swatch does: hand the field's colour over and open the panel below.
    void openPicker();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void takeColor(int color, const QString& webRGB);

private:
    void paintSwatch();

    QLineEdit* m_field = nullptr;
    QToolButton* m_swatch = nullptr;
    QWidget* m_picker = nullptr;
    qint32 m_swatchColor = qint32(0x8000000F);
};
