#pragma once

class frmMain;

namespace vm::app {

// Registers the New Document dialog ("frmOther"), the CSS Wizard ("frmCSS2"), the script
// library ("frmJavaSCadd") and the font size dialog ("frmCssPerc", argument: the unit) with
// the main window as their parent. At shut-down the script library closes without asking.
bool installWizards(frmMain& frame);

}
