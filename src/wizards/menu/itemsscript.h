#pragma once

// mnu_items.js: the level style arrays, the item arrays, the runtime loader and the small
// style sheet of the menu bar.

#include "wizards/menu/menustate.h"

#include <QString>

namespace vm::menu {

// The whole text, CR LF after every line.
QString MeniItems1(const MenuState& state);

} // namespace vm::menu
