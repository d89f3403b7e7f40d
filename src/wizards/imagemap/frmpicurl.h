#pragma once

// "Create Hyperlink": the link, alternate text, target and status texts of a hot spot.
// OK and Cancel only hide it, so its fields and link history carry over.

#include "wizards/imagemap/areamarkup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vm::imagemap {

class frmPicUrl : public QDialog {
    Q_OBJECT
public:
    explicit frmPicUrl(QWidget* parent);

    QComboBox* Combo5 = nullptr;      // link type
    QComboBox* Text1 = nullptr;       // the link, with its history
    QToolButton* Command1 = nullptr;  // local file
    QCheckBox* Check1 = nullptr;      // relative local link
    QLineEdit* txtNaslov = nullptr;   // alternate text
    QComboBox* Combo6 = nullptr;      // target
    QLineEdit* txtOver = nullptr;
    QLineEdit* txtOut = nullptr;
    QPushButton* Command2 = nullptr;  // OK
    QPushButton* Command3 = nullptr;  // Cancel

    AreaFields fields() const;
    // Link type chosen from the list.
    void Combo5_Click(int index);
    void Command1_Click();
    void Check1_Click();
    void Command2_Click();
    void Command3_Click();

signals:
    void okPressed(const vm::imagemap::AreaFields& fields);
    void cancelPressed();

private:
    void askEmail();
    void applyLocalFile();

    QString m_filePath;   // the local file chosen last
};

}
