#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vm::proofing {

// "Options": the spelling options (tab 0) and the Tidy options (tab 1), each tab with its own
// OK, which saves only that tab, and Cancel.
class frmOpcijeNovo : public QDialog {
    Q_OBJECT
public:
    explicit frmOpcijeNovo(int tab, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;
    // Spelling tab.
    QList<QCheckBox*> Check;        // 0..13
    QList<QRadioButton*> Check3;    // 0 American, 1 British
    QPushButton* Command5 = nullptr; // Help...
    QPushButton* Command9 = nullptr; // OK
    QPushButton* Command10 = nullptr; // Cancel
    // Tidy tab.
    QCheckBox* chkDef = nullptr;
    QGroupBox* Frame15 = nullptr;
    QComboBox* cmbType = nullptr;
    QComboBox* cmbEnc = nullptr;
    QComboBox* cmbInd = nullptr;
    QLineEdit* txttab = nullptr;
    QLineEdit* txtWrap = nullptr;
    QLineEdit* txtIndSp = nullptr;
    QCheckBox* chkClean = nullptr;
    QCheckBox* chkSl = nullptr;
    QPushButton* Command13 = nullptr; // OK
    QPushButton* Command12 = nullptr; // Cancel

    void LoadTidyOptions();
    void SaveTidyOptions();
    void LoadSpellingOptions();
    void SaveSpellingOptions();

private:
    QWidget* buildSpellingTab();
    QWidget* buildTidyTab();
    void useDefaultClicked();
    void help();
    void selectLanguage(int index, bool on);
    // The Tidy tab's control of each value, in the order of the value table.
    QList<QWidget*> m_tidyControls;
};

// Opens the dialog window-modal on the given tab ("0" spelling, "1" Tidy).
void openOptions(const QString& tab);

}
