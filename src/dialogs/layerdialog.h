/*
 * Declares the form for a positioned layer element, whose boxes the user fills and insert() reads.
 */
#pragma once

#include "dialogs/elementdialog.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vm::elementdialogs {

class ColourSwatch;
class PickerHost;

// frmHW9: an absolutely positioned DIV or SPAN.
class LayerDialog : public ElementDialog {
    Q_OBJECT
public:
    LayerDialog();
    void insert();
    int LoadImage2(const QString& path, QLabel* preview);

protected:
    // Handles focus events of the clip boxes, on which the constructor installs this dialog as
    // filter.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit *m_colour, *m_image, *m_id, *m_zIndex;
    // Indexed left, top, width, height and top, right, bottom, left.
    std::array<QLineEdit*, 4> m_position{}, m_clip{};
    QComboBox *m_tag, *m_visibility, *m_overflow;
    ColourSwatch* m_swatch;
    PickerHost* m_picker;
};

} // namespace vm::elementdialogs
