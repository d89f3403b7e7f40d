/*
 * Hands the window class to registerToolWindow under its target name and always reports success.
 */
#include "app/imagemapinstall.h"

#include "app/toolwindowopener.h"
#include "wizards/imagemap/frmpichotspot.h"

namespace vm::app {

bool installImageMap(frmMain& frame)
{
    registerToolWindow<vm::imagemap::frmPicHotspot>(frame, QStringLiteral("frmPicHotspot"));
    return true;
}

}
