#pragma once

#include "app/menutable.h"

class frmMain;

namespace vm::app {

// The Syntax sub-menu: caption and the editor language it sets ("" for none).
struct SyntaxRow {
    const char* caption;
    const char* language;
};
std::span<const SyntaxRow> syntaxRows();

// Adds the rows above to the menus of `frame` and registers their handlers.
void installFileEditSearch(frmMain& frame);

}
