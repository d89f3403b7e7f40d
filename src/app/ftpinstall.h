#pragma once

class frmMain;

namespace vm::app {
// Registers the FTP window's opener ("frmFTP2"); the window is made on first use.
bool installFtp(frmMain& frame);
}
