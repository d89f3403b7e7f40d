#pragma once

#include <QString>

#include <functional>

class QMdiArea;
class QMenu;

namespace vm::app {

// Window list caption: more than 32 characters keep 32 and get "...", then every "&" goes.
QString WindowListCaption(const QString& caption);
// "&" + n + " )  " + WindowListCaption(caption).
QString windowListItemText(int n, const QString& caption);

// The menus' look: flat menus with an icon gutter ("OfficeXP"), else the platform's; the hot
// item framed ("Button Highlight"), else filled.
QString menuStyleSheet(bool officeXP, bool buttonHighlight);

struct MenuStyle {
    bool officeXP = true;
    bool buttonHighlight = false;
};
// Stored values "XPStyle" ("True"/"False", default "True") and "BTStyle" ("1"/"0", default "0").
MenuStyle storedMenuStyle();
// Stores both and applies them to the application at once. False when the store refused.
bool setMenuStyle(const MenuStyle& style);
void applyMenuStyle(const MenuStyle& style);
// The sheet every menu of the program gets as it first opens (empty before the first
// applyMenuStyle).
QString appliedMenuStyleSheet();

// Rebuilds Window > In Use: the visible document windows in creation order, the active one
// checked; choosing one activates it (nothing when it has closed meanwhile).
void buildWindowListMenu(QMenu* menu, QMdiArea* area);

// Rebuilds File > Preview In: "&Edit Programs List...", a separator, "&Default Browser..." (F12
// shown only as text), then one item per listed program.
struct PreviewInActions {
    std::function<void()> editList;
    std::function<void(int item, const QString& programPath)> preview;
};
void buildPreviewInMenu(QMenu* menu, const PreviewInActions& actions);

}
