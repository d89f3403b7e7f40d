#include "app/ftpinstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "ftp/forms/frmftp2.h"

#include <QPointer>

namespace vm::app {

bool installFtp(frmMain& frame)
{
    auto window = std::make_shared<QPointer<vm::ftp::frmFTP2>>();
    FormTargets::instance().setOpener(QStringLiteral("frmFTP2"), [&frame, window](const QString&) {
        if (!*window) {
            // A tool window of the frame: it closes with it and stays above it.
            *window = new vm::ftp::frmFTP2(&frame);
            (*window)->setWindowFlag(Qt::Window);
        }
        (*window)->show();
        (*window)->raise();
        (*window)->activateWindow();
    });
    return true;
}

}
