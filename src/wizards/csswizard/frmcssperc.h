#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class ValueSpinner;

// "Font Size": asks for one length or percentage and inserts value + unit + ";" at the caret.
// Each showing is a fresh dialog; Cancel and the close box insert nothing.
class frmCssPerc : public QDialog {
    Q_OBJECT
public:
    explicit frmCssPerc(QWidget* parent = nullptr);

    // Shows a new dialog window-modal over `parent` with the unit ("%" or "px") chosen.
    static frmCssPerc* showFor(QWidget* parent, const QString& unit);

    ValueSpinner* Text24 = nullptr;
    QComboBox* lbl4 = nullptr;
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // Cancel

private:
    void Command1_Click();
};
