/*
 * Guards the choice of a file to write to: the path rule is applied first, then the user is asked
 * about replacing what is there. The print dialog is rewired so that its OK button goes through
 * the same question.
 */
#include "platform/windows/writetarget.h"

#include "platform/files/linkrule.h"
#include "platform/windows/dialogservice.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>

#include <fcntl.h>
#include <sys/stat.h>

namespace vm {

bool confirmWriteTarget(QWidget* parent, const QString& path, const QString& title)
{
    linkrule::Place place;
    QString reason;
    if (!linkrule::resolve(path, &place, &reason)) {
        dialogs().message(parent, MsgIcon::Exclamation, MsgButtons::OK, title, reason);
        return false;
    }
    // The name is looked up in the folder that resolve() opened, not by the whole path again. A
    // link is not followed, so even one that points nowhere counts as an existing file.
    struct stat st {};
    if (::fstatat(place.folder.fd(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return true;   // nothing there yet
    MessageRequest question;
    question.icon = MsgIcon::Exclamation;
    question.buttons = MsgButtons::YesNo;
    question.title = title;
    question.text = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path));
    question.defaultButton = 2;
    return dialogs().message(parent, question) == MsgAnswer::Yes;
}

void checkPrintFileFirst(QPrintDialog* dialog)
{
    // The file name box of the dialog's own form; it is enabled while the job goes to a file.
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!fileName)
        return;
    for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>()) {
        // Only a button box that was wired to the dialog's own check is rewired; disconnect()
        // returns false for the others, which keep their connections.
        if (!QObject::disconnect(buttons, SIGNAL(accepted()), dialog, SLOT(_q_checkFields())))
            continue;
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, fileName] {
            if (!fileName->isEnabled() || fileName->text().isEmpty()) {
                // Without a file name to check, the dialog's own check runs after all. It is a
                // private slot, hence the call by name.
                QMetaObject::invokeMethod(dialog, "_q_checkFields");
                return;
            }
            if (confirmWriteTarget(dialog, fileName->text(), dialog->windowTitle()))
                dialog->accept();
        });
    }
}

}
