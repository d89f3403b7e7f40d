#pragma once

class frmMain;

namespace vm::app {

// Offers the menu wizard as the form target "frmMenuWizard" and lets it refuse the shut-down
// while it holds menu items.
bool installMenuWizard(frmMain& frame);

}
