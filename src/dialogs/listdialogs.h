#pragma once

#include "dialogs/elementdialog.h"

class QComboBox;
class QLineEdit;

namespace vm::elementdialogs {

// frmBullet and frmNumber: a list skeleton written straight into the editor. Modal.
class ListDialog : public ElementDialog {
    Q_OBJECT
public:
    explicit ListDialog(bool numbered);
    void ok();

private:
    bool m_numbered;
    QComboBox* m_style;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_count;
    QLineEdit* m_header;
};

} // namespace vm::elementdialogs
