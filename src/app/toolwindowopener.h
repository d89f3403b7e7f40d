#pragma once

// Registers a single-instance tool window as a form target: the opener shows the window (a
// new one owned by the frame, or the open one), and a new window may refuse the shut-down
// through its confirmClose().

#include "app/formtargets.h"
#include "app/frmmain.h"

namespace vm::app {

template <typename Window>
void registerToolWindow(frmMain& frame, const QString& target)
{
    FormTargets::instance().setOpener(target, [&frame](const QString&) {
        bool created = false;
        Window* window = Window::instance(&frame, &created);
        if (created)
            frame.addCloseQuery(window, [window] { return window->confirmClose(); });
        window->show();
        window->raise();
        window->activateWindow();
    });
}

}
