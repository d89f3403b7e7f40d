#pragma once

class frmMain;

namespace vm::app {

// Puts the tag panel into the main window's picBar, 215 pixels wide, with the PHP lists of the
// main window, when it is first shown or asked for, and keeps it in step with
// setTagPanelVisible: the close cross hides the panel through it, and every showing fills the
// language list if it is empty. Offers the form target
// "tagPanelTab" (argument: the tab's index) to the Insert menu.
bool installTagPanel(frmMain& window);

} // namespace vm::app
