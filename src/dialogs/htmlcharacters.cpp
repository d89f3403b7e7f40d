/*
 * Holds the fixed table of special characters and turns its rows into text for a grid and a status
 * line. Each row stores a Windows-1252 code instead of the character, which charOf decodes when a
 * cell or status asks for it. Code 0 marks the row without a character, and the functions that use
 * the code answer it with an empty string.
 */
#include "dialogs/htmlcharacters.h"

#include "platform/text/textfile.h"

namespace vm::elementdialogs {
namespace {
// Where Windows-1252 and Unicode disagree (128, 150, 151, 153) the numeric reference is the
// Unicode one: "&#128;" names a control character, not the euro sign.
constexpr CharacterRow kRows[] = {
    {34, "quotes", "&quot;", "&#34;"},
    {187, "angled right quotes", "&raquo;", "&#187;"},
    {171, "angled left quotes", "&laquo;", "&#171;"},
    {38, "ampersand", "&amp;", "&#38;"},
    {60, "less then", "&lt;", "&#60;"},
    {62, "more then", "&gt;", "&#62;"},
    {0, "space", "&nbsp;", ""},
    {173, "soft hyphen", "&shy;", "&#173;"},
    {150, "short hyphen", "&ndash;", "&#8211;"},
    {151, "long hyphen", "&mdash;", "&#8212;"},
    {182, "paragraph", "&para;", "&#182;"},
    {183, "centered dot", "&middot;", "&#183;"},
    {162, "cent", "&cent;", "&#162;"},
    {163, "pound", "&pound;", "&#163;"},
    {128, "euro", "&euro;", "&#8364;"},
    {165, "yen", "&yen;", "&#165;"},
    {167, "section", "\u00a7", "&#167;"},
    {153, "trade mark", "&trade;", "&#8482;"},
    {169, "copyright", "&copy;", "&#169;"},
    {174, "registered", "&reg;", "&#174;"},
    {176, "degres", "&deg;", "&#176;"},
    {177, "plus-minus", "&plusmn;", "&#177;"},
    {42, "multiplication", "*", "&#42;"},
    {247, "division", "\u00f7", "&#247;"},
    {188, "quarter", "&frac14;", "&#188;"},
    {189, "half", "&frac12;", "&#189;"},
    {190, "three quarters", "&frac34;", "&#190;"},
    {185, "super 1", "&sup1;", "&#185;"},
    {178, "super 2", "&sup2;", "&#178;"},
    {179, "super 3", "&sup3;", "&#179;"},
    {181, "mikro", "&micro;", "&#181;"},
    {168, "umlaut", "&uml;", "&#168;"},
    {180, "acute accent", "&acute;", "&#180;"},
    {184, "cedilla", "&cedil;", "&#184;"},
    {170, "feminint ordenstal", "&ordf;", "&#170;"},
    {186, "masculint ordenstal", "&ordm;", "&#186;"},
    {161, "inverted exclamation", "&iexcl;", "&#161;"},
    {191, "inverted question", "&iquest;", "&#191;"},
    {166, "broken vertical", "&brvbar;", "&#166;"},
    {172, "logical NOT", "&not;", "&#172;"},
    {175, "overbar", "&macr;", "&#175;"},
};
// Ties the build to the row count, so adding or dropping a row means changing this number as well.
static_assert(std::size(kRows) == 41);

// The code is decoded as one Windows-1252 byte, not used as a Unicode value: 150 has to give the
// en dash U+2013, while U+0096 is a control character.
QString charOf(const CharacterRow& row)
{
    return row.code == 0 ? QString() : vm::textfile::fromWindows1252(QByteArray(1, char(row.code)));
}
} // namespace

// The span points into a constant array with static lifetime, so callers may keep it and the row
// references taken from it.
std::span<const CharacterRow> characterTable()
{
    return kRows;
}

QString characterCell(const CharacterRow& row, int column)
{
    switch (column) {
    case 0: return charOf(row);
    case 1: return QString::fromUtf8(row.description);
    case 2: return QString::fromUtf8(row.html);
    case 3: return QString::fromUtf8(row.decimal);
    }
    // A column outside 0 to 3 gives an empty string.
    return QString();
}

QString charDescriptionStatus(const CharacterRow& row)
{
    if (row.code == 0)
        return QString();
    // The cent row, code 162, reads "cent ( ¢ )".
    return QString::fromUtf8(row.description) + QStringLiteral(" ( ") + charOf(row) + QStringLiteral(" )");
}

QString altCodeStatus(const CharacterRow& row)
{
    if (row.code == 0)
        return QString();
    // Pads the decimal code with zeros to four digits: 34 gives "ALT + 0034" and 150 gives "ALT +
    // 0150".
    return QStringLiteral("ALT + ") + QStringLiteral("%1").arg(row.code, 4, 10, QLatin1Char('0'));
}

} // namespace vm::elementdialogs
