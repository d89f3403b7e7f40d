#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class frmJavaSCadd;

// "Create New Entry": names a new script of the library. Cancel and the close box end the
// naming; OK adds the name, unless the library holds it already (case ignored).
class frmNewJsb : public QDialog {
    Q_OBJECT
public:
    explicit frmNewJsb(frmJavaSCadd* library);

    QLineEdit* txtHeadName = nullptr;
    QPushButton* cmdCreate = nullptr;  // OK
    QPushButton* cmdCancel = nullptr;

    void cmdCreate_Click();
    void done(int result) override;

private:
    frmJavaSCadd* m_library;
    bool m_ended = false;   // named, or cancelled once
};
