#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class frmAEditB;

// "Add Program": name and location of one program of the preview list; on OK the entry
// (a replaced one too) goes to the end of the list of `owner`.
class frmAddBrows : public QDialog {
    Q_OBJECT
public:
    explicit frmAddBrows(frmAEditB* owner);

    bool mdEdit = false; // replacing the selected entry rather than adding one

    QLabel* Label1;
    QLineEdit* txtName;
    QLabel* Label2;
    QLineEdit* txtLoc;
    QPushButton* cmdBrowse;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void browse();
    void ok();
    void cancel();

    frmAEditB* m_owner;
};
