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
enum class CorrectionTable {
    TagTree,    // the tree of the language-list entry `language`, with its shared vocabulary
    Completion, // the completion list `language` names ("JSP tags", "attributes", "values")
};

struct NameCorrection {
    std::string_view language; // which tree or list of `table` holds it
    std::string_view written;
    std::array<std::string_view, 3> corrected; // one name, or the names it was split into
    CorrectionTable table = CorrectionTable::TagTree;
};

std::span<const NameCorrection> InsertedNameCorrections();

} // namespace vm::tagpanel
