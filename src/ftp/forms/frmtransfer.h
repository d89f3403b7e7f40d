#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vm::ftp {

struct modftpglob;

// The file-exists prompt: Overwrite, Resume or Cancel, optionally for all items.
class frmTransfer : public QDialog {
    Q_OBJECT
public:
    explicit frmTransfer(modftpglob& session, QWidget* parent = nullptr);

    QPushButton* cmdTransfer = nullptr;
    QPushButton* cmdResume = nullptr;
    QPushButton* cmdCancel = nullptr;
    QCheckBox* chkSelectedAll = nullptr;
    QLabel* lblMessage = nullptr;

private:
    void answer(bool overwrite);
    modftpglob& m_s;
};

}
