#pragma once

#include <span>
#include <string_view>

namespace vm::elementdialogs {

// The languages offered for a lang attribute, each "code name"; the attribute takes the
// first two characters. Shared by the font tag dialog and the attribute value lists.
std::span<const std::string_view> languageCodeItems();

} // namespace vm::elementdialogs
