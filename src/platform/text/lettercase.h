#pragma once

#include <QString>
#include <QStringView>

// The one letter-case rule of the program: Unicode's full case mappings, the same in every
// locale (a final capital sigma lowers to ς, ß uppers to SS, a ligature to its letters, İ lowers
// to i and a combining dot). Held characters and anything without case stay as they are.
namespace vm::lettercase {

QString lower(QStringView text);
QString upper(QStringView text);

// Whether `c` ends a word for capitalized(): NUL, TAB, LF, VT, FF, CR and the space.
constexpr bool separatesWords(char32_t c)
{
    return c == 0 || (c >= 9 && c <= 13) || c == 32;
}

// Each word lowered, its first character in title case (ǆ gives ǅ, ß gives Ss).
QString capitalized(QStringView text);

}
