/*
 * Asks for the name and location of one program and hands them to the owning list dialog. OK
 * checks both fields, strips every "&" from the name, and has the owner remove the selected entry
 * first when mdEdit is set. The dialog stores nothing itself, so its caller has no result to
 * collect.
 */
#include "app/frmaddbrows.h"

#include "app/frmaeditb.h"
#include "platform/windows/dialogservice.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmAddBrows::frmAddBrows(frmAEditB* owner) : QDialog(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("frmAddBrows"));
    setWindowTitle(QStringLiteral("Add Program"));
    Label1 = new QLabel(QStringLiteral("Name:"), this);
    txtName = new QLineEdit(this);
    Label1->setBuddy(txtName);
    Label2 = new QLabel(QStringLiteral("Location:"), this);
    txtLoc = new QLineEdit(this);
    Label2->setBuddy(txtLoc);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setToolTip(QStringLiteral("Browse for program"));
    cmdBrowse->setAccessibleName(QStringLiteral("Browse for program"));
    // A button in a dialog is auto-default unless told otherwise and would take over the default
    // role from OK when it gets the focus.
    cmdBrowse->setAutoDefault(false);
    cmdBrowse->setFixedWidth(32);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtLoc, 1, 1);
    grid->addWidget(cmdBrowse, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    resize(380, 120);

    txtName->installEventFilter(this);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmAddBrows::browse);
    connect(cmdOK, &QPushButton::clicked, this, &frmAddBrows::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddBrows::cancel);
}

bool frmAddBrows::eventFilter(QObject* watched, QEvent* event)
{
    // Only typed characters come through here. An "&" that is pasted raises no message and is
    // dealt with in ok().
    if (watched == txtName && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->text() == QLatin1String("&")) {
        // The character stays; OK removes it.
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                              QStringLiteral("The & is an invalid character."));
    }
    return QDialog::eventFilter(watched, event);
}

void frmAddBrows::browse()
{
    vm::FileDialogRequest request;
    request.title = QStringLiteral("Browse for program");
    request.filter = QStringLiteral("Programs (*)|*");
    const vm::FileDialogResult result = vm::dialogs().openFile(this, request);
    if (!result.accepted || result.file().isEmpty())
        return;
    txtLoc->setText(result.file());
    // A name the user has already typed is kept; only an empty one is filled, for example with
    // "tool.exe" for a file of that name.
    if (txtName->text().isEmpty())
        txtName->setText(QFileInfo(result.file()).fileName());
}

void frmAddBrows::ok()
{
    auto say = [this](const QString& text) {
        vm::dialogs().message(this, vm::MsgIcon::None, vm::MsgButtons::OK, QString(), text);
    };
    // A name of nothing but "&" is as empty as no name.
    if (QString(txtName->text()).remove(u'&').isEmpty()) {
        say(QStringLiteral("Program name required."));
        return;
    }
    if (txtLoc->text().trimmed().isEmpty()) {
        say(QStringLiteral("Program location required."));
        return;
    }
    // The check above guarantees that something is left here: "A&B" becomes "AB", while "&&" was
    // refused.
    txtName->setText(txtName->text().remove(u'&'));
    if (m_owner) {
        // The removal has to come first, while the edited row is still the current one, because
        // addAndStore rebuilds the list. Editing B in A, B, C therefore gives A, C, B.
        if (mdEdit)
            m_owner->ObrisiGa();
        m_owner->addAndStore(txtName->text(), txtLoc->text().trimmed());
    }
    txtName->clear();
    txtLoc->clear();
    accept();
}

void frmAddBrows::cancel()
{
    txtName->clear();
    txtLoc->clear();
    reject();
}
