/*
 * Holds the state of a form for embedding a Flash movie: pointers to its input widgets, plus a
 * swatch and picker host for the colour, with public insert and browse actions.
 */
#pragma once

#include "dialogs/elementdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace vm::elementdialogs {

class ColourSwatch;
class PickerHost;

// frmHW2: object and embed markup for a Flash movie.
class FlashDialog : public ElementDialog {
    Q_OBJECT
public:
    FlashDialog();
    void insert();
    void browse();

private:
    QLineEdit *m_source, *m_width, *m_height, *m_hspace, *m_vspace, *m_name, *m_colour;
    QComboBox *m_align, *m_scale, *m_quality;
    QCheckBox *m_transparent, *m_loop, *m_play;
    QPlainTextEdit* m_text;
    ColourSwatch* m_swatch;
    PickerHost* m_picker;
};

} // namespace vm::elementdialogs
