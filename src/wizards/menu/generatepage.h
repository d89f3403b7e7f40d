#pragma once

// The last page of the menu wizard: where the files go, the picture options, the report and
// the Generate, Preview and Copy HTML buttons. The flow itself lives in MenuGeneration; the
// page only shows it.

#include "wizards/menu/menustate.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vm::menu {

class MenuGeneration;

class MenuGeneratePage : public QWidget {
    Q_OBJECT
public:
    // currentState is asked once per Generate, Preview or Copy HTML; the page puts its own
    // look fields and the preview flag into what it returns.
    explicit MenuGeneratePage(std::function<MenuState()> currentState, QWidget* parent = nullptr);
    ~MenuGeneratePage() override;

    // The look fields this page holds: txtFolder, Check2, chkMMImg, chkSBImg, chkArrD.
    void fillLook(MenuLook& look) const;

    bool previewMode() const;
    QString reportText() const;

public slots:
    void browseBasicFolder();  // Command11
    void browseImagesFolder(); // Command8
    void generate();           // Command6
    void preview();            // Command9
    void copyHtml();           // Command10

private:
    void imageOptionsChanged();
    void showReport();
    MenuState stateNow() const;

    std::function<MenuState()> currentState_;
    std::unique_ptr<MenuGeneration> flow_;

    QLineEdit* txtBFolder_ = nullptr;
    QToolButton* Command11_ = nullptr;
    QGroupBox* imagesFrame_ = nullptr;
    QLineEdit* txtFolder_ = nullptr;
    QToolButton* Command8_ = nullptr;
    QLabel* lblImg_ = nullptr;
    QCheckBox* Check2_ = nullptr;
    QLabel* Label34_ = nullptr;
    QCheckBox* chkMMImg_ = nullptr;
    QCheckBox* chkSBImg_ = nullptr;
    QCheckBox* chkArrD_ = nullptr;
    QPlainTextEdit* rtRep_ = nullptr;
    QPushButton* Command6_ = nullptr;
    QPushButton* Command9_ = nullptr;
    QPushButton* Command10_ = nullptr;
};

} // namespace vm::menu
