/*
 * Puts an opener for the FTP window into the shared FormTargets. The closure owns the loader and a
 * pointer to the window, so both last from one opening to the next, and the frame must outlive it.
 */
#include "app/ftpinstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/ftpmoduleloader.h"
#include "app/toolwindowopener.h"
#include "document/documentwindow.h"
#include "platform/windows/dialogservice.h"

#include <QPointer>

#include <memory>

namespace vm::app {

bool installFtp(frmMain& frame)
{
    return installFtpFrom(frame, FtpModuleLoader::defaultCandidates());
}

bool installFtpFrom(frmMain& frame, const QStringList& moduleCandidates)
{
    auto module = std::make_shared<FtpModuleLoader>(moduleCandidates);
    auto window = std::make_shared<QPointer<QWidget>>();
    FormTargets::instance().setOpener(QStringLiteral("frmFTP2"), [&frame, module, window](const QString&) {
        // QPointer turns null when the window is destroyed, so the next opening makes a new one.
        if (!*window) {
            *window = module->createWindow(&frame, [](const QString& path) { OpenOrActivateDocument(path); });
            if (!*window) {
                vm::dialogs().message(&frame, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                                      module->errorString());
                return;
            }
        }
        bringToolWindowToFront(*window);
    });
    return true;
}

}
