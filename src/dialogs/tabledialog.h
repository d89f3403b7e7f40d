#pragma once

#include "dialogs/elementdialog.h"

class QComboBox;
class QLineEdit;

namespace vm::elementdialogs {

class ColourSwatch;
class PickerHost;

// frmHW5: a table of empty cells.
class TableDialog : public ElementDialog {
    Q_OBJECT
public:
    TableDialog();
    void insert();
    // Builds the table from the boxes and the counts and inserts it.
    void AddTable2(qint32 ColumnCount, qint32 RowCount);

private:
    QLineEdit *m_rows, *m_cols, *m_width, *m_height, *m_border, *m_background, *m_spacing, *m_padding;
    QLineEdit* m_colours[2];
    ColourSwatch* m_swatches[2];
    QComboBox *m_widthUnit, *m_heightUnit, *m_align;
    PickerHost* m_picker;
};

} // namespace vm::elementdialogs
