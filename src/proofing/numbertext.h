#pragma once

#include <QString>
#include <optional>

namespace vm::proofing {

// The number a text begins with, read as far as it reads as one (blanks, a sign, digits, one
// decimal point, an exponent); 0 when it does not begin with a number.
double leadingNumber(const QString& text);

// The whole text as a number (surrounding blanks allowed), or nothing.
std::optional<double> wholeNumber(const QString& text);

// Rounded to the nearest whole number, a half to the even neighbour.
qint64 roundHalfEven(double value);

}
