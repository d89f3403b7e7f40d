#pragma once

// The menu bar markup: a table with one cell per top item whose inline handlers call the
// runtime the page loaded. The sample page shows it and Copy HTML hands it out.

#include "wizards/menu/menustate.h"

#include <QString>

namespace vm::menu {

// One row, the top items side by side.
QString menuTabelaHoriz(const MenuState& state);
// One row per top item.
QString MenuTabelavert(const MenuState& state);
// The bar of the chosen orientation.
QString menuBar(const MenuState& state);

} // namespace vm::menu
