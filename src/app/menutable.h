#pragma once

#include <QString>

#include <span>

class QAction;
class QMenu;

namespace vm::app {

// When a menu item or tool-bar button is enabled, computed from the current state.
enum class EnableRule {
    Always,
    Never,
    Document,     // a document is open
    Dirty,        // the document has unsaved changes
    Selection,    // the document has selected text
    CanUndo,
    CanRedo,
    CanCut,
    CanCopy,
    CanPaste,
    Whitespace,   // the document shows whitespace
    Macros,       // a quick macro is recorded
    // Macro item n (2 to 10) is enabled while at least n macros are recorded; item 1 is Macros.
    LastMacroItem = Macros + 9,
};

constexpr EnableRule macroItem(int n) { return EnableRule(int(EnableRule::Macros) + n - 1); }

struct EnableState {
    bool document = false;
    bool dirty = false;
    bool selection = false;
    bool canUndo = false;
    bool canRedo = false;
    bool canCut = false;
    bool canCopy = false;
    bool canPaste = false;
    bool whitespace = false;
    int macros = 0;
};

bool ruleAllows(EnableRule rule, const EnableState& state);

// One row of a menu table. A row followed by rows one level deeper is a sub-menu holder; so
// is a row without a handler (an empty sub-menu filled later), unless its rule is Never.
// Handler keys name entries of frmMain's handler map; "form:<target>" opens a form target
// (enabled only while that target is registered). A row whose handler is not registered is
// shown disabled.
struct MenuRow {
    const char* objectName;
    const char* caption;   // exactly as shown; "-" is a separator
    const char* shortcut;  // portable key text ("Ctrl+S"), "" for none
    const char* handler;   // "" for separators and sub-menu holders
    EnableRule enable = EnableRule::Always;
    int depth = 0;
    bool checkable = false;
};

// A top-level menu: its object name and caption.
struct MenuTop {
    const char* objectName;
    const char* caption;
};

using MenuRows = std::span<const MenuRow>;

}
