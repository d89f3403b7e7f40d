#pragma once

// The four menu runtimes, one per browser family. Constant texts: everything that differs
// between menus reaches them in the browser through the globals of the other menu scripts.
// CR LF after every line; the same text on every call.

#include <QString>

namespace vm::menu {

QString menuDomScript(); // menu_dom.js: standard browsers
QString MeniOpera();     // menu_opera.js
QString MeniNS();        // menu_ns4.js: layer browsers
QString MeniIE();        // menu_ie4.js: document.all without getElementById

} // namespace vm::menu
