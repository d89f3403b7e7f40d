/*
 * Registers one opener per element dialog name, so that menu rows and buttons reach these dialogs
 * through FormTargets.
 */
#include "app/dialogsinstall.h"

#include "app/formtargets.h"
#include "dialogs/openers.h"

#include <QCursor>
#include <QGuiApplication>

namespace vm::app {

bool installDialogs(frmMain&)
{
    for (const QString& name : vm::elementdialogs::elementDialogNames()) {
        // The Tools rows show a no-drop pointer while their dialog comes up.
        const bool noDrop = name == u"frmHW0" || name == u"frmKolor";
        // The name is captured by value because the opener runs long after the loop variable is
        // gone.
        FormTargets::instance().setOpener(name, [name, noDrop](const QString& argument) {
            if (noDrop)
                QGuiApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
            vm::elementdialogs::openElementDialog(name, argument);
            if (noDrop)
                QGuiApplication::restoreOverrideCursor();
        });
    }
    return true;
}

} // namespace vm::app
