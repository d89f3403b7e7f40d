#pragma once

// The example menu the menu tests share: Home (News), Products (Tools, Parts with the
// level-2 item Bolts), with the design look.

#include "wizards/menu/menustate.h"

namespace vm::menu::test {

inline MenuState exampleMenu()
{
    MenuState state;
    state.itemScript = QStringLiteral("mn1 = new Array\r\n(\r\n\"News\",\"n.htm\",0\r\n)\r\n\r\n"
                                      "mn2 = new Array\r\n(\r\n\"Tools\",\"t.htm\",0\r\n,\"Parts\",\"\",1\r\n)\r\n\r\n"
                                      "mn2_2 = new Array\r\n(\r\n\"Bolts\",\"b.htm\",0\r\n)\r\n\r\n");
    state.topItems = {{QStringLiteral("Home"), QStringLiteral("index.htm")},
                      {QStringLiteral("Products"), QStringLiteral("products.htm")}};
    return state;
}

} // namespace vm::menu::test
