#include "app/imagemapinstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "wizards/imagemap/frmpichotspot.h"

namespace vm::app {

bool installImageMap(frmMain& frame)
{
    FormTargets::instance().setOpener(QStringLiteral("frmPicHotspot"), [&frame](const QString&) {
        bool created = false;
        auto* window = vm::imagemap::frmPicHotspot::instance(&frame, &created);
        if (created)
            frame.addCloseQuery(window, [window] { return window->confirmClose(); });
        window->show();
        window->raise();
        window->activateWindow();
    });
    return true;
}

}
