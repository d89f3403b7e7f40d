#pragma once

// What every menu generator reads, taken from the wizard in one go: the item script, the top
// items of the bar, the look and whether a preview is being written.

#include "wizards/menu/menulook.h"

#include <QString>
#include <QVector>

namespace vm::menu {

// A top item of the bar: caption and link exactly as typed. Its top number is index + 1.
struct MenuTopItem {
    QString caption;
    QString link;
};

struct MenuState {
    QString itemScript;            // the item arrays, as the script view shows them
    QVector<MenuTopItem> topItems; // in the order they were added
    MenuLook look;
    bool previewMode = false;      // pictures then lie beside the page: no images folder
};

} // namespace vm::menu
