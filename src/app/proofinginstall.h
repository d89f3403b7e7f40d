#pragma once

class frmMain;

namespace vm::app {

// Registers the proofing tools (Tidy, XML check and tree view, spelling, word count, options)
// with FormTargets and the mail handler with the main window.
bool installProofing(frmMain& window);

}
