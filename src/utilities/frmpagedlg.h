#pragma once

#include "utilities/pagemeasure.h"
#include "utilities/pagesettings.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vm {

// "Page Setup": paper, margins and page numbers of the current document, shown in
// inches or centimetres, kept in the program's PageSettings. OK and "&Deafult..."
// store the boxes back and call applyToDocument (the window's dajPP) before closing.
class frmPageDlg : public QDialog {
    Q_OBJECT
public:
    explicit frmPageDlg(std::function<void()> applyToDocument, QWidget* parent = nullptr);

    // Box order: left, top, right, bottom, width, height.
    enum Box { Left, Top, Right, Bottom, Width, Height, BoxCount };
    QLineEdit* box(Box b) const { return m_boxes[b]; }
    QComboBox* paperList() const { return m_paper; }
    QRadioButton* unitButton(int index) const { return m_units[index]; } // 0 cm, 1 inch
    QCheckBox* pageNumberBox() const { return m_pageNumbers; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* defaultButton() const { return m_default; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void buildForm();
    void ShowPageValues();
    void DetectPaperSize();
    void choosePaper(int index);
    void chooseUnit(int unit);
    void validate();
    TwipsConversion convert(Box b) const;
    void storeIntoSettings();
    bool storePageNumber();
    void onOk();
    void onDefault();

    std::function<void()> m_apply;
    std::array<QLineEdit*, BoxCount> m_boxes{};
    std::array<QLabel*, BoxCount> m_unitLabels{};
    std::array<QRadioButton*, 2> m_units{};
    QComboBox* m_paper = nullptr;
    QCheckBox* m_pageNumbers = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_default = nullptr;
};

}
