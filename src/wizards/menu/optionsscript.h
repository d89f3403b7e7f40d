#pragma once

// mnu_options.js: the look settings as global variables of the page.

#include "wizards/menu/menulook.h"

#include <QString>

#include <optional>

namespace vm::menu {

// The whole text, CR LF after every line. Preview leaves the images folder empty, since the
// pictures then lie beside the page. Nothing when one of the six integer boxes holds no
// 16-bit number or the width or offset box no decimal; *failure then names the box's text.
std::optional<QString> MenuOPcije(const MenuLook& look, bool previewMode,
                                  QString* failure = nullptr);

}
