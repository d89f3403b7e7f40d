#pragma once

#include "tagpanel/tagtree.h"

namespace vm::xmlref {

// The XML Schema tree: root "XML", "In schema", the elements, the complex and simple types and
// the groups; 150 rows, filled first.
vm::tagpanel::TagTree SchemaTreeTable();

// The root "XSL" and its 36 element snippets, filled right after the schema tree.
vm::tagpanel::TagTree XslTreeTable();

// Tree index of the XSL root when both are filled in order.
constexpr int kXslTreeFirstIndex = 151;

} // namespace vm::xmlref
