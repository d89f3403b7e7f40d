#pragma once

#include <array>
#include <span>
#include <string_view>

namespace vm::tagpanel {

// Names corrected in the tables because the misspelt form would end up in users' documents.
// Each entry records the form that was corrected and the name or names that stand in the
// tables instead, so every such change is listed in one place. A name written with a trailing
// "-" stands for every name that begins with it.
struct NameCorrection {
    std::string_view language; // the language-list entry whose tree (and vocabulary) holds it
    std::string_view written;
    std::array<std::string_view, 3> corrected; // one name, or the names it was split into
};

std::span<const NameCorrection> InsertedNameCorrections();

} // namespace vm::tagpanel
