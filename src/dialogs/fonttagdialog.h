#pragma once

#include "dialogs/elementdialog.h"

class QComboBox;
class QLineEdit;

namespace vm::elementdialogs {

class ColourSwatch;
class PickerHost;

// frmTagColor: wraps the selection in a font element; closes after writing one.
class FontTagDialog : public ElementDialog {
    Q_OBJECT
public:
    FontTagDialog();
    void apply();

private:
    QComboBox *m_face, *m_size, *m_dir, *m_lang;
    QLineEdit* m_colour;
    ColourSwatch* m_swatch;
    PickerHost* m_picker;
};

} // namespace vm::elementdialogs
