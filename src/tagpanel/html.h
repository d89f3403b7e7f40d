#pragma once

#include "tagpanel/tagtree.h"

namespace vm::tagpanel {

// The sixteen names that close the attribute lists of most HTML tags.
Names HtmlCommonAttributes();

// The HTML tree in its two parts: tags A to HR with the directive entry, then HTML to VAR with
// the XML declaration entry last.
TagTree FillTagTreeHtml1();
TagTree FillTagTreeHtml2();

} // namespace vm::tagpanel
