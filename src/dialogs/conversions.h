#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace vm::elementdialogs {

// A typed whole number: blanks around it, a sign and a fraction (rounded half to even) are
// taken; anything else, or a value beyond 32 bits, is nullopt.
std::optional<qint32> parseWholeNumber(const QString& text);

// The colour a swatch shows for a typed colour text: characters 2-3, 4-5 and 6-7 read as
// hex pairs (the first character is skipped). An empty text gives an invalid QColor (the
// default colour); nullopt means the swatch keeps its colour.
std::optional<QColor> typedSwatchColour(const QString& text);

} // namespace vm::elementdialogs
