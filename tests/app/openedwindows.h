#pragma once

#include <QApplication>
#include <QWidget>

namespace vm::test {

// The windows shown since `before` was taken, popups and tool tips left out.
inline QWidgetList shownSince(const QWidgetList& before)
{
    QWidgetList opened;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!before.contains(window) && window->isVisible() && window->windowType() != Qt::Popup
            && window->windowType() != Qt::ToolTip)
            opened << window;
    return opened;
}

} // namespace vm::test
