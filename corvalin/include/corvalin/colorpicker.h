#pragma once

#include <corvalin/export.h>
#include <corvalin/palette.h>

#include <QWidget>

#include <memory>

extern "C" {
// A colour dialog the host supplies. On entry *color is -1 (no initial colour); on OK the
// function stores the chosen colour number (0x00BBGGRR) and returns nonzero, on cancel 0.
typedef int (*CorvalinColorDialogFn)(QWidget* parent, qint32* color, void* context);

// Installs the host's colour dialog for every picker; nullptr brings back the system dialog.
CORVALIN_EXPORT void corvalin_set_color_dialog(CorvalinColorDialogFn dialog, void* context);
}

namespace corvalin {

// A drop-down colour panel: five palettes, web-safe snapping, a swatch with the colour's web
// text, Default Color, Custom Color and a palette menu. While the panel is hidden the control
// is a hidden child widget, so the host's controls underneath stay usable.
class CORVALIN_EXPORT ColorPicker : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool ShowColor READ showColor WRITE setShowColor)
    Q_PROPERTY(qint32 Color READ color WRITE setColor)
    Q_PROPERTY(QString ColorWebRGB READ colorWebRGB WRITE setColorWebRGB)

public:
    explicit ColorPicker(QWidget* parent = nullptr);
    ~ColorPicker() override;

    // The value last put; a palette click and Custom Color hide the panel without changing it.
    bool showColor() const;
    void setShowColor(bool show);

    // The swatch colour, which follows the pointer over the palette. A put that is no colour
    // leaves swatch and label alone and forgets the stored colour.
    qint32 color() const;
    void setColor(qint32 color);
    QString colorWebRGB() const;
    void setColorWebRGB(const QString& webColor);

    Q_INVOKABLE QString GetWebRGB(qint32 pColor) const;
    Q_INVOKABLE qint32 GetLongRGB(const QString& pWebColor) const;

    Palette currentPalette() const;
    bool snapToWebSafe() const;

signals:
    void ColorSelect(qint32 color, QString webRGBFormat);
    void ColorCancel();
    void KeyPress(int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Parts;
    std::unique_ptr<Parts> d;

    void buildParts();
    void selectPalette(Palette palette);
    void toggleSnap();
    void applyPicture();
    void setSwatch(qint32 color);
    void showHint(const QString& text);
    void hidePanel();
    void hoverPalette(qint32 cellColor);
    void choosePaletteColor();
    void chooseDefaultColor();
    void chooseCustomColor();
    void hoverDefaultButton();
    void hoverCustomButton();
    bool handleKey(QObject* watched, QKeyEvent* event);
};

}
