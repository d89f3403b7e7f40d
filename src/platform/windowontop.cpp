/*
 * Sets or clears the stay-on-top hint on the top-level window that holds a widget, and gives a
 * dialog the hint when another visible window of the program has it. Flags are changed only where
 * they differ, since a change hides a shown window.
 */
#include "platform/windowontop.h"

#include "platform/dialogservice.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace vm {

namespace {
void setOnTop(QWidget* form, bool onTop)
{
    if (!form) {
        dialogs().message(nullptr, MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("Error"),
                          QStringLiteral("Object variable or With block variable not set"));
        return;
    }
    QWidget* window = form->window();
    const bool has = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (has != onTop) {
        // Read before the flag changes: afterwards isVisible() would be false and the window would
        // stay hidden.
        const bool visible = window->isVisible();
        const QPoint pos = window->pos();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (visible) {
            window->move(pos);
            window->show();
        }
    }
    // Also reached when the hint was set already, so asking again still brings the window to the
    // front.
    if (onTop && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}
}

void SetFormOnTop(QWidget* form) { setOnTop(form, true); }
void SetFormNotOnTop(QWidget* form) { setOnTop(form, false); }

void keepModalAboveProgram(QWidget* dialog)
{
    const auto onTop = [](const QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    if (onTop(dialog))
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.cbegin(), windows.cend(),
                    [&](const QWidget* window) { return window != dialog && window->isVisible() && onTop(window); }))
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

}
