/*
 * The dialog for the connection settings: it fills its fields from the session when built and
 * writes them back when OK accepts them. The host box, the user box and the hidden Pass box are
 * parallel lists in which one row number stands for one stored account, so they must be filled,
 * selected and cleared together. Saving and clearing accounts go to the store first and change the
 * boxes only when the store agrees. FtpCancel is set on building and cleared by a valid OK, so
 * closing the dialog another way leaves it set.
 */
#include "ftp/forms/frmconnect.h"

#include "ftp/forms/ftphooks.h"
#include "ftp/ftprules.h"
#include "ftp/ftpsettings.h"
#include "ftp/modftpglob.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/itemactivate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace vm::ftp {

namespace {
const QString kTypes[] = {QStringLiteral("Binary"), QStringLiteral("Ascii"), QStringLiteral("EBCIDIC")};

// The rows are not in the order of the type numbers: Binary is row 0 but type 1, Ascii is row 1
// but type 0. Everything else becomes 2, also the -1 of a list without a selection. rowFromType()
// is the inverse and must change with it.
int typeFromRow(int row) { return row == 0 ? 1 : row == 1 ? 0 : 2; }
int rowFromType(int type) { return type == 0 ? 1 : type == 1 ? 0 : 2; }

void selectAllOnFocus(QLineEdit* edit)
{
    // The whole text is selected when the box gets the focus.
    QObject::connect(qApp, &QApplication::focusChanged, edit, [edit](QWidget*, QWidget* now) {
        // Selecting waits for the event loop, because the mouse press that brought the focus is
        // still being handled and would put the cursor down and drop the selection. With edit as
        // context, neither the connection nor the timer outlives the box.
        if (now == edit)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    });
}
}

frmConnect::frmConnect(QWidget* parent) : QDialog(parent)
{
    modftpglob& s = session();
    setWindowTitle(QStringLiteral("FTP Settings"));
    txtRemoteHost = new QComboBox(this);
    txtUserName = new QComboBox(this);
    // Without NoInsert, pressing Enter would add the typed text as a new row to one box and put
    // the parallel lists out of step.
    for (QComboBox* c : {txtRemoteHost, txtUserName}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtRemoteDir = new QLineEdit(this);
    lstTransferType = new QListWidget(this);
    for (const QString& t : kTypes)
        lstTransferType->addItem(t);
    lstTransferType->setMaximumHeight(lstTransferType->sizeHintForRow(0) * 3 + 6);
    Check1 = new QCheckBox(QStringLiteral("&Anonymous"), this);
    txtRemotePort = new QLineEdit(this);
    chkPassive = new QCheckBox(QStringLiteral("&Passive Transfers"), this);
    txtTimeout = new QLineEdit(this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    Command1 = new QPushButton(QStringLiteral("Save"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    Command2 = new QPushButton(QStringLiteral("Clear All"), this);
    // Never shown; it holds the password for each row of the host and user boxes.
    Pass = new QComboBox(this);
    Pass->hide();
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout;
    // The order fixes the grid rows, which the placements after the loop count on: 4 is the
    // transfer type, 5 the port, and the last, r - 1 = 6, the timeout with its "Seconds".
    const std::pair<const char*, QWidget*> rows[] = {
        {"Host (FTP or IP) *", txtRemoteHost}, {"Username *", txtUserName}, {"Password *", txtPassword},
        {"Remote Directory:", txtRemoteDir},   {"Transfer Type:", lstTransferType}, {"Remote Port *", txtRemotePort},
        {"Timeout:", txtTimeout},
    };
    int r = 0;
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(field);
        // Screen readers get the caption without its marks: "Remote Port *" is announced as
        // "Remote Port".
        field->setAccessibleName(QString(QLatin1String(caption)).remove(u'*').remove(u':').trimmed());
        grid->addWidget(label, r, 0);
        grid->addWidget(field, r, 1);
        ++r;
    }
    grid->addWidget(new QLabel(QStringLiteral("Seconds"), this), r - 1, 2);
    grid->addWidget(Check1, 4, 2);
    grid->addWidget(chkPassive, 5, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdOK, Command1, cmdCancel, Command2}) {
        b->setAccessibleName(b->text());
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Load.
    s.FtpCancel = true;
    LoadFtpAccounts();
    txtRemoteDir->setText(s.FtpRemoteDir);
    txtRemotePort->setText(QString::number(s.FtpPort));
    lstTransferType->setCurrentRow(rowFromType(s.FtpTransferType));
    chkPassive->setChecked(s.FtpPassive);
    txtTimeout->setText(QString::number(s.FtpTimeout));
    // The first item added to an empty combo box becomes the current one, so the text is cleared
    // to keep the first stored account from showing as if chosen.
    txtRemoteHost->setCurrentText(QString());
    txtUserName->setCurrentText(QString());
    if (s.FtpSettingsLocked)
        for (QWidget* w : std::initializer_list<QWidget*>{txtRemoteHost, txtUserName, txtPassword, txtRemoteDir,
                                                          txtRemotePort, chkPassive, txtTimeout, cmdOK})
            w->setEnabled(false);

    // lineEdit() exists only because the two boxes were made editable above.
    for (QLineEdit* e : {txtRemoteHost->lineEdit(), txtUserName->lineEdit(), txtPassword, txtRemoteDir})
        selectAllOnFocus(e);
    // activated comes from the user's choice and not from setCurrentIndex(), so pick() can set the
    // boxes without calling itself again.
    connect(txtRemoteHost, &QComboBox::activated, this, &frmConnect::pick);
    connect(txtUserName, &QComboBox::activated, this, &frmConnect::pick);
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        // Clearing the check mark leaves the fields as they are; the earlier texts are not brought
        // back.
        if (!on)
            return;
        txtUserName->setCurrentText(QStringLiteral("anonymous"));
        txtPassword->setText(QStringLiteral("guest@example.com"));
        txtRemoteHost->setCurrentText(QString());
    });
    vm::onItemActivated(lstTransferType, this, [this](const QModelIndex&) { cmdOK_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmConnect::cmdOK_Click);
    connect(Command1, &QPushButton::clicked, this, &frmConnect::SaveFtpAccount);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command2, &QPushButton::clicked, this, &frmConnect::ClearFtpAccounts);
}

// Appends to the boxes without emptying them, so a second call would list the accounts twice. The
// free function needs its full name here, since the plain one would find this method.
void frmConnect::LoadFtpAccounts()
{
    AccountCount = 0;
    for (const FtpAccount& a : vm::ftp::LoadFtpAccounts()) {
        ++AccountCount;
        txtRemoteHost->addItem(a.host);
        txtUserName->addItem(a.user);
        Pass->addItem(a.password);
    }
}

// Keeps the parallel boxes on the same row, whichever of them the user chose from, and brings the
// row's password into the visible field.
void frmConnect::pick(int index)
{
    txtRemoteHost->setCurrentIndex(index);
    txtUserName->setCurrentIndex(index);
    Pass->setCurrentIndex(index);
    txtPassword->setText(Pass->itemText(index));
}

bool frmConnect::refuse(const QString& text)
{
    dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("FTP"), text);
    return false;
}

