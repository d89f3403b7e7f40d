/*
 * Returns an empty list, so a caller receives no entries.
 */
#include "completion/languageitems.h"

namespace vm::completion {

QStringList languageItems()
{
    return {};
}

} // namespace vm::completion
