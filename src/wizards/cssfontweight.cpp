/*
 * Turns a spelled-out font weight into its CSS number by a table lookup, after bringing the name
 * to the table's spelling.
 */
#include "wizards/cssfontweight.h"

#include <array>
#include <utility>

namespace {

// Names with blanks for hyphens, lower case.
constexpr std::array<std::pair<const char*, const char*>, 8> kWeights{{
    {"extra light", "200"},
    {"light", "300"},
    {"demi light", "350"},
    {"semi light", "350"},
    {"medium", "500"},
    {"demi bold", "600"},
    {"semi bold", "600"},
    {"extra bold", "800"},
}};

} // namespace

QString cssFontWeightValue(const QString& name)
{
    // Outer blanks go and inner runs shrink to one: " Demi-Bold " becomes "demi bold" and gives
    // 600.
    QString key = name.simplified().toLower();
    key.replace(QLatin1Char('-'), QLatin1Char(' '));
    for (const auto& [weightName, value] : kWeights) {
        if (key == QLatin1String(weightName))
            return QString::fromLatin1(value);
    }
    return name;
}
