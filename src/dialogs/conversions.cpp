/*
 * Reads typed numbers and colour texts strictly, giving nullopt for what it refuses.
 */
#include "dialogs/conversions.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace vm::elementdialogs {

std::optional<qint32> parseWholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    // 2.5 gives 2 and 3.5 gives 4.
    const double value = std::nearbyint(t.toDouble());
    // Tested before the cast, which is undefined for a double outside the range.
    if (!(value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(value);
}

std::optional<QColor> typedSwatchColour(const QString& text)
{
    if (text.isEmpty())
        return QColor();
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        // "#FF8000" gives 255, 128, 0. "#FF80" fails on its empty third pair, while "#FF800"
        // passes with blue 0.
        const QString pair = text.mid(1 + 2 * i, 2);
        bool ok = false;
        rgb[i] = pair.toInt(&ok, 16);
        // toInt takes a sign and blanks; a colour pair is hex digits only.
        if (pair.isEmpty() || !ok || pair.contains(QRegularExpression(QStringLiteral("[^0-9A-Fa-f]"))))
            return std::nullopt;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

} // namespace vm::elementdialogs
