/*
 * Supplies the style-sheet words that completion offers: property names and, for a given key, the
 * values to choose from. A key goes through findLabel into kValues, and namesToList turns the
 * names of the entry found into a string list. The key "font:" leaves that path and is answered
 * with the font families installed on the machine. The word tables are compile-time constants; the
 * family list is built at first use and then kept.
 */
#include "completion/vocabulary.h"

#include "completion/labellookup.h"
#include "settings/listutils.h"
#include "tagpanel/treebuilder.h"

#include <QFontDatabase>
#include <QRegularExpression>

namespace vm::completion {
namespace {

using namespace tagpanel::build;
using tagpanel::LabelItems;

// The size is written out by hand: too many words do not compile, but too few leave empty names at
// the end, so change the number together with the words.
constexpr std::array<std::string_view, 21> kProperties = {
    "background:", "background-color:", "color:", "font:", "font-family:", "font-size:",
    "font-style:", "font-weight:", "line-height:", "margin-bottom:", "margin-left:",
    "margin-right:", "margin-top:", "text-align:", "text-indent:", "position:", "visibility:",
    "width:", "height:", "overflow:", "z-index:"};

// Has to stay the same text as kCssSeparator in vocabulary.h, or a separator line in these lists
// no longer equals that constant.
constexpr std::string_view kSeparator = "-------------";
constexpr std::array<std::string_view, 20> kColors = {
    "Choose Color...", kSeparator, "Aqua", "Black", "Blue", "Fuchsia", "Grey", "Green", "Lime",
    "Maroon", "Navy", "Olive", "Purple", "Red", "Silver", "Teal", "White", "Yellow", "ButtonFace",
    "transparent"};
constexpr std::array<std::string_view, 1> kBackground = {"Choose Image..."};
constexpr std::array<std::string_view, 5> kGeneric = {
    "serif", "sans-serif", "monospace", "cursive", "fantasy"};
constexpr std::array<std::string_view, 6> kFontStacks = {
    "\"Courier New\", Courier, monospace",
    "\"MS Serif\",\"New York\", serif",
    "\"Times New Roman\", Times, serif",
    "\"MS Sans Serif\", Geneva, sans-serif",
    "Verdana , Geneva, Arial, Helvetica, sans-serif",
    "Arial , Helvetica, sans-serif"};
constexpr std::array<std::string_view, 2> kMeasure = {"Percentage...", "Length..."};
// kMeasure puts its two entries in front, so the flat list has 2 + 1 + 9 = 12 entries.
constexpr Piece kFontSizeList[] = {
    kMeasure, kSeparator, "smaller", "larger", "xx-small", "x-small", "small", "medium", "large",
    "x-large", "xx-large"};
constexpr auto kFontSize = expand<kFontSizeList>();
constexpr std::array<std::string_view, 3> kFontStyle = {"normal", "italic", "oblique"};
// Shown by name; choosing one writes its number (see cssFontWeightValue).
constexpr std::array<std::string_view, 7> kFontWeight = {
    "extra-light", "light", "demi-light", "medium", "demi-bold", "bold", "extra-bold"};
constexpr Piece kLineHeightList[] = {kMeasure, kSeparator, "normal"};
constexpr auto kLineHeight = expand<kLineHeightList>();
constexpr std::array<std::string_view, 3> kMarginBottom = {"Length...", kSeparator, "0px"};
constexpr Piece kAutoSizeList[] = {kMeasure, kSeparator, "auto"};
constexpr auto kAutoSize = expand<kAutoSizeList>();
constexpr std::array<std::string_view, 4> kTextAlign = {"left", "right", "center", "justify"};
constexpr std::array<std::string_view, 4> kPosition = {"absolute", "relative", "inherit", "static"};
constexpr std::array<std::string_view, 3> kVisibility = {"visible", "hidden", "inherit"};
constexpr std::array<std::string_view, 4> kOverflow = {"auto", "visible", "hidden", "scroll"};

// Used both as the label in kValues and in the test in FillCssValueList, so the two cannot drift
// apart.
constexpr std::string_view kFontKey = "font:";

// Labels are compared whole, so "background:" and "background-color:" may stand in either order.
// The "font:" entry has no items but must be present, because FillCssValueList gives up on a key
// that is not found before it tests for kFontKey.
constexpr LabelItems kValues[] = {
    {"background-color:", kColors},
    {"background:", kBackground},
    {"color:", kColors},
    {kFontKey, {}},
    {"font-generic", kGeneric},
    {"font-family:", kFontStacks},
    {"font-size:", kFontSize},
    {"font-style:", kFontStyle},
    {"font-weight:", kFontWeight},
    {"line-height:", kLineHeight},
    {"margin-left:", kMeasure},
    {"margin-bottom:", kMarginBottom},
    {"margin-right:", kMarginBottom},
    {"margin-top:", kAutoSize},
    {"text-align:", kTextAlign},
    {"text-indent:", kMeasure},
    {"position:", kPosition},
    {"visibility:", kVisibility},
    {"width:", kAutoSize},
    {"height:", kAutoSize},
    {"overflow:", kOverflow},
};

} // namespace

QStringList FillCssPropertyList()
{
    return namesToList(kProperties);
}

// "color:" gives the 20 entries of kColors; "color" without its colon and "z-index:", which has no
// entry, both give an empty list.
QStringList FillCssValueList(const QString& key, const QString&)
{
    const LabelItems* entry = findLabel(kValues, key);
    if (!entry)
        return {};
    if (entry->label == kFontKey)
        return cssFontFamilies();
    return namesToList(entry->items);
}

QStringList cssFontFamilies()
{
    // The lambda runs on the first call alone, so fonts installed later do not show up until the
    // next start. QFontDatabase needs the application object, so that first call must come after
    // its creation.
    static const QStringList families = [] {
        // Qt tells same-named families of two foundries apart by a " [foundry]" suffix, which
        // has no meaning in a style sheet.
        static const QRegularExpression foundry(QStringLiteral(" \\[[^\\]]*\\]$"));
        QStringList names;
        // The private check uses the name as Qt reports it; the suffix is cut from a copy
        // afterwards.
        for (const QString& family : QFontDatabase::families()) {
            if (!QFontDatabase::isPrivateFamily(family))
                names << QString(family).remove(foundry);
        }
        // Has to follow the cutting: "Courier [one]" and "Courier [two]" become equal only once
        // both are "Courier".
        return withoutDuplicates(names);
    }();
    return families;
}

} // namespace vm::completion
