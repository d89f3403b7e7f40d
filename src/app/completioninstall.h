#pragma once

class frmMain;

namespace vm::app {

// Gives every document window its completion pop-ups, as windows are created.
bool installCompletion(frmMain& window);

} // namespace vm::app
