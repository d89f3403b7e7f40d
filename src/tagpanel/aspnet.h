#pragma once

#include "tagpanel/tagtree.h"

namespace vm::tagpanel {

// The 38 ASP.NET controls and item styles with their property and event names, repeats kept;
// completion offers a label's list as it stands.
LabelTable AspNetPropertyTable();

// The tree of the same table in three parts (labels 1-10, 11-19, 20-38), each name once.
TagTree FillTagTreeAspNet1();
TagTree FillTagTreeAspNet2();
TagTree FillTagTreeAspNet3();

} // namespace vm::tagpanel
