#include "app/menuwizardinstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "wizards/menu/frmmenuwizard.h"

namespace vm::app {

bool installMenuWizard(frmMain& frame)
{
    FormTargets::instance().setOpener(QStringLiteral("frmMenuWizard"), [&frame](const QString&) {
        bool created = false;
        auto* window = vm::menu::frmMenuWizard::instance(&frame, &created);
        if (created)
            frame.addCloseQuery(window, [window] { return window->confirmClose(); });
        window->show();
        window->raise();
        window->activateWindow();
    });
    return true;
}

}
