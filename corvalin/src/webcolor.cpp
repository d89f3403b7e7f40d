/*
 * Converts between colour numbers and web texts, and looks up colour names in one long text of
 * entries. GetLongRGB sends any text without a leading "#" to LookupNamedColor and then parses the
 * digits it gets back like typed ones. Both directions reverse the byte pairs, because the text
 * has red first while the number has red in its low byte.
 */
#include <corvalin/webcolor.h>

namespace corvalin {

namespace {
// CSS keywords, plus two legacy spellings (CORNFLOWER, FUCHIA) that old pages still use.
constexpr char16_t kNamedColors[] =
    u" ALICEBLUE(#F0F8FF) ANTIQUEWHITE(#FAEBD7) AQUA(#00FFFF) AQUAMARINE(#7FFFD4) AZURE(#F0FFFF)"
    u" BEIGE(#F5F5DC) BISQUE(#FFE4C4) BLACK(#000000) BLANCHEDALMOND(#FFEBCD) BLUE(#0000FF)"
    u" BLUEVIOLET(#8A2BE2) BROWN(#A52A2A) BURLYWOOD(#DEB887) CADETBLUE(#5F9EA0) CHARTREUSE(#7FFF00)"
    u" CHOCOLATE(#D2691E) CORAL(#FF7F50) CORNFLOWER(#6495ED) CORNFLOWERBLUE(#6495ED) CORNSILK(#FFF8DC)"
    u" CRIMSON(#DC143C) CYAN(#00FFFF) DARKBLUE(#00008B) DARKCYAN(#008B8B) DARKGOLDENROD(#B8860B)"
    u" DARKGRAY(#A9A9A9) DARKGREEN(#006400) DARKGREY(#A9A9A9) DARKKHAKI(#BDB76B) DARKMAGENTA(#8B008B)"
    u" DARKOLIVEGREEN(#556B2F) DARKORANGE(#FF8C00) DARKORCHID(#9932CC) DARKRED(#8B0000)"
    u" DARKSALMON(#E9967A) DARKSEAGREEN(#8FBC8F) DARKSLATEBLUE(#483D8B) DARKSLATEGRAY(#2F4F4F)"
    u" DARKSLATEGREY(#2F4F4F) DARKTURQUOISE(#00CED1) DARKVIOLET(#9400D3) DEEPPINK(#FF1493)"
    u" DEEPSKYBLUE(#00BFFF) DIMGRAY(#696969) DIMGREY(#696969) DODGERBLUE(#1E90FF) FIREBRICK(#B22222)"
    u" FLORALWHITE(#FFFAF0) FORESTGREEN(#228B22) FUCHIA(#FF00FF) FUCHSIA(#FF00FF) GAINSBORO(#DCDCDC)"
    u" GHOSTWHITE(#F8F8FF) GOLD(#FFD700) GOLDENROD(#DAA520) GRAY(#808080) GREEN(#008000)"
    u" GREENYELLOW(#ADFF2F) GREY(#808080) HONEYDEW(#F0FFF0) HOTPINK(#FF69B4) INDIANRED(#CD5C5C)"
    u" INDIGO(#4B0082) IVORY(#FFFFF0) KHAKI(#F0E68C) LAVENDER(#E6E6FA) LAVENDERBLUSH(#FFF0F5)"
    u" LAWNGREEN(#7CFC00) LEMONCHIFFON(#FFFACD) LIGHTBLUE(#ADD8E6) LIGHTCORAL(#F08080)"
    u" LIGHTCYAN(#E0FFFF) LIGHTGOLDENRODYELLOW(#FAFAD2) LIGHTGRAY(#D3D3D3) LIGHTGREEN(#90EE90)"
    u" LIGHTGREY(#D3D3D3) LIGHTPINK(#FFB6C1) LIGHTSALMON(#FFA07A) LIGHTSEAGREEN(#20B2AA)"
    u" LIGHTSKYBLUE(#87CEFA) LIGHTSLATEGRAY(#778899) LIGHTSLATEGREY(#778899) LIGHTSTEELBLUE(#B0C4DE)"
    u" LIGHTYELLOW(#FFFFE0) LIME(#00FF00) LIMEGREEN(#32CD32) LINEN(#FAF0E6) MAGENTA(#FF00FF)"
    u" MAROON(#800000) MEDIUMAQUAMARINE(#66CDAA) MEDIUMBLUE(#0000CD) MEDIUMORCHID(#BA55D3)"
    u" MEDIUMPURPLE(#9370DB) MEDIUMSEAGREEN(#3CB371) MEDIUMSLATEBLUE(#7B68EE)"
    u" MEDIUMSPRINGGREEN(#00FA9A) MEDIUMTURQUOISE(#48D1CC) MEDIUMVIOLETRED(#C71585)"
    u" MIDNIGHTBLUE(#191970) MINTCREAM(#F5FFFA) MISTYROSE(#FFE4E1) MOCCASIN(#FFE4B5)"
    u" NAVAJOWHITE(#FFDEAD) NAVY(#000080) OLDLACE(#FDF5E6) OLIVE(#808000) OLIVEDRAB(#6B8E23)"
    u" ORANGE(#FFA500) ORANGERED(#FF4500) ORCHID(#DA70D6) PALEGOLDENROD(#EEE8AA) PALEGREEN(#98FB98)"
    u" PALETURQUOISE(#AFEEEE) PALEVIOLETRED(#DB7093) PAPAYAWHIP(#FFEFD5) PEACHPUFF(#FFDAB9)"
    u" PERU(#CD853F) PINK(#FFC0CB) PLUM(#DDA0DD) POWDERBLUE(#B0E0E6) PURPLE(#800080) RED(#FF0000)"
    u" ROSYBROWN(#BC8F8F) ROYALBLUE(#4169E1) SADDLEBROWN(#8B4513) SALMON(#FA8072)"
    u" SANDYBROWN(#F4A460) SEAGREEN(#2E8B57) SEASHELL(#FFF5EE) SIENNA(#A0522D) SILVER(#C0C0C0)"
    u" SKYBLUE(#87CEEB) SLATEBLUE(#6A5ACD) SLATEGRAY(#708090) SLATEGREY(#708090) SNOW(#FFFAFA)"
    u" SPRINGGREEN(#00FF7F) STEELBLUE(#4682B4) TAN(#D2B48C) TEAL(#008080) THISTLE(#D8BFD8)"
    u" TOMATO(#FF6347) TURQUOISE(#40E0D0) VIOLET(#EE82EE) WHEAT(#F5DEB3) WHITE(#FFFFFF)"
    u" WHITESMOKE(#F5F5F5) YELLOW(#FFFF00) YELLOWGREEN(#9ACD32)";

// The longest name is LIGHTGOLDENRODYELLOW; anything longer cannot match.
constexpr qsizetype kLongestName = 20;

// Changes only a to z, so the result depends neither on the locale nor on Unicode case rules.
char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}

// Gives 0 to 15, or -1 for any other character; callers test for a negative result.
int hexValue(QChar c)
{
    const char16_t u = asciiUpper(c.unicode());
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool allHex(QStringView digits)
{
    for (QChar c : digits)
        if (hexValue(c) < 0)
            return false;
    return true;
}
}

// A view on the static array, without a copy. LookupNamedColor relies on the entry layout: one
// space, the name in upper case, "(#" and six digits.
const QStringView NamedColorTable{kNamedColors};

QString GetWebRGB(qint32 color)
{
    // The unsigned cast keeps a minus sign out of the text. Red, 255, gives "FF", is padded to
    // "0000FF", and its pairs taken from the back make "#FF0000".
    QString h = QString::number(quint32(color), 16).toUpper();
    if (h.size() < 6)
        h.prepend(QString(6 - h.size(), u'0'));
    return u'#' + h.mid(4, 2) + h.mid(2, 2) + h.mid(0, 2);
}

QString LookupNamedColor(QStringView name)
{
    // Names are ASCII; a whole-name match is " NAME(#" with ASCII-only case folding, so no
    // Unicode look-alike (such as the long s or the Kelvin sign) can hit an entry.
    if (name.isEmpty() || name.size() > kLongestName)
        return {};
    // The table's own delimiters are refused too, so a text cannot match across the parts of an
    // entry.
    for (QChar c : name)
        if (c.unicode() > 0x7F || c == u'(' || c == u'#' || c == u' ')
            return {};
    const QStringView table = NamedColorTable;
    // A space occurs only at the start of an entry, so each one found marks the next name.
    for (qsizetype p = table.indexOf(u' '); p >= 0; p = table.indexOf(u' ', p + 1)) {
        const qsizetype nameEnd = p + 1 + name.size();
        // The length test comes first and protects the two reads after it. Needing "(#" right
        // behind the name rules out prefixes: "BLUE" does not hit BLUEVIOLET, where a "V" follows.
        if (nameEnd + 2 + 6 > table.size() || table[nameEnd] != u'(' || table[nameEnd + 1] != u'#')
            continue;
        bool same = true;
        // Only the input is folded, since the table is already in upper case.
        for (qsizetype i = 0; i < name.size() && same; ++i)
            same = asciiUpper(name[i].unicode()) == table[p + 1 + i].unicode();
        if (same)
            return table.mid(nameEnd + 2, 6).toString();
    }
    return {};
}

qint32 GetLongRGB(QStringView webColor)
{
    // Declared outside the branch because t becomes a view on it and must not outlive it.
    QString named;
    QStringView t = webColor;
    // Bare digits count as a name as well, so "FF0000" without "#" is not found and gives NoColor.
    if (t.isEmpty() || t.front() != u'#') {
        named = LookupNamedColor(t);
        t = named;
    }
    if (!t.isEmpty() && t.front() == u'#')
        t = t.mid(1);

    QString digits;
    // The loop runs backwards to put blue first: "#F80" becomes "0088FF", that is red FF, green
    // 88, blue 00.
    if (t.size() == 3 && allHex(t)) {
        // The CSS short form: each digit stands for two.
        for (int i = 2; i >= 0; --i)
            digits += QString(2, t[i]);
    } else {
        // Blue, green, red pairs, in that order; a pair beyond the end contributes nothing.
        digits = t.mid(4, 2).toString() + t.mid(2, 2).toString() + t.mid(0, 2).toString();
    }
    // Reached with an empty text, a lone "#" or an unknown name.
    if (digits.isEmpty())
        return NoColor;
    // At most six digits arrive here, so the value cannot exceed 0xFFFFFF or overflow. "#FF8000"
    // was reordered to "0080FF" and gives 0x0080FF; "#12" has only a red pair and gives 0x12.
    qint32 value = 0;
    for (QChar c : digits) {
        const int v = hexValue(c);
        if (v < 0)
            return NoColor;
        value = value * 16 + v;
    }
    return value;
}

}
