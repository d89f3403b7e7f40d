#pragma once

#include <array>
#include <span>
#include <string_view>

namespace vm::tagpanel {

// Names corrected in the tables because the misspelt form would end up in users' documents.
// Each entry records the form that was corrected and the name or names that stand in the
// tables instead, so every such change is listed in one place. A name written with a trailing
// "-" stands for every name that begins with it; an empty written form records a name added to
// a list, no corrected name one taken out of it.
// The kind of table that holds a corrected name.
enum class NameTable {
    TagTree,        // the tree (and vocabulary) of the language-list entry `language`
    LanguageCodes,  // the lang codes of the dialogs and the value lists (the code alone)
    Classification, // the site classification list
    Completion,     // the completion list `language` names ("JSP tags", "attributes", "values")
};

struct NameCorrection {
    std::string_view language; // the language-list entry (TagTree) or the completion list
    std::string_view written;
    std::array<std::string_view, 3> corrected; // one name, or the names it was split into
    NameTable table = NameTable::TagTree;
};

std::span<const NameCorrection> InsertedNameCorrections();

} // namespace vm::tagpanel
