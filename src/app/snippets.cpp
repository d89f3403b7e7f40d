/*
 * Builds the markup that menus, tool bars and lists put into a document, without touching the
 * document itself. Fixed snippets sit in key tables searched by lookUp; quick tags go through
 * quickTagNeed, which says what to ask the user, and then quickTagSnippet, which takes the answer.
 * Colour and font choices are turned into markup by the functions at the end. The number given to
 * Snippet::around is a distance back from the end of the text, so it must be recounted whenever
 * the closing part of a snippet changes.
 */
#include "app/snippets.h"

#include "document/insertion.h"
#include "document/markupescape.h"

#include <array>
#include <cmath>

namespace vm::app {
namespace {

// `make` is a plain function pointer, so a row's lambda can't capture anything. The snippet is
// built only when its key is looked up.
struct Row {
    const char16_t* key;
    Snippet (*make)();
};

// The distance back is the length of the closing tag: for "b" the text is <b></b> and 4 leads back
// to between the tags.
Snippet wrapTag(const QString& tag)
{
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    return Snippet::around(QLatin1Char('<') + tag + QLatin1Char('>'), close, int(close.size()));
}

// Gives an attribute, not an element: it belongs inside an existing tag, and the leading space
// separates it from what stands before it.
Snippet fontSize(const char* value)
{
    return Snippet::insert(QStringLiteral(" size=\"") + QLatin1String(value) + QLatin1Char('"'));
}

// 6 is the length of </div>.
Snippet divAlign(const char* how)
{
    return Snippet::around(QStringLiteral("<div align=\"") + QLatin1String(how) + QStringLiteral("\">"),
                           QStringLiteral("</div>"), 6);
}

// An attribute like fontSize, but without a leading space. The font names contain no double
// quotes, which would end the attribute early.
Snippet face(const char* list)
{
    return Snippet::around(QStringLiteral("face=\"") + QLatin1String(list) + QLatin1Char('"'), {}, 0);
}

// Linear search with an exact, case-sensitive match; the first row wins, so a duplicate key
// further down would never be reached. An unknown key gives nullopt.
template <std::size_t N>
std::optional<Snippet> lookUp(const std::array<Row, N>& rows, QStringView key)
{
    for (const Row& row : rows)
        if (key == QStringView(row.key))
            return row.make();
    return std::nullopt;
}

// The array size must equal the number of rows: a larger one leaves a last row without key and
// builder, which an empty key would match. Where both tags stand in the first argument, the
// distance still counts from the end: 8 is </table>. In mnuSc(3) the 5 covers the quote, the space
// and the comment end, which leads between the quotes of virtual.
const std::array<Row, 45> kMenuRows{{
    {u"mnuMedia2", [] { return Snippet::insert(QStringLiteral(
         "<object classid=\"clsid:\" id=\"\" width=\"128\" height=\"128\">\r\n</object>")); }},
    {u"mnuMedia3", [] { return Snippet::insert(QStringLiteral(
         "<embed src=\"\" width=\"32\" height=\"32\"></embed>")); }},
    {u"mnuMedia4", [] { return Snippet::insert(QStringLiteral(
         "<applet width=\"128\" height=\"128\" code=\"source\" codebase=\"Applet_base_URL\" hspace=\"\""
         " align=\"center\" vspace=\"\">\r\n"
         "<param name=\"name\" value=\"your_value\">Message for browsers without Java support\r\n"
         "</applet>")); }},
    {u"mnut(1)", [] { return Snippet::around(QStringLiteral("<table></table>"), {}, 8); }},
    {u"mnut(2)", [] { return Snippet::around(QStringLiteral("<tr></tr>"), {}, 5); }},
    {u"mnut(3)", [] { return Snippet::around(QStringLiteral("<th></th>"), {}, 5); }},
    {u"mnut(4)", [] { return Snippet::around(QStringLiteral("<td>&nbsp;</td>"), {}, 5); }},
    {u"mnut(5)", [] { return Snippet::around(QStringLiteral("<caption></caption>"), {}, 10); }},
    {u"mnuSc(1)", [] { return Snippet::around(
         QStringLiteral("<script language=\"JavaScript\" type=\"text/JavaScript\">"), QStringLiteral("</script>"), 9); }},
    {u"mnuSc(2)", [] { return Snippet::around(QStringLiteral("<noscript></noscript>"), {}, 11); }},
    {u"mnuSc(3)", [] { return Snippet::around(QStringLiteral("<!--#include virtual=\"\" -->"), {}, 5); }},
    {u"mnuSc(4)", [] { return Snippet::around(
         QStringLiteral("<SCRIPT TYPE=\"text/javascript\" LANGUAGE=\"javascript\" src=\"\">"), QStringLiteral("</SCRIPT>"), 11); }},
    {u"mnuFStyle(1)", [] { return wrapTag(QStringLiteral("b")); }},
    {u"mnuFStyle(2)", [] { return wrapTag(QStringLiteral("i")); }},
    {u"mnuFStyle(3)", [] { return wrapTag(QStringLiteral("u")); }},
    {u"mnuFStyle(5)", [] { return wrapTag(QStringLiteral("s")); }},
    {u"mnuFStyle(6)", [] { return wrapTag(QStringLiteral("tt")); }},
    {u"mnuFStyle(7)", [] { return wrapTag(QStringLiteral("em")); }},
    {u"mnuFStyle(8)", [] { return wrapTag(QStringLiteral("strong")); }},
    {u"mnuFStyle(10)", [] { return wrapTag(QStringLiteral("code")); }},
    {u"mnuFStyle(11)", [] { return wrapTag(QStringLiteral("var")); }},
    {u"mnuFStyle(12)", [] { return wrapTag(QStringLiteral("samp")); }},
    {u"mnuFStyle(13)", [] { return wrapTag(QStringLiteral("kbd")); }},
    {u"mnuFStyle(15)", [] { return wrapTag(QStringLiteral("cite")); }},
    {u"mnuFStyle(16)", [] { return wrapTag(QStringLiteral("dfn")); }},
    {u"mnuFStyle(17)", [] { return wrapTag(QStringLiteral("del")); }},
    {u"mnuFStyle(18)", [] { return wrapTag(QStringLiteral("ins")); }},
    {u"mnuFSize(1)", [] { return fontSize("1"); }},
    {u"mnuFSize(2)", [] { return fontSize("2"); }},
    {u"mnuFSize(3)", [] { return fontSize("3"); }},
    {u"mnuFSize(4)", [] { return fontSize("4"); }},
    {u"mnuFSize(5)", [] { return fontSize("5"); }},
    {u"mnuFSize(6)", [] { return fontSize("6"); }},
    {u"mnuFSize(7)", [] { return fontSize("7"); }},
    {u"mnuFSize(9)", [] { return fontSize("+1"); }},
    {u"mnuFSize(10)", [] { return fontSize("+2"); }},
    {u"mnuFSize(11)", [] { return fontSize("+3"); }},
    {u"mnuFSize(12)", [] { return fontSize("+4"); }},
    {u"mnuFSize(14)", [] { return fontSize("-1"); }},
    {u"mnuFSize(15)", [] { return fontSize("-2"); }},
    {u"mnuFSize(16)", [] { return fontSize("-3"); }},
    {u"mnudl(1)", [] { return Snippet::insert(QStringLiteral(
         "<dl>\r\n  <dt>Item_1</dt>\r\n  <dd>Item_11</dd>\r\n</dl>")); }},
    // The tag is the caption ("D&L", "D&T", "&DD") without "&", in lower case.
    {u"mnudl(2)", [] { return Snippet::around(QStringLiteral("<dl>"), QStringLiteral("</dl>"), 5); }},
    {u"mnudl(3)", [] { return Snippet::around(QStringLiteral("<dt>"), QStringLiteral("</dt>"), 5); }},
    {u"mnudl(4)", [] { return Snippet::around(QStringLiteral("<dd>"), QStringLiteral("</dd>"), 5); }},
}};

// Bold and Italic give strong and em here, while the menu rows mnuFStyle(1) and mnuFStyle(2) give
// b and i.
const std::array<Row, 8> kFormatBarRows{{
    {u"Bold", [] { return wrapTag(QStringLiteral("strong")); }},
    {u"Italic", [] { return wrapTag(QStringLiteral("em")); }},
    {u"Underline", [] { return wrapTag(QStringLiteral("u")); }},
    {u"Left", [] { return divAlign("left"); }},
    {u"Center", [] { return divAlign("center"); }},
    {u"Right", [] { return divAlign("right"); }},
    {u"Justify", [] { return divAlign("justify"); }},
    {u"QuickTags", [] { return Snippet::around(QStringLiteral("<!-- "), QStringLiteral(" -->"), 4); }},
}};

// Mixes face attributes (font1 to font6) with whole elements, so the entries don't all fit the
// same place in a document.
const std::array<Row, 17> kFontRows{{
    {u"font0", [] { return Snippet::around(QStringLiteral("<font>"), QStringLiteral("</font>"), 7); }},
    {u"font1", [] { return face("Times New Roman, Times, serif"); }},
    {u"font2", [] { return face("Arial, Helvetica, sans-serif"); }},
    {u"font3", [] { return face("Georgia, Times New Roman, Times, serif"); }},
    {u"font4", [] { return face("Verdana, Arial, Helvetica, sans-serif"); }},
    {u"font5", [] { return face("Geneva, Arial, Helvetica, sans-serif"); }},
    {u"font6", [] { return face("Courier New, Courier, mono"); }},
    {u"font7", [] { return Snippet::around(QStringLiteral("<BR>"), {}, 0); }},
    {u"font8", [] { return Snippet::around(QStringLiteral("<P>"), QStringLiteral("</P>"), 4); }},
    {u"font9", [] { return Snippet::around(QStringLiteral("<PRE>"), QStringLiteral("</PRE>"), 6); }},
    {u"font10", [] { return Snippet::around(QStringLiteral("<blockquote>"), QStringLiteral("</blockquote>"), 13); }},
    {u"font11", [] { return Snippet::around(QStringLiteral("<H1>"), QStringLiteral("</H1>"), 5); }},
    {u"font12", [] { return Snippet::around(QStringLiteral("<H2>"), QStringLiteral("</H2>"), 5); }},
    {u"font13", [] { return Snippet::around(QStringLiteral("<H3>"), QStringLiteral("</H3>"), 5); }},
    {u"font14", [] { return Snippet::around(QStringLiteral("<H4>"), QStringLiteral("</H4>"), 5); }},
    {u"font15", [] { return Snippet::around(QStringLiteral("<H5>"), QStringLiteral("</H5>"), 5); }},
    {u"font16", [] { return Snippet::around(QStringLiteral("<H6>"), QStringLiteral("</H6>"), 5); }},
}};

// Entities rather than the characters themselves, so the inserted text is plain ASCII whatever the
// document's encoding.
const std::array<Row, 10> kSpecialRows{{
    {u"sc2", [] { return Snippet::insert(QStringLiteral("&nbsp;")); }},
    {u"sc3", [] { return Snippet::insert(QStringLiteral("&#8220;")); }},
    {u"sc4", [] { return Snippet::insert(QStringLiteral("&#8221;")); }},
    {u"sc5", [] { return Snippet::insert(QStringLiteral("&#8212;")); }},
    {u"sc6", [] { return Snippet::insert(QStringLiteral("&pound;")); }},
    {u"sc7", [] { return Snippet::insert(QStringLiteral("&#8364;")); }},
    {u"sc8", [] { return Snippet::insert(QStringLiteral("&yen;")); }},
    {u"sc9", [] { return Snippet::insert(QStringLiteral("&copy;")); }},
    {u"sc10", [] { return Snippet::insert(QStringLiteral("&reg;")); }},
    {u"sc11", [] { return Snippet::insert(QStringLiteral("&#8482;")); }},
}};

// The [value] marks are part of the inserted text; qt1 and qt2 pass them on unchanged.
const QString kLayerStyle = QStringLiteral(
    "position:absolute; left:[value]px; top:[value]px; width:[value]px; height:[value]px; z-index:[value]");

// The whole text is 89 characters long, so 71 back leaves the 18 of <img name="" src=" in front:
// the place between the quotes of src. Any change after that point changes the 71.
Snippet imagePlaceholder()
{
    return Snippet::around(QStringLiteral("<img name=\"\" src=\"\" width=\"32\" height=\"32\" alt=\"Image\""
                                          " style=\"background-color: #ffffff\""),
                           QStringLiteral(">"), 71);
}

// An empty address gives a bare url() to be filled in by hand; any other goes through cssUrl, as
// it ends up inside a style rule.
Snippet importedStyleSheet(const QString& url)
{
    return Snippet::insert(QStringLiteral("<STYLE TYPE=\"text/css\">\r\n<!--\r\n@import ")
                           + (url.isEmpty() ? QStringLiteral("url()") : cssUrl(url))
                           + QStringLiteral(";\r\n-->\r\n</STYLE>"));
}

// The file name goes through attributeValue because it stands inside a quoted attribute.
// quickTagSnippet counts back over the part after it, so changing the TITLE part changes that
// number too.
QString linkStyleSheet(const QString& file)
{
    return QStringLiteral("<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"") + attributeValue(file)
        + QStringLiteral("\" TITLE=\"\">");
}

// Gives only the opening tag; the callers supply </SCRIPT> as the suffix.
QString linkScript(const QString& file)
{
    return QStringLiteral("<SCRIPT TYPE=\"text/javascript\" LANGUAGE=\"javascript\" src=\"") + attributeValue(file)
        + QStringLiteral("\">");
}

// The tags both forms share, keyed by their tool-bar key.
std::optional<Snippet> commonQuickTag(QStringView key)
{
    if (key == u"qt1")
        return Snippet::around(QStringLiteral("<div id=\"Layer[value]\" style=\"") + kLayerStyle + QStringLiteral("\">"),
                               QStringLiteral("</div>"), 6);
    if (key == u"qt2")
        return Snippet::around(QStringLiteral("<span id=\"Layer[value]\" style=\"") + kLayerStyle + QStringLiteral("\">"),
                               QStringLiteral("</span>"), 7);
    // The rule is the suffix and the prefix is empty, so it comes after whatever is wrapped.
    if (key == u"qt3")
        return Snippet::around({}, QStringLiteral("<hr align=\"center\" width=\"100%\" size=\"1\" color=\"#000000\">"), 0);
    if (key == u"qt4")
        return Snippet::around(QStringLiteral("<a href=\"mailto:\">"), QStringLiteral("</a>"), 4);
    if (key == u"qt8")
        return Snippet::insert(QStringLiteral("<style type=\"text/css\">\r\n<!--\r\n\r\n-->\r\n</style>"));
    return std::nullopt;
}

} // namespace

std::optional<Snippet> menuSnippet(QStringView itemKey)
{
    return lookUp(kMenuRows, itemKey);
}

std::optional<Snippet> formatBarSnippet(QStringView key) { return lookUp(kFormatBarRows, key); }
std::optional<Snippet> fontListSnippet(QStringView key) { return lookUp(kFontRows, key); }
std::optional<Snippet> specialCharacterSnippet(QStringView key) { return lookUp(kSpecialRows, key); }

// The two forms number their tags differently: the anchor is qt7 on the tool bar and qt6 in the
// public form, with the image on the other key. Only the tool bar asks for an address or file, for
// qt9 to qt11. The order of tests matters, as those keys are also in the known list below.
QuickTagNeed quickTagNeed(QuickTagForm form, QStringView key)
{
    const bool bar = form == QuickTagForm::ToolBar;
    if (key == (bar ? u"qt7" : u"qt6"))
        return QuickTagNeed::AnchorDialog;
    if (bar && key == u"qt9")
        return QuickTagNeed::StyleSheetUrl;
    if (bar && key == u"qt10")
        return QuickTagNeed::StyleSheetFile;
    if (bar && key == u"qt11")
        return QuickTagNeed::ScriptFile;
    static const QStringView known[] = {u"qt1", u"qt2", u"qt3", u"qt4", u"qt5", u"qt6", u"qt7",
                                        u"qt8", u"qt9", u"qt10", u"qt11"};
    for (QStringView k : known)
        if (key == k)
            return QuickTagNeed::Nothing;
    // qt12, the comment tag, exists only in the public form; on the tool bar it is unknown.
    if (!bar && key == u"qt12")
        return QuickTagNeed::Nothing;
    return QuickTagNeed::Unknown;
}

// Asks quickTagNeed again, so question and snippet follow the same key rules. Where a question was
// needed, an empty answer gives no snippet.
std::optional<Snippet> quickTagSnippet(QuickTagForm form, QStringView key, const QString& answer)
{
    const bool bar = form == QuickTagForm::ToolBar;
    switch (quickTagNeed(form, key)) {
    case QuickTagNeed::Unknown:
    case QuickTagNeed::AnchorDialog:
        return std::nullopt;
    case QuickTagNeed::StyleSheetUrl:
        if (answer.isEmpty())
            return std::nullopt;
        return importedStyleSheet(answer);
    case QuickTagNeed::StyleSheetFile:
        if (answer.isEmpty())
            return std::nullopt;
        // 11 covers the text after the file name, from its closing quote through the empty TITLE
        // to the end of the tag, and so leads to the end of the name.
        return Snippet::around(linkStyleSheet(answer), {}, 11);
    case QuickTagNeed::ScriptFile:
        if (answer.isEmpty())
            return std::nullopt;
        return Snippet::around(linkScript(answer), QStringLiteral("</SCRIPT>"), 0);
    case QuickTagNeed::Nothing:
        break;
    }
    if (auto common = commonQuickTag(key))
        return common;
    // The tool bar form goes back over </a> and the two characters before it, to between the href
    // quotes; the public form stops between the tags.
    if (key == u"qt5")
        return Snippet::around(QStringLiteral("<a href=\"\">"), QStringLiteral("</a>"), bar ? 6 : 4);
    if (key == (bar ? u"qt6" : u"qt7"))
        return imagePlaceholder();
    // Public forms only from here: no question asked.
    if (key == u"qt9")
        return importedStyleSheet({});
    if (key == u"qt10")
        return Snippet::insert(linkStyleSheet({}));
    // 9 for </SCRIPT> and 2 for the quote and bracket before it: the place in the empty src.
    if (key == u"qt11")
        return Snippet::around(linkScript({}), QStringLiteral("</SCRIPT>"), 11);
    if (key == u"qt12")
        return Snippet::around(QStringLiteral("<!-- "), QStringLiteral(" -->"), 4);
    // A key that quickTagNeed accepts but no branch above builds would end here, so a new key
    // needs both.
    return std::nullopt;
}

// Packs red into the lowest byte and blue into the third: red 255, green 128, blue 0 gives 255 +
// 128 * 256 = 33023. Alpha is dropped.
QString colorText(const QColor& color)
{
    return ColorText(quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16);
}

Snippet highlightColorWrap(const QColor& color)
{
    return Snippet::around(QStringLiteral("<span style=\"background-color: ") + colorText(color) + QStringLiteral("\">"),
                           QStringLiteral("</span>"), 7);
}

// Maps points to the font element's sizes 1 to 7. Rounding comes first, so 10.5 becomes 10 and
// gives 2, while 11.5 becomes 12 and gives 3.
int fontSizeValue(double pointSize)
{
    struct Listed { int points; int value; };
    static constexpr Listed kListed[] = {{9, 2},  {10, 2}, {11, 3}, {12, 3}, {14, 4}, {16, 4}, {18, 5},
                                         {20, 5}, {22, 6}, {24, 6}, {28, 6}, {32, 7}};
    const int points = int(std::nearbyint(pointSize)); // halves to the even neighbour
    if (points >= 32)
        return 7;
    for (const Listed& l : kListed)
        if (l.points == points)
            return l.value;
    // Unlisted sizes below 16 stop here, so the search for the nearest size sees only 17 to 31.
    if (points < 16)
        return 1;
    // Between listed sizes: the nearest one, the smaller on a tie.
    const Listed* best = nullptr;
    // The list ascends and the comparison is strict, so the smaller size keeps a tie: 17 is as
    // near to 16 as to 18 and gives 4.
    for (const Listed& l : kListed)
        if (!best || std::abs(l.points - points) < std::abs(best->points - points))
            best = &l;
    return best->value;
}

// Puts the style tags inside the font element, so one wrap carries the whole choice.
Snippet fontElementWrap(const FontChoice& choice)
{
    QString open;
    QString close;
    const std::pair<bool, const char*> styles[] = {
        {choice.bold, "b"}, {choice.italic, "i"}, {choice.strikeOut, "strike"}, {choice.underline, "u"}};
    for (const auto& [on, tag] : styles) {
        if (!on)
            continue;
        open += QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>');
        // Prepending closes the tags in reverse order and keeps them nested: bold and underline
        // open as <b><u> and close as </u></b>.
        close.prepend(QStringLiteral("</") + QLatin1String(tag) + QLatin1Char('>'));
    }
    // Has to follow the loop, since the font element is the outermost and closes last.
    close += QStringLiteral("</font>");
    const QString prefix = QStringLiteral("<font face=\"") + attributeValue(choice.family) + QStringLiteral("\" size=\"")
        + QString::number(fontSizeValue(choice.pointSize)) + QStringLiteral("\" color=\"") + colorText(choice.color)
        + QStringLiteral("\">") + open;
    // The closing part varies with the styles, so its length is measured: bold and underline give
    // 4 + 4 + 7 = 15.
    return Snippet::around(prefix, close, int(close.size()));
}

}
