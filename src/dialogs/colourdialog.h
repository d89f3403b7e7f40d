#pragma once

#include <QDialog>
#include <QIcon>
#include <QTimer>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vm::elementdialogs {

class ColourSwatch;
class PickerHost;

// The pipette of the screen-colour box: the theme's colour-select icon, else the bundled one.
QIcon pipetteIcon();

// frmKolor: a colour from the picker or from any pixel on the screen, inserted or copied as
// "#RRGGBB". Opens over the main window, but minimising that keeps it up.
class ColourDialog : public QDialog {
    Q_OBJECT
public:
    ColourDialog();
    QString colourText() const;
    void insert();
    void copy();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startSampling();
    void sample();
    void stopSampling();

    ColourSwatch* m_swatch;
    QLineEdit* m_hex;
    QLabel* m_pipette;
    QCheckBox* m_minimise;
    PickerHost* m_picker;
    QTimer m_timer;
    Qt::WindowStates m_savedState;
    bool m_sampling = false;
};

} // namespace vm::elementdialogs
