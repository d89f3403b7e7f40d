#pragma once

class frmMain;

namespace vm::app {

// Registers the element dialogs with FormTargets, which enables their menu rows and buttons.
bool installDialogs(frmMain& window);

} // namespace vm::app
