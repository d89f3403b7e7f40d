#pragma once

#include <QString>

#include <span>

namespace vm::elementdialogs {

// One row of the character grid. `code` is the Windows-1252 code of the character
// (0 for the row without one); the Char cell is that character.
struct CharacterRow {
    int code;
    const char* description;
    const char* html;    // UTF-8
    const char* decimal;
};

std::span<const CharacterRow> characterTable();

// The grid's cell text: column 0 Char, 1 Description, 2 HTML, 3 Decimal.
QString characterCell(const CharacterRow& row, int column);

// Status texts of a row: description + " ( " + char + " )", and "ALT + " + the four-digit
// code; both empty for a row without a code.
QString charDescriptionStatus(const CharacterRow& row);
QString altCodeStatus(const CharacterRow& row);

} // namespace vm::elementdialogs
