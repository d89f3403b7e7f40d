#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Set Filter": shows the replace filter, lets the user type a new one or go back to the
// reset list, and on OK stores it and hands it to the replace page.
class frmsetfilt : public QDialog {
    Q_OBJECT
public:
    // applied: called with nothing after a successful store (the page's bonovo).
    explicit frmsetfilt(QWidget* parent, std::function<void()> applied);

    QLabel* Label1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;   // Set Filter
    QPushButton* Command4;   // Reset
    QPushButton* Command2;   // OK
    QPushButton* Command3;   // Cancel

    void LoadFilterSetting();
    bool SaveFilterSetting();

private:
    void setFilter();
    void reset();
    void accept() override;

    std::function<void()> m_applied;
};
