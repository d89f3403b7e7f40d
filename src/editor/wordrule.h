#pragma once

#include "editor/textops.h"

#include <QByteArrayView>
#include <QStringView>

// What a word is made of, for every search that asks for whole words and for the word at the
// caret: a letter, mark or digit of any script, or `_`. A held character (a box) is none, and
// neither is a byte that is no character of UTF-8.
namespace wordrule {

bool isWordCharacter(char32_t c);

// The same rule as a class of a regular expression, for the edges of a pattern; the engine must
// read the pattern with Unicode properties.
inline constexpr QStringView kPatternClass = u"[\\p{L}\\p{M}\\p{N}_]";

// Whether a word character stands just before `at` / starts at `at` in UTF-8 text; `length` gets
// the bytes of the character at `at` (1 for a byte that is none).
bool wordCharacterBefore(QByteArrayView utf8, qsizetype at);
bool wordCharacterAt(QByteArrayView utf8, qsizetype at, int* length = nullptr);

// Where the run of word characters that starts at `at` ends (`at` itself when none starts there).
qsizetype wordEnd(QByteArrayView utf8, qsizetype at);
// The run of word characters around `at`: empty (at, at) when none touches it.
textops::ByteRange wordAround(QByteArrayView utf8, qsizetype at);

}
