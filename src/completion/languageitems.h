#pragma once

#include <QStringList>

namespace vm::completion {

// The "lang" values: a two-letter code, a blank and the language's name.
QStringList languageItems();

} // namespace vm::completion
