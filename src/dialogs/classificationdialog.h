#pragma once

#include "dialogs/elementdialog.h"

class QLineEdit;
class QListWidget;

namespace vm::elementdialogs {

// frmcontentlist: a site classification, as a whole meta element or as a bare value.
class ClassificationDialog : public ElementDialog {
    Q_OBJECT
public:
    ClassificationDialog();
    // -1: meta-element mode; anything else: value mode. Each caller sets it at each showing.
    qint16 Izpanela = 0;
    void insert();

private:
    QListWidget* m_list;
    QLineEdit* m_text;
};

} // namespace vm::elementdialogs
