#pragma once

#include "tagpanel/tagtree.h"

namespace vm::tagpanel {

// The client-side VBScript reference: objects, functions, reserved words and event attributes,
// up to four levels deep. Served under the language name "VB", which the list does not offer.
TagTree FillTagTreeVb();

} // namespace vm::tagpanel
