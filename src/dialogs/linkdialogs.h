#pragma once

#include "dialogs/elementdialog.h"

class QComboBox;
class QLineEdit;

namespace vm::elementdialogs {

// frmHW3: one link element; the link and text boxes remember what was inserted this session.
class HyperlinkDialog : public ElementDialog {
    Q_OBJECT
public:
    HyperlinkDialog();
    // Before each showing: empty boxes, the selected text as link text.
    void prepare(const QString& selectedText);
    void insert();

private:
    QComboBox *m_type, *m_link, *m_text, *m_target;
    QLineEdit *m_title, *m_tab, *m_access;
};

// frmHW4: wraps the selection in a named anchor.
class AnchorDialog : public ElementDialog {
    Q_OBJECT
public:
    AnchorDialog();
    void setName(const QString& name);
    void insert();

private:
    QLineEdit* m_name;
};

} // namespace vm::elementdialogs
