#pragma once

#include "dialogs/elementdialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace vm::elementdialogs {

// The installed font families as a list offers them: without foundry suffixes and doubles,
// sorted without regard to case.
QStringList installedFontFamilies();

// frmFontGen: a face attribute from installed fonts and a generic family. Modal.
class FontFamilyDialog : public ElementDialog {
    Q_OBJECT
public:
    FontFamilyDialog();
    void DajFont();
    QString strFont();
    void insert();

private:
    QListWidget* m_fonts;
    QComboBox* m_generic;
    QLineEdit* m_family;
};

} // namespace vm::elementdialogs
