#pragma once

#include "tagpanel/tagtree.h"

namespace vm::tagpanel {

// The ten form elements, each with its snippet (ImageSpecial) first and then its attribute
// names (ImageItem). The roots carry the element pictures of FormElementImage.
TagTree FillFormElementTree();

} // namespace vm::tagpanel
