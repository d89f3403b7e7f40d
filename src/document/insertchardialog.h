#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

// "Insert to Selection" (frmInsertChar): puts a text at the start or the end of every
// selected line of the current document. Modeless, kept above the main window.
class InsertCharDialog : public QDialog {
    Q_OBJECT
public:
    explicit InsertCharDialog(QWidget* parent = nullptr);

    // The one instance, created on first use.
    static InsertCharDialog* instance(QWidget* parent);

    QComboBox* Combo1 = nullptr;   // ready-made characters
    QComboBox* txtChar = nullptr;  // the text, with the texts inserted so far
    QCheckBox* chkTab2 = nullptr;  // TAB before the text (start only)
    QRadioButton* optStart = nullptr;
    QRadioButton* optEnd = nullptr;

    // Inserts into the current document; false (dialog stays) when nothing happened.
    bool cmdOK();
};
