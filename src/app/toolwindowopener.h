#pragma once

// Tool windows as the menus open them: one instance, brought back to the front each time its
// row or button is chosen.

#include "app/formtargets.h"
#include "app/frmmain.h"

#include <QWidget>

namespace vm::app {

// Shows a tool window and puts it in front. A minimised one is restored to the state it had
// before (a maximised window comes back maximised): showing it alone would leave it an icon.
inline void bringToolWindowToFront(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

// Registers a single-instance tool window as a form target: the opener shows the window (a
// new one owned by the frame, or the open one), and a new window may refuse the shut-down
// through its confirmClose().
template <typename Window>
void registerToolWindow(frmMain& frame, const QString& target)
{
    FormTargets::instance().setOpener(target, [&frame](const QString&) {
        bool created = false;
        Window* window = Window::instance(&frame, &created);
        if (created)
            frame.addCloseQuery(window, [window] { return window->confirmClose(); });
        bringToolWindowToFront(window);
    });
}

}
