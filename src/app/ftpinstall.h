#pragma once

#include <QStringList>

class frmMain;

namespace vm::app {
// Registers the FTP window's opener ("frmFTP2"). The window is made on first use, from the FTP
// module found next to the program or in its install folder.
bool installFtp(frmMain& frame);
// The same with the places to look for the module, in order.
bool installFtpFrom(frmMain& frame, const QStringList& moduleCandidates);
}
