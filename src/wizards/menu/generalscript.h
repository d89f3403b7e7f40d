#pragma once

#include <QString>

namespace vm::menu {

// mnu_general.js: sorts the browser into the families the menu runtimes tell apart. The same
// for every menu; CR LF after every line.
QString MNGen();

} // namespace vm::menu
