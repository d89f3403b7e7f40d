/*
 * Rewrites a window's flags so that its frame keeps only a title and close box, optionally fixing
 * its size too.
 */
#include "platform/windowframe.h"

#include <QWidget>

namespace vm {

void setCloseOnlyFrame(QWidget* window)
{
    Qt::WindowFlags flags = window->windowFlags();
    // A widget without the window bit has no frame of its own; Qt::Dialog includes that bit.
    if (!(flags & Qt::Window))
        flags |= Qt::Dialog;
    // Without CustomizeWindowHint the platform adds its defaults back.
    flags &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint | Qt::WindowFullscreenButtonHint
               | Qt::WindowSystemMenuHint);
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
}

void setFixedFrame(QWidget* window, QSize size)
{
    setCloseOnlyFrame(window);
    window->setFixedSize(size);
}

}
