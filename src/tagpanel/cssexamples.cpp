/*
 * Builds seven example style sheets as QString text from constant tables of lines. Each public
 * function passes one or more tables to joinLines, which appends them in argument order and ends
 * each line with CR LF. Three examples put a table of their own before and after the shared colour
 * classes. That shared table stops inside an open rule, so the table after it must begin with the
 * closing brace. The tables never change and each call builds a new string, so calls need no
 * particular order.
 */
#include "tagpanel/cssexamples.h"

#include <array>
#include <string_view>

namespace vm::tagpanel {
namespace {

// The colour classes that three of the examples share.
constexpr std::array<std::string_view, 42> kColourClasses = {
    ".FormBackgroundColor {",
    "   color: #CCCCCC",
    "   }",
    ".ImageTitleColor {",
    "   color: #CCCCCC",
    "   }",
    ".LabelColor {",
    "   color: #CCCCCC",
    "   }",
    ".ListColorEven {",
    "   color: #CCCCCC",
    "   }",
    ".ListFooterColor {",
    "   color: #333333",
    "   }",
    ".ListHeaderColor {",
    "   color: #333333",
    "   }",
    ".ListColorOdd {",
    "   color: #DEDECA",
    "   }",
    ".ListTitleColor {",
    "   color: #CCCCCC",
    "   }",
    ".NavigationBackgroundColor {",
    "   color: #666666",
    "   }",
    ".NavigationColor {",
    "   color: #CCCCCC",
    "   }",
    ".NewsDataColor {",
    "   color: #DEDECA",
    "   }",
    ".StoryTitle {",
    "   color: #000000;",
    "   font-weight: bold",
    "   }",
    ".StoryContentColor {",
    "   color: #000000",
    "   }",
    ".TitleColor {",
    "   color: #000000",};

// One whole rule per line, so this sheet needs no other table. Five entries give five line ends,
// adding ten characters to the text itself.
constexpr std::array<std::string_view, 5> kBasic = {
    "body { color: #000000; background: #FFFFFF; margin-left: 0%; margin-top: 0%; font-size: 10pt; font-family: Verdana, Helvetica, Arial, sans-serif;}",
    "a:link { color: #0000FF }",
    "a:hover { color: #ff0000 }",
    "a:visited, a:active { color: #C0C0C0 }",
    "a:link img, a:visited img { border-style: none }",};

// Comes before kColourClasses and must end with a finished rule, because the next line opens
// .FormBackgroundColor. Trailing spaces inside the literals are part of the produced text, so
// trimming them alters the output.
constexpr std::array<std::string_view, 60> kFullDesignHead = {
    "a {    ",
    "   color: #3366CC; ",
    "   text-decoration: none",
    "}",
    "body { ",
    "   background-color: #DCDCDC;",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em; ",
    "   line-height: 2em;   ",
    "   color: #336699;",
    "   margin-top: 0.1em;",
    "   margin-right: 0.1em;",
    "   margin-bottom: 0.1em;",
    "   margin-left: 0.1em",
    "   }",
    "h2 {",
    "   color: #CCCCCC",
    "   }",
    "h3 {   ",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1.15em;  ",
    "   background-color: #006666;      ",
    "   color: #DCDCDC",
    "   }",
    "h4 {",
    "   color: #000000",
    "   }",
    "table {",
    "   color: #FFFFFF",
    "   }",
    "td, th {   ",
    "   font-family: Arial, Helvetica, sans-serif;",
    "   font-size: 1em;",
    "   line-height: 2em;",
    "   color: #333333",
    "   }",
    "textarea {",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em",
    "   }",
    "ul {   ",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em; ",
    "   list-style-type: square;    ",
    "   list-style-position: outside",
    "   }",
    ".BulletBackgroundColor {",
    "   color: #FFFFFF",
    "   }",
    ".DataColor {",
    "   color: #DEDECA",
    "   }",
    ".footer { ",
    "   font-family: Arial, Helvetica, sans-serif;",
    "   font-size: 1.167em;",
    "   font-weight: bold;",
    "   line-height: 1.83em;",
    "   color: #333333;",
    "   background-color: #CCCCCC",
    "   }",};

// The first entry closes .TitleColor, the rule kColourClasses leaves open. Without it the a:hover
// rule would land inside that block. The sheet comes to 60 + 42 + 9 = 111 lines.
constexpr std::array<std::string_view, 9> kFullDesignTail = {
    "   }",
    "a:hover {  ",
    "   text-decoration: underline",
    "   }",
    "tr.ListHeaderColor th {",
    "   text-align: left;",
    "   }.small {",
    "   font-size: 85%;",
    "}",};

// Differs from kFullDesignHead in more than the form elements: the body background, line heights
// and footer have other values too. The two are therefore kept as separate tables, and an edit to
// one does not carry over.
constexpr std::array<std::string_view, 68> kFormsHead = {
    "body { ",
    "   background-color: #FFFFFF;",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em;",
    "   margin-top: 0.1em;",
    "   margin-right: 0.1em;",
    "   margin-bottom: 0.1em;",
    "   margin-left: 0.1em",
    "   }",
    "form { ",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em",
    "   }",
    "h2 {",
    "   color: #CCCCCC",
    "   }",
    "h3 {",
    "   color: #CCCCCC",
    "   }",
    "h4 {",
    "   color: #000000",
    "   }",
    "input {    ",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em",
    "   }",
    "li {   ",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em",
    "   }",
    "ol {",
    "   font-family: Arial, Helvetica, sans-serif;",
    "   font-size: 1em;",
    "   list-style-type: decimal;   ",
    "   list-style-position: outside",
    "   }",
    "select {   ",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em",
    "   }",
    "table {",
    "   color: #FFFFFF",
    "   }",
    "td, th {   ",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em",
    "   }",
    "textarea {",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em",
    "   }",
    "ul {   ",
    "   font-family: Arial, Helvetica, sans-serif;  ",
    "   font-size: 1em; ",
    "   list-style-type: square;    ",
    "   list-style-position: outside",
    "   }",
    ".BulletBackgroundColor {",
    "   color: #FFFFFF",
    "   }",
    ".DataColor {",
    "   color: #DEDECA",
    "   }",
    ".footer {  ",
    "   font-family: Verdana, Arial, Helvetica, sans-serif; ",
    "   font-size: .75em;   ",
    "   color: #999999",
    "   }",};

// The closing brace for .TitleColor shares its line with the start of body.sub, so this first
// entry does two jobs and cannot be dropped or moved. Together the parts make 68 + 42 + 8 = 118
// lines.
constexpr std::array<std::string_view, 8> kFormsTail = {
    "   }body.sub {",
    "   margin: 0.1em;",
    "   }",
    "tr.ListHeaderColor th {",
    "   text-align: left;",
    "   }.small {",
    "   font-size: 85%;",
    "}",};

// Complete in itself, with its braces balanced inside the table. Some rules close on the line of
// their last property, as a:link does, so the number of entries does not follow from the number of
// rules and properties.
constexpr std::array<std::string_view, 55> kLinks = {
    "a:active {",
    "   color: #FF0000;",
    "}",
    "a.hidden {",
    "  color: #000000;",
    "}",
    "a.hidden:visited {",
    "  color: #000000;",
    "}",
    "a.hidden:hover {",
    "   color: #0000CC;",
    "}",
    "a.hidden:active {",
    "  color: #000000;",
    "}",
    "a:link {",
    "   color: #333333;",
    "   padding: 2px;}",
    "a:visited {",
    "   color: #cccccc;",
    "   padding: 2px;",
    "}",
    "a.Chr$(34):hover {",
    "   color: #FFFFFF;",
    "   background-color: #666666;",
    "   padding: 2px;",
    "}",
    "a.menu {",
    "   font-family: arial, helvetica, sans-serif;",
    "   font-weight: bold;",
    "   text-decoration: underline;",
    "}",
    "a.menu:hover {",
    "   font-family: arial, helvetica, sans-serif;",
    "   font-weight: bold;",
    "   text-decoration: underline;",
    "   letter-spacing: 1px;",
    "   }",
    "a.box {",
    "   padding: 3px;",
    "   background-color: #FFFFFF;",
    "   text-decoration: none;",
    "   border: medium solid #CCCCCC;",
    "   color: #000000;",
    "   font-family: Verdana, Arial, Helvetica, sans-serif;",
    "}",
    "a.box:hover {",
    "  color: #000000;",
    "   padding: 3px;",
    "   text-decoration: none;",
    "   background-color: #666666;",
    "   border: medium solid #3366FF;",
    "   color: #FFFFFF;",
    "   font-family: Verdana, Arial, Helvetica, sans-serif;",
    "}",};

// The escaped quotes around Times New Roman come out as plain double quotes, which CSS uses for a
// family name with spaces. The second entry holds two declarations on one output line.
constexpr std::array<std::string_view, 34> kTextHead = {
    "body { background-color: #FFFFFF;",
    "   font-family: \"Times New Roman\", Times, serif;   font-size: 1em;",
    "   margin-top: 0.1em;",
    "   margin-right: 0.1em;",
    "   margin-bottom: 0.1em;",
    "   margin-left: 0.1em",
    "   }",
    "h2 {",
    "   color: #CCCCCC",
    "   }",
    "h3 {",
    "   color: #CCCCCC",
    "   }",
    "h4 {",
    "   color: #000000",
    "   }",
    "table {",
    "   color: #FFFFFF",
    "   }",
    "td, th {",
    "   font-family: \"Times New Roman\", Times, serif;",
    "   font-size: 1em",
    "   }",
    ".BulletBackgroundColor {",
    "   color: #FFFFFF;",
    "}",
    ".DataColor {",
    "   color: #DEDECA;",
    "}",
    ".footer {  ",
    "   font-family: Verdana, Arial, Helvetica, sans-serif; ",
    "   font-size: .75em;   ",
    "   color: #999999",
    "   }",};

// Opens with the brace that ends .TitleColor, here on a line of its own, unlike kFormsTail. The
// full sheet is 34 + 42 + 10 = 86 lines.
constexpr std::array<std::string_view, 10> kTextTail = {
    "   }",
    "body.sub {",
    "   margin: 0.1em;",
    "   }",
    "tr.ListHeaderColor th {",
    "   text-align: left;",
    "   }",
    ".small {",
    "   font-size: 85%;",
    "}",};

// The long third entry stays one output line: the property, then a CSS comment with a sample div.
// The comment opens and closes within that literal, so the brace in the next entry still ends the
// rule.
constexpr std::array<std::string_view, 4> kLayerOpacity = {
    "DIV.classopacity {",
    "background-color: #045B5B;",
    "FILTER: alpha(opacity=100,FinishOpacity=20,style=3);/*change style to 1, 2 or 3. Example: <div CLASS=\"classopacity\" id=\"Your_ID\" style=\"position: absolute; visibility: visible; z-index: 200; left: 1px; top: 1px; width: 1; height: 1\"></div>*/",
    "}",};

// Begins with a CSS comment that becomes part of the example text, followed by a single body rule
// with eight scrollbar colours.
constexpr std::array<std::string_view, 11> kScrollbars = {
    "/* Scrollbar properties are only supported by Internet Explorer 5.5+  */",
    "body {",
    "scrollbar-arrow-color: #333333;",
    "scrollbar-base-color: #000080;",
    "scrollbar-dark-shadow-color: #C0E0E8;",
    "scrollbar-track-color: #333333;",
    "scrollbar-face-color: #E8ECF0;",
    "scrollbar-shadow-color: #FFC488;",
    "scrollbar-highlight-color: #FFC488;",
    "scrollbar-3d-light-color: #C0E0E8;",
    "}",};

// Takes tables of different lengths in one call, since each std::array size is a separate type and
// gets its own template argument. The order of the arguments is the order of the text.
template <typename... Blocks>
QString joinLines(const Blocks&... blocks)
{
    QString text;
    // Generic because the element count differs from table to table; the capture by reference lets
    // successive calls extend the same string.
    const auto add = [&text](const auto& lines) {
        for (std::string_view line : lines) {
            // The length is passed explicitly, so the conversion does not depend on a terminating
            // zero, which string_view does not promise. The cast turns the unsigned size into Qt's
            // signed length type.
            text += QString::fromUtf8(line.data(), qsizetype(line.size()));
            // Added after the last line as well, so a following table starts on a fresh line. An
            // empty entry would yield a blank line.
            text += QStringLiteral("\r\n");
        }
    };
    (add(blocks), ...);
    return text;
}

} // namespace

QString CssExampleBasic()
{
    return joinLines(kBasic);
}

QString CssExampleFullDesign()
{
    // The head must come first and the tail last: the shared classes start a new rule but leave
    // their last one for the tail to close.
    return joinLines(kFullDesignHead, kColourClasses, kFullDesignTail);
}

QString CssExampleForms()
{
    // Pairs the shared classes with the forms tail; the tail of another example would also close
    // the rule but would bring different rules after it.
    return joinLines(kFormsHead, kColourClasses, kFormsTail);
}

QString CssExampleLinks()
{
    return joinLines(kLinks);
}

QString CssExampleText()
{
    // Uses the same three-part order, so an edit to kColourClasses shows in this sheet, in the
    // forms sheet and in the full design at once.
    return joinLines(kTextHead, kColourClasses, kTextTail);
}

QString CssExampleLayerOpacity()
{
    return joinLines(kLayerOpacity);
}

QString CssExampleScrollbars()
{
    return joinLines(kScrollbars);
}

} // namespace vm::tagpanel
