/*
 * Registers frmMenuWizard as a tool window under that name and reports success unconditionally.
 */
#include "app/menuwizardinstall.h"

#include "app/toolwindowopener.h"
#include "wizards/menu/frmmenuwizard.h"

namespace vm::app {

bool installMenuWizard(frmMain& frame)
{
    registerToolWindow<vm::menu::frmMenuWizard>(frame, QStringLiteral("frmMenuWizard"));
    return true;
}

}
