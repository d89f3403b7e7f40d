/*
 * Turns page setup texts from the settings store into numbers the program can use, and holds its
 * one shared page record. The reader passed in supplies each text, so the section overload only
 * wraps the store in a lambda. The result is returned on its own and not written into the shared
 * record.
 */
#include "utilities/pagesettings.h"

#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "utilities/pagemeasure.h"

namespace vm {

PageSettings& pageSettings()
{
    static PageSettings settings;
    return settings;
}

int parseMeasureUnit(const QString& stored, int defaultUnit)
{
    const std::optional<double> value = regDouble(stored);
    if (value && *value == 0)
        return MeasureCentimetres;
    if (value && *value == 1)
        return MeasureInches;
    return defaultUnit;
}

namespace {
double numberOr(const QString& stored, double fallback)
{
    return regDouble(stored).value_or(fallback);
}
}

StoredPageValues storedPageValues(const StoredValueReader& read)
{
    StoredPageValues values;
    values.unit = parseMeasureUnit(read(reg::Measure, QStringLiteral("1")), MeasureInches);
    // The unit must be known first, as it scales all four margins: "1.5" in inches gives 1.5 *
    // 1440 = 2160 twips.
    const double factor = twipsPerUnit(values.unit);
    values.left = numberOr(read(reg::MarginLeft, QStringLiteral("1")), 1) * factor;
    values.right = numberOr(read(reg::MarginRight, QStringLiteral("1")), 1) * factor;
    values.top = numberOr(read(reg::MarginTop, QStringLiteral("1")), 1) * factor;
    values.bottom = numberOr(read(reg::MarginBottom, QStringLiteral("1")), 1) * factor;

    const std::optional<int> paper = regInt(read(reg::PageSize, QStringLiteral("0")));
    // Text that is no number counts as index 0, while a number outside the table other than
    // PaperCustom leaves the paper unset.
    const int index = paper.value_or(0);
    if (index >= 0 && index < int(PaperSizes.size())) {
        values.paperWidth = PaperSizes[index].width;
        values.paperHeight = PaperSizes[index].height;
    } else if (index == PaperCustom) {
        // Custom sizes are taken as stored, without the unit factor, and only as a pair: one
        // missing or zero side leaves both unset.
        const double height = numberOr(read(reg::PageLength, QStringLiteral("0")), 0);
        const double width = numberOr(read(reg::PageWidth, QStringLiteral("0")), 0);
        if (height > 0 && width > 0) {
            values.paperWidth = width;
            values.paperHeight = height;
        }
    }
    return values;
}

StoredPageValues storedPageValues(const QString& section)
{
    return storedPageValues([&section](const QString& name, const QString& fallback) {
        return GetRegSetting(reg::App, section, name, fallback).toString();
    });
}

bool pageNumbersStored()
{
    const QVariant stored = GetRegSetting(reg::App, reg::SectionPageSetup, reg::PageNumbering, QStringLiteral("1"));
    // Any number other than 1 means off.
    return regInt(stored).value_or(1) == 1;
}

}
