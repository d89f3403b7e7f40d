#pragma once

#include "dialogs/elementdialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vm::elementdialogs {

// frmHW1: an img element, optionally in a link and an alignment block.
class ImageDialog : public ElementDialog {
    Q_OBJECT
public:
    ImageDialog();
    void insert();
    void browse();
    int LoadImage2(const QString& path, QLabel* preview);

private:
    QLineEdit *m_src, *m_id, *m_width, *m_height, *m_border, *m_hspace, *m_vspace, *m_alt, *m_lowsrc, *m_link;
    QComboBox *m_align, *m_target;
    QToolButton* m_blockAlign[3];
    QLabel* m_preview;
};

} // namespace vm::elementdialogs
