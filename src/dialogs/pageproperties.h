#pragma once

#include "dialogs/elementdialog.h"

#include <array>

class QLineEdit;
class QSlider;
class QLabel;

namespace vm::elementdialogs {

class ColourSwatch;
class PickerHost;

// frmHW0: attributes of the body start tag the caret stands in.
class PagePropertiesDialog : public ElementDialog {
    Q_OBJECT
public:
    PagePropertiesDialog();
    void insert();

private:
    std::array<QLineEdit*, 5> m_colours{};
    std::array<ColourSwatch*, 5> m_swatches{};
    QLineEdit* m_image;
    QLineEdit* m_margins[4];
    QLineEdit* m_tracing;
    QSlider* m_opacity;
    QLabel* m_opacityText;
    PickerHost* m_picker;
};

} // namespace vm::elementdialogs
