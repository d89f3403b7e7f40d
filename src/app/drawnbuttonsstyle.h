#pragma once

#include <QProxyStyle>

namespace vm::app {
// The platform style, but the buttons that every start shows (window title bar buttons, the
// overflow buttons of menu and tool bars) take the style's drawn pictures.
class DrawnButtonsStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
}
