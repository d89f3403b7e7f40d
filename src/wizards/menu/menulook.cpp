/*
 * Holds the choices offered for a menu's look and checks its number boxes. checkMenuNumber finds
 * the box's row in kRules and applies the tests: a plain decimal, not negative, within the maximum
 * and, where marked, fit for 16 bits. A refusal carries the message and the value to put back, and
 * acting on both is left to the caller. menuDecimal is the strict parser, and menuInt16 adds
 * rounding and a range to it.
 */
#include "wizards/menu/menulook.h"

#include "document/insertion.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace vm::menu {

const QStringList kMenuFontNames{
    QStringLiteral("Times New Roman, Times, serif"),
    QStringLiteral("Arial, Helvetica, sans-serif"),
    QStringLiteral("Georgia, Times New Roman, Times, serif"),
    QStringLiteral("Verdana, Arial, Helvetica, sans-serif"),
    QStringLiteral("Geneva, Arial, Helvetica, sans-serif"),
    QStringLiteral("Courier New, Courier, mono"),
    QStringLiteral("Trebuchet MS, Arial, Verdana, Tahoma")};

const QStringList kMenuFontSizes{QString(),           QStringLiteral("xx-small"),
                                 QStringLiteral("x-small"), QStringLiteral("small"),
                                 QStringLiteral("medium"),  QStringLiteral("8px"),
                                 QStringLiteral("10px"),    QStringLiteral("12px"),
                                 QStringLiteral("14px")};

const QStringList kMenuDecorations{QStringLiteral("none"), QStringLiteral("underline"),
                                   QStringLiteral("overline"),
                                   QStringLiteral("overline underline")};

// These are labels, not CSS values: the menu bar passes the chosen one through cssFontWeightValue
// before writing it.
const QStringList kMenuFontWeights{
    QStringLiteral("extra light"), QStringLiteral("light"),     QStringLiteral("semi light"),
    QStringLiteral("normal"),      QStringLiteral("medium"),    QStringLiteral("semi bold"),
    QStringLiteral("bold"),        QStringLiteral("Extra bold")};

QString cvBoja(quint32 colour)
{
    return ColorText(colour);
}

namespace {

// No value compares greater than infinity, so the maximum test never refuses a box with this
// limit.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct BoxRule {
    NumberBox box;
    const char* designValue;
    double maximum;    // largest accepted value before rounding is considered
    bool sixteenBit;   // converted to a 16-bit integer by the options script
};

// The options script turns txtRam, txtVSpac, txtL and txtR into 16-bit integers; refusing
// what cannot be converted here keeps Generate from failing halfway.
constexpr BoxRule kRules[] = {
    {NumberBox::txtL, "5", kNoLimit, true},
    {NumberBox::txtR, "5", kNoLimit, true},
    {NumberBox::txtRam, "1", kNoLimit, true},
    {NumberBox::txtSir, "150", kNoLimit, false},
    {NumberBox::txtVSpac, "4", kNoLimit, true},
    {NumberBox::txtOfsett, "20", kNoLimit, false},
    {NumberBox::txtOpac, "80", 100, false},
    {NumberBox::txtDel, "1000", 1000, false},
};

// kRules needs a row for each NumberBox value: a box without one runs into Q_UNREACHABLE, which is
// undefined behaviour in a release build.
const BoxRule& ruleOf(NumberBox box)
{
    for (const BoxRule& rule : kRules)
        if (rule.box == box)
            return rule;
    Q_UNREACHABLE();
}

const QRegularExpression& decimalPattern()
{
    // There is no end anchor, so the pattern also matches just the start of a text. It takes 5, 5.
    // and .5 but not a lone point.
    static const QRegularExpression re(QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)"));
    return re;
}

// The number the text begins with after blanks, 0 when it begins with none.
double leadingNumber(const QString& text)
{
    int start = 0;
    while (start < text.size() && (text.at(start) == u' ' || text.at(start) == u'\t'))
        ++start;
    const QRegularExpressionMatch m = decimalPattern().match(
        text, start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = m.captured(0).toDouble(&ok);
    return ok ? v : 0;
}

}

QString numberCheckTitle()
{
    return QStringLiteral("Error");
}

QString numberDesignValue(NumberBox box)
{
    return QString::fromLatin1(ruleOf(box).designValue);
}

std::optional<double> menuDecimal(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = decimalPattern().match(trimmed);
    // The match must cover the whole text: in 1e3 or 5px it stops after the first digit, and both
    // are refused.
    if (!m.hasMatch() || m.capturedLength(0) != trimmed.size())
        return std::nullopt;
    bool ok = false;
    const double v = trimmed.toDouble(&ok);
    // Text that fits the pattern can still fail here, when its value is too large for a double.
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<int> menuInt16(const QString& text)
{
    const std::optional<double> v = menuDecimal(text);
    if (!v)
        return std::nullopt;
    const double rounded = std::nearbyint(*v); // default mode: halves to even
    // The range is tested after rounding: 32767.4 gives 32767 and passes, 32767.5 gives 32768 and
    // is refused. The test has to precede lrint, whose result is unspecified for a value that does
    // not fit.
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<int>(std::lrint(rounded));
}

std::optional<NumberRefusal> checkMenuNumber(NumberBox box, const QString& text)
{
    const BoxRule& rule = ruleOf(box);
    const double v = leadingNumber(text);
    const bool numeric = menuDecimal(text).has_value();
    // The maximum is compared with the unrounded value, so 100.4 is refused for txtOpac.
    bool refused = v < 0 || !numeric || v > rule.maximum;
    // txtRam has no maximum of its own, yet 40000 is refused here; txtSir accepts the same text
    // because its row is not marked.
    if (!refused && rule.sixteenBit)
        refused = !menuInt16(text).has_value();
    if (!refused)
        return std::nullopt;
    const QString message = box == NumberBox::txtDel
        ? QStringLiteral("Invalid input: ") + text
              + QStringLiteral("\nPositive integer (0-1000) required.")
        : QStringLiteral("Invalid input: ") + text
              + QStringLiteral(" (positive integer required).");
    return NumberRefusal{message, QString::fromLatin1(rule.designValue)};
}

}
