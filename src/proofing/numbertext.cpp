/*
 * Turns text that users type or settings hold into numbers without failing: unreadable text gives
 * 0 or no value, depending on the function.
 */
#include "proofing/numbertext.h"

#include <cmath>

namespace vm::proofing {

double leadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].unicode() < 128 && text[i].isDigit()) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or point is no number; ".5" and "5." each have a digit and go on.
    if (digits == 0)
        return 0;
    // The exponent counts only if it has digits: "1.5e3px" gives 1500, while "12em" stops before
    // the e and gives 12.
    int end = i;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        int expDigits = 0;
        while (j < n && text[j].unicode() < 128 && text[j].isDigit()) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            end = j;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    // A number too large for a double, such as "1e999", gives 0 as well.
    return ok && std::isfinite(value) ? value : 0;
}

std::optional<double> wholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

qint64 roundHalfEven(double value)
{
    // 2.5 gives 2 and 3.5 gives 4. The value must be finite and fit into qint64, as the conversion
    // is undefined beyond that.
    return qint64(std::nearbyint(value)); // default rounding mode: to nearest, ties to even
}

}
