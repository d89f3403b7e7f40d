#pragma once

#include "tagpanel/tagtree.h"

namespace vm::tagpanel {

// The 39 JSP custom tags (client, jrun and jsp libraries) with their attributes, repeats kept.
LabelTable JspAttributeTable();

// The table as a tree, each name once, with the attribute-less "JSP:PARAMS" added.
TagTree FillTagTreeJsp();

} // namespace vm::tagpanel
