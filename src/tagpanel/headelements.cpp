/*
 * Supplies the Head tab with its element kinds and charsets, and writes the element text for a
 * chosen one. Both come from constant tables: UbMeta looks a kind up by its text and joins the
 * columns of its row, while charsetElement takes a row number. MetaTagKinds is derived from the
 * same table that UbMeta searches, so a kind it offers is also found there.
 */
#include "tagpanel/headelements.h"

#include <array>

namespace vm::tagpanel {
namespace {

// The pieces of one element in writing order. The kind and the value get their quotation marks
// when the text is joined, so the columns hold none for them. "resource-type" becomes <meta
// name="resource-type" content="document">.
struct MetaKind {
    std::string_view kind;
    std::string_view opening;
    std::string_view attribute;
    std::string_view value; // "" where the value is built at run time
    std::string_view tail;
};

constexpr std::string_view kName = "<meta name=";
constexpr std::string_view kHttpEquiv = "<meta http-equiv=";
constexpr std::string_view kContent = " content=";

// Row order is the order of the list that MetaTagKinds returns. A kind must be unique, since the
// search stops at the first match.
constexpr std::array<MetaKind, 23> kKinds = {{
    {"made", "<link rev=", " href=", "mailto:", ">"},
    {"SHORTCUT ICON", "<link rel=", " href=", "http://www.example.com/your.ico", ">"},
    {"resource-type", kName, kContent, "document", ">"},
    {"generator", kName, kContent, "", ">"},
    {"pragma", kHttpEquiv, kContent, "no-cache", ">"},
    {"refresh", kHttpEquiv, kContent, "5;URL=new_page.htm", "><!-- (delete this comment): value in sec. -->"},
    {"revisit-after", kName, kContent, "15 Days",
     "><spyder revisit after: 20, 30, 40, 45, 50, 55, 60 Days, 2 Weeks ... -->"},
    {"description", kName, kContent, "enter here", ">"},
    {"keywords", kName, kContent, "keyword1, keyword2", "><!--(delete this comment):separeted by coma-->"},
    {"robots", kName, kContent, "NOINDEX, FOLLOW",
     "><!-- options (delete this comment):NOINDEX, FOLLOW; FOLLOW; INDEX; ALL; NOINDEX -->"},
    {"distribution", kName, kContent, "GLOBAL", "><!-- options (delete this comment):GLOBAL, LOCAL -->"},
    {"rating", kName, kContent, "General",
     "><!-- options (delete this comment):Safe For Kids, 14 Years, Restricted, Mature, General --> "},
    {"copyright", kName, kContent, "\u00A9 2002 YOUR_COMPANY,All Rights Reserved.", ">"},
    {"author", kName, kContent, "Your_name", ">"},
    {"reply-to", kHttpEquiv, kContent, "you@example.com", ">"},
    {"language", kName, kContent, "English", ">"},
    {"doc-type", kName, kContent, "Public",
     "><!-- options (delete this comment):Government, Confidential Company Papers, eZine, Journal, "
     "Manuscript, Paper, Private, Public, Web Page, White Paper  -->"},
    {"doc-class", kName, kContent, "Draft",
     "><!-- options (delete this comment): Completed, Draft, Living Document, Published -->"},
    {"doc-rights", kName, kContent, "Public Domain",
     "><!-- options (delete this comment):Copywritten Work, Private, Public Domain, Public -->"},
    {"classification", kName, kContent, " ", ">"},
    {"DC.Title", kName, kContent, "Velmorane", ">"},
    {"DC.Creator", kName, kContent, "Velmorane", ">"},
    {"DC.Description", kName, kContent, "", ">"},
}};

// Copies the kind column at compile time. If kKinds grows and this count does not, the write past
// the end stops the build; a count that is too large would leave empty names at the end.
constexpr std::array<std::string_view, 23> kKindNames = [] {
    std::array<std::string_view, 23> names{};
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        names[i] = kKinds[i].kind;
    return names;
}();

// The row number is the position that charsetElement expects, so "None" has to stay first and a
// list showing the captions has to keep this order.
constexpr std::array<CharsetEntry, 14> kCharsets = {{
    {"None", ""},
    {"Western", "windows-1252"},
    {"Central European", "windows-1250"},
    {"Cirillic (Windows)", "windows-1251"},
    {"Cirillic (KOI-8R)", "koi8-r"},
    {"Greek", "windows-1253"},
    {"Turkish", "windows-1254"},
    {"Japanese", "iso-2022-jp"},
    {"Baltic", "windows-1257"},
    {"Traditional Chinese", "big5"},
    {"Simplified Chinese", "gb2312"},
    {"Korean", "ks_c_5601-1987"}, // the registered name
    {"Hebrew (ISO Visual)", "iso-8859-8"},
    {"Arabic (Windows)", "windows-1256"},
}};

// Adds the marks and nothing else: the text itself is not escaped, so it must not contain a
// quotation mark.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

Names MetaTagKinds()
{
    return kKindNames;
}

// The comparison is exact, including case, so "Made" does not find "made".
std::optional<QString> UbMeta(QStringView kind, const QString& productSite)
{
    for (const MetaKind& k : kKinds) {
        const QString name = toQString(k.kind);
        if (kind != name)
            continue;
        // The two kinds that carry the product site have an empty value in the table and get it
        // here. A new row of that sort needs its own branch, or it is written with an empty value.
        QString value = toQString(k.value);
        if (k.kind == "generator")
            value = QStringLiteral("Velmorane ") + productSite;
        else if (k.kind == "DC.Description")
            value = QStringLiteral("Velmorane: ") + productSite;
        return toQString(k.opening) + quoted(name) + toQString(k.attribute) + quoted(value) + toQString(k.tail);
    }
    // Tells an unknown kind apart from an element text, which is never empty.
    return std::nullopt;
}

std::span<const CharsetEntry> CharsetTable()
{
    return kCharsets;
}

QString charsetElement(int position)
{
    // Positions 1 to 13 give an element. 0 is "None", and -1 or 14 lies outside the table; these
    // return an empty string. The size is cast to int so that a negative position compares as
    // negative.
    if (position < 1 || position >= int(kCharsets.size()))
        return {};
    return QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=%1\">")
        .arg(toQString(kCharsets[std::size_t(position)].charset));
}

} // namespace vm::tagpanel
