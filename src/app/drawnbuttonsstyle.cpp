#include "app/drawnbuttonsstyle.h"

namespace vm::app {

QIcon DrawnButtonsStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    const bool titleBar = icon >= SP_TitleBarMenuButton && icon <= SP_TitleBarContextHelpButton;
    if (!titleBar && icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The style's own drawn picture of the button: its icon set would be read from files whose
    // format is probed by loading every image-format plug-in, at start.
    return QIcon(baseStyle()->standardPixmap(icon, option, widget));
}

}
