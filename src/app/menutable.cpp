/*
 * Decides from the current state whether a menu item is enabled. The switch covers the named
 * rules; macro items 2 to 10 exist only as numbers and reach the range test.
 */
#include "app/menutable.h"

namespace vm::app {

bool ruleAllows(EnableRule rule, const EnableState& s)
{
    switch (rule) {
    case EnableRule::Always: return true;
    case EnableRule::Never: return false;
    case EnableRule::Document: return s.document;
    case EnableRule::Dirty: return s.document && s.dirty;
    case EnableRule::Selection: return s.document && s.selection;
    case EnableRule::CanUndo: return s.document && s.canUndo;
    case EnableRule::CanRedo: return s.document && s.canRedo;
    case EnableRule::CanCut: return s.document && s.canCut;
    case EnableRule::CanCopy: return s.document && s.canCopy;
    case EnableRule::CanPaste: return s.document && s.canPaste;
    case EnableRule::Whitespace: return s.document && s.whitespace;
    default: break;
    }
    // Item 3 lies 2 above Macros, so it needs more than 2 recorded macros.
    if (rule >= EnableRule::Macros && rule <= EnableRule::LastMacroItem)
        return s.macros > int(rule) - int(EnableRule::Macros);
    return false;
}

}
