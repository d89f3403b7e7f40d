#pragma once

#include "tagpanel/tagtree.h"

namespace vm::tagpanel {

// The 44 WML elements with their attributes, repeats kept.
LabelTable WmlAttributeTable();

// The table as a tree: each element keyed, its example snippet first, then each name once.
TagTree FillTagTreeWml();

} // namespace vm::tagpanel
