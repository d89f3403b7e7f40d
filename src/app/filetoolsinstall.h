#pragma once

class frmMain;

namespace vm::app {

// Find and replace in files, List Directory and Extract Text: registers their form targets.
bool installFileTools(frmMain& window);

} // namespace vm::app
