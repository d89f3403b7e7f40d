#pragma once

#include <QString>

namespace vm::test {
// A copy of a library of the right length with damaged bytes, as a bad disk or a broken copy
// leaves it: the loader's dynamic section zeroed, or one 4 KB page in the middle.
enum class Damage { ZeroedDynamicSection, ZeroedPage };
bool copyDamaged(const QString& library, const QString& copy, Damage damage);
}