void frmConnect::cmdOK_Click()
{
    // Both numbers are checked before the session is touched, so a refused value leaves the
    // session unchanged and the dialog open.
    const auto timeout = parseTimeout(txtTimeout->text());
    if (!timeout) {
        refuse(QStringLiteral("Invalid Timeout Value. \r\n\r\nEnter a value between 1 and 9999"));
        return;
    }
    const auto port = parsePort(txtRemotePort->text());
    if (!port) {
        refuse(QStringLiteral("Invalid Port Value. \r\n\r\nEnter a value between 1 and 65535"));
        return;
    }
    modftpglob& s = session();
    // Tells the code that opened the dialog that these values were confirmed.
    s.FtpCancel = false;
    s.FtpTimeout = *timeout;
    s.FtpHost = txtRemoteHost->currentText();
    s.FtpUser = txtUserName->currentText();
    s.FtpPassword = txtPassword->text();
    s.FtpRemoteDir = txtRemoteDir->text();
    s.FtpPort = *port;
    s.FtpTransferType = typeFromRow(lstTransferType->currentRow());
    s.FtpPassive = chkPassive->isChecked();
    // A refused write is told by the store itself; the values still hold for this session.
    saveSessionDefaults(s);
    accept();
}

void frmConnect::SaveFtpAccount()
{
    const QString host = txtRemoteHost->currentText();
    const QString user = txtUserName->currentText();
    if (host.isEmpty() || user.isEmpty()) {
        ftpHooks().beep();
        return;
    }
    // The question comes only when there is a password to store; an account without one is saved
    // without asking.
    if (!txtPassword->text().isEmpty()
        && dialogs().message(this, MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Warning"),
                             QStringLiteral("Storing the password is insecure! Continue?"))
            != MsgAnswer::Yes)
        return;
    // The accounts to compare with are rebuilt from the boxes. The password is left empty, as
    // accountExists() is given just the host and user to look for.
    QList<FtpAccount> listed;
    for (int i = 0; i < txtRemoteHost->count() && i < txtUserName->count(); ++i)
        listed << FtpAccount{txtRemoteHost->itemText(i), txtUserName->itemText(i), QString()};
    if (accountExists(listed, host, user)) {
        dialogs().message(this, MsgIcon::Information, MsgButtons::OK, QStringLiteral("FTP"),
                          QStringLiteral("Account already exists."));
        return;
    }
    // The number is only a local value until the store has accepted the account. AccountCount
    // follows on the last line, so after a refused write the next attempt starts from the same
    // count.
    const int n = nextAccountNumber(AccountCount);
    if (!vm::ftp::SaveFtpAccount(n, {host, user, txtPassword->text()}))
        return;   // the store has said why; nothing is shown as stored
    // One row goes into each of the three boxes, which keeps the row numbers matched for pick().
    txtUserName->addItem(user);
    txtRemoteHost->addItem(host);
    Pass->addItem(txtPassword->text());
    txtRemoteHost->setCurrentText(host);
    txtUserName->setCurrentText(user);
    AccountCount = n;
}

void frmConnect::ClearFtpAccounts()
{
    if (txtRemoteHost->count() == 0) {
        ftpHooks().beep();
        return;
    }
    if (dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OKCancel, QStringLiteral("Warning"),
                          QStringLiteral("This will delete all stored accounts. Continue?"))
        != MsgAnswer::OK)
        return;
    // When the store fails to clear, the boxes go on showing the accounts.
    if (!vm::ftp::ClearFtpAccounts())
        return;
    txtRemoteHost->clear();
    txtUserName->clear();
    Pass->clear();
    // The password field is separate from the Pass box and would otherwise keep the password of an
    // account that is gone.
    txtPassword->clear();
    AccountCount = 0;
}

}
