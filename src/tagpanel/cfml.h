#pragma once

#include "tagpanel/tagtree.h"

namespace vm::tagpanel {

// The ColdFusion tree in two parts ("cfabort" to "cfldap", "cflocation" to "cfxml"). Roots and
// names stand in character-code order; a root without attributes is itself insertable.
TagTree FillTagTreeCfml1();
TagTree FillTagTreeCfml2();

} // namespace vm::tagpanel
