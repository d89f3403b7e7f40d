/*
 * Converts page setup measurements between typed text and twips, names the paper for a size and
 * checks the page boxes against their limits. Typed text that fails is reported in the result and
 * not thrown. The checks work on twips, so text has to go through TextToTwips first.
 */
#include "utilities/pagemeasure.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace vm {

int twipsPerUnit(int unit)
{
    // A unit other than inches counts as centimetres.
    return unit == MeasureInches ? TwipsPerInch : TwipsPerCentimetre;
}

TwipsConversion TextToTwips(const QString& text, int unit, const QLocale& locale)
{
    TwipsConversion result;
    if (text.isEmpty())
        return result;
    QLocale reader(locale);
    // "1.5" in a locale that writes "1,5" is a mistake, not fifteen.
    reader.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = reader.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        result.ok = false;
        result.error = QStringLiteral("Type mismatch: \"%1\" is not a number.").arg(text);
        return result;
    }
    // 1.5 centimetres is 850.5 twips, which rounds to 850.
    const double product = value * twipsPerUnit(unit);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double rounded = std::nearbyint(product);
    // Checked before the cast, because converting a double out of range to qint32 is undefined.
    if (rounded > std::numeric_limits<qint32>::max() || rounded < std::numeric_limits<qint32>::min()) {
        result.ok = false;
        result.error = QStringLiteral("Overflow: \"%1\" is too large.").arg(text);
        return result;
    }
    result.twips = qint32(rounded);
    return result;
}

QString TwipsToText(qint32 twips, int unit, const QLocale& locale)
{
    QLocale writer(locale);
    writer.setNumberOptions(QLocale::OmitGroupSeparator);
    return writer.toString(double(twips) / twipsPerUnit(unit), 'f', 2);
}

QStringList paperListTexts()
{
    QStringList texts;
    for (const PaperSize& paper : PaperSizes)
        texts << QString::fromLatin1(paper.name);
    texts << QStringLiteral("Custom");
    return texts;
}

int DetectPaperSize(qint32 width, qint32 height)
{
    for (int i = 0; i < int(PaperSizes.size()); ++i) {
        // Widened first, so that the difference of two 32-bit values cannot overflow.
        const qint64 dw = qint64(width) - PaperSizes[i].width;
        const qint64 dh = qint64(height) - PaperSizes[i].height;
        if (std::llabs(dw) < 5 && std::llabs(dh) < 5)
            return i;
    }
    return PaperCustom;
}

int brokenPageRules(const PageBoxValues& values)
{
    // With width missing, both side margins 100 and the other boxes in range, the span 1..0 holds
    // nothing, so rules 1, 2 and 5 break and the result is 1 + 2 + 16 = 19.
    const qint64 left = values.left.value_or(0), top = values.top.value_or(0);
    const qint64 right = values.right.value_or(0), bottom = values.bottom.value_or(0);
    const qint64 width = values.width.value_or(0), height = values.height.value_or(0);
    const auto within = [](qint64 v, qint64 lo, qint64 hi) { return v >= lo && v <= hi; };
    int broken = 0;
    if (!within(left, 1, width))
        broken |= 1 << 0;
    if (!within(right, 1, width))
        broken |= 1 << 1;
    if (!within(top, 1, height))
        broken |= 1 << 2;
    if (!within(bottom, 1, height))
        broken |= 1 << 3;
    if (!within(width, 1, 16383))
        broken |= 1 << 4;
    if (!within(height, 1, 32767))
        broken |= 1 << 5;
    return broken;
}

}
