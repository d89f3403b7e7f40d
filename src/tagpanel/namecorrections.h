#pragma once

#include <array>
#include <span>
#include <string_view>

namespace vm::tagpanel {

// Names that were misspelt in the sources these trees were taken from and that would otherwise
// be inserted into users' documents. The tables hold the corrected names; this list records
// every such change in one place. A name written with a trailing "-" stands for every name
// that begins with it.
struct NameCorrection {
    std::string_view language; // the language-list entry whose tree (and vocabulary) holds it
    std::string_view written;
    std::array<std::string_view, 3> corrected; // one name, or the names it was split into
};

std::span<const NameCorrection> InsertedNameCorrections();

} // namespace vm::tagpanel
