/*
 * Declares the settings dialog in which the FTP connection values and the stored accounts are
 * edited. Its widget pointers are public and start as null, so outside code can use them only once
 * they have been set.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vm::ftp {

// "FTP Settings": the connection values, the session defaults and the stored accounts.
class frmConnect : public QDialog {
    Q_OBJECT
public:
    // As with other Qt widgets, a given parent deletes the dialog with itself; without one, the
    // creator has to.
    explicit frmConnect(QWidget* parent = nullptr);

    QComboBox* txtRemoteHost = nullptr;
    QComboBox* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtRemoteDir = nullptr;
    QListWidget* lstTransferType = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* txtRemotePort = nullptr;
    QCheckBox* chkPassive = nullptr;
    QLineEdit* txtTimeout = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* Command2 = nullptr;
    QComboBox* Pass = nullptr;   // hidden: the stored passwords

    int AccountCount = 0;

    void cmdOK_Click();
    void SaveFtpAccount();
    void ClearFtpAccounts();

private:
    void LoadFtpAccounts();
    void pick(int index);
    bool refuse(const QString& text);
};

}
