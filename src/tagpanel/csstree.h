#pragma once

#include "tagpanel/tagtree.h"

namespace vm::tagpanel {

// "Link CSS", "Import CSS", the style-sheet words under "Tags" and the seven examples under
// "Examples". Its double-click goes by the node's text alone (see cssTreeInsertion).
TagTree FillTagTreeCss();

} // namespace vm::tagpanel
