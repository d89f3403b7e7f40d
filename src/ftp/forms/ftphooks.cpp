/*
 * Holds one shared table of hooks, built on the first call and returned by mutable reference, so a
 * replaced entry stays in force for every later caller.
 */
#include "ftp/forms/ftphooks.h"

#include "ftp/forms/frmconnect.h"
#include "ftp/forms/frmtransfer.h"
#include "platform/windows/nestedloop.h"

#include <QApplication>

namespace vm::ftp {

FtpWindowHooks& ftpHooks()
{
    static FtpWindowHooks hooks{
        [](QWidget* owner) {
            frmConnect dialog(owner);
            vm::runModal(dialog);
        },
        [](QWidget* owner, modftpglob& s) {
            frmTransfer dialog(s, owner);
            vm::runModal(dialog);
        },
        [] { QApplication::beep(); },
        {}, // set by the program that makes the window
    };
    return hooks;
}

}
