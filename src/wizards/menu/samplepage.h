#pragma once

#include "wizards/menu/menustate.h"

#include <QString>

namespace vm::menu {

// The sample page: loads the three menu scripts and shows the bar of the chosen orientation.
// CR LF after every line.
QString GenerateHTML(const MenuState& state);

} // namespace vm::menu
