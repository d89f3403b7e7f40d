/*
 * Checks the text generators of the menu wizard against known output. A menu state from
 * exampleMenu is changed in memory, passed to the generators, and the result is compared with
 * stored fixtures, with a literal piece of a file, or with a list of names. Whole texts are
 * compared once for the plain example; the table-driven test then covers single settings through
 * menuFileSet, the call that yields each file as a name and its bytes. Each test builds its own
 * state, so none depends on another having run.
 */
#include "wizards/menu/itemsscript.h"
#include "wizards/menu/menubar.h"
#include "wizards/menu/menufiles.h"
#include "wizards/menu/optionsscript.h"
#include "wizards/menu/samplepage.h"

#include "examplemenu.h"
#include "support/testhome.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace vm::menu;
using vm::menu::test::exampleMenu;

namespace {

// Fixtures are kept with LF; the generated texts use CR LF.
QString golden(const QString& name)
{
    // Bytes are read as Latin-1, one character per byte, so a fixture holding UTF-8 would come out
    // garbled. A fixture that already had CR LF would end up with CR CR LF and never match.
    QFile file(vm::test::fixture(QStringLiteral("wizards/menu/") + name));
    // The marker text is returned instead of failing here, so the caller's QCOMPARE fails and
    // shows which fixture could not be opened.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing fixture %1>").arg(name);
    return QString::fromLatin1(file.readAll()).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// Generates the whole set for the state and returns the bytes of one file by its exact name. Both
// failures return a short marker in angle brackets; it contains none of the expected pieces, so
// the check in variants fails and prints the marker.
QByteArray fileBytes(const MenuState& state, const QString& name)
{
    // The base name "page" decides the name of the HTML file, so rows in variants_data must ask
    // for page.htm.
    const auto files = menuFileSet(state, QStringLiteral("page"));
    if (!files)
        return "<no file set>";
    for (const MenuFile& file : *files)
        if (file.name == name)
            return file.bytes;
    return "<no " + name.toLatin1() + ">";
}

} // namespace

// Qt Test runs the private slots in order of declaration. variants_data is not a test of its own:
// it fills the table from which variants is run once per row.
class MenuGeneratorsTest : public QObject {
    Q_OBJECT
private slots:
    void exampleMenuTexts()
    {
        const MenuState state = exampleMenu();
        QCOMPARE(MeniItems1(state), golden(QStringLiteral("example_items.js")));
        QCOMPARE(menuTabelaHoriz(state), golden(QStringLiteral("example_bar_horizontal.htm")));
        QCOMPARE(GenerateHTML(state), golden(QStringLiteral("example_page.htm")));

        // The vertical bar is generated from a copy, with the folder set and the two image boxes
        // set to different values, so the fixture shows which parts follow which box. The
        // comparison covers the full text, so blanks and line ends count too.
        MenuState vertical = state;
        vertical.look.horizontal = false;
        vertical.look.chkMMImg = false;
        vertical.look.chkSBImg = true;
        vertical.look.txtFolder = QStringLiteral("img");
        QCOMPARE(MenuTabelavert(vertical), golden(QStringLiteral("example_bar_vertical.htm")));
    }

    // One change to the example menu -> a line (or piece) that must then appear in a file.
    void variants_data()
    {
        using Change = std::function<void(MenuState&)>;
        // The column type has to be the same type that variants names in QFETCH; Change is only an
        // alias for that std::function. A column that is renamed or retyped here must be changed
        // there too.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");

        // Place marker 1 is the folder with its slash, or empty; 2 is the "v" of the vertical
        // pictures, or empty. Both are filled by one arg call, so percent signs inside a folder
        // value, as in my%20pics%27/, are not taken for place markers.
        const QString hidden = QStringLiteral(
            "if (DOM||IE4) document.write(\"<img width=1 height=1 id='menubg4' src='%1menubg4%2.gif' "
            "style='display:none' /><img width=1 height=1 id='menubg5' src='%1menubg5%2.gif' "
            "style='display:none' /><img width=1 height=1 id='menubg6' src='%1menubg6%2.gif' "
            "style='display:none' />\");\r\n");
        const QString items = QStringLiteral("mnu_items.js");
        const QString options = QStringLiteral("mnu_options.js");
        const QString page = QStringLiteral("page.htm");

        QTest::newRow("vertical: picture names end in v")
            << Change([](MenuState& s) { s.look.horizontal = false; }) << items << hidden.arg(QString(), QStringLiteral("v"));
        QTest::newRow("vertical: page caption")
            << Change([](MenuState& s) { s.look.horizontal = false; }) << page
            << QStringLiteral("</table>\r\n<p>&nbsp;</p>\r\n<p><font face=\"Arial\" size=\"5\" color=\"#C0C0C0\">The Vertical Menu example</font></p>\r\n</body>\r\n</html>\r\n");
        // The alignment number is written to popAlign unchanged: 1 gives 1 and 2 gives 2.
        QTest::newRow("centre") << Change([](MenuState& s) { s.look.optAlign = 1; }) << options << QStringLiteral("   popAlign = 1;\r\n");
        QTest::newRow("right") << Change([](MenuState& s) { s.look.optAlign = 2; }) << options << QStringLiteral("   popAlign = 2;\r\n");
        // The edge cell leaves an empty line behind when it is dropped, hence the doubled line end
        // after the row tag. The piece also fixes the numbering: cells count from 0 and menu
        // arrays from 1, so tlm0 opens mn1.
        QTest::newRow("both image boxes clear: no edge cells, no cell picture")
            << Change([](MenuState& s) { s.look.chkMMImg = false; s.look.chkSBImg = false; }) << page
            << QStringLiteral("<tr align=\"center\">\r\n\r\n<td nowrap=\"nowrap\" width=\"100\" height=\"26\" onmouseover=\"chgBg('tlm0',3);expandMenu('mn1','tlm0',event)\" onmouseout=\"chgBg('tlm0',0);collapseMenu('mn1')\"  id='tlm0' class=\"mit\"");
        QTest::newRow("both image boxes clear: bar ends without edge")
            << Change([](MenuState& s) { s.look.chkMMImg = false; s.look.chkSBImg = false; }) << page
            << QStringLiteral("</a></div></td>\r\n\r\n</tr></table>\r\n");
        QTest::newRow("both image boxes clear: options")
            << Change([](MenuState& s) { s.look.chkMMImg = false; s.look.chkSBImg = false; }) << options
            << QStringLiteral("   bBitmapScheme = false;\r\n   popupOpacity = 80;\r\n   bBitmapPopups = false;\r\n");
        // This row and the next are needed together. Rounding halves up would give 3 and 4, and
        // cutting off would give 2 and 3; only rounding halves to the even number gives 2 and 4.
        QTest::newRow("close delay 2.5 rounds to even") << Change([](MenuState& s) { s.look.txtDel = QStringLiteral("2.5"); }) << options << QStringLiteral("   closeDelay = 2;\r\n");
        QTest::newRow("close delay 3.5 rounds to even") << Change([](MenuState& s) { s.look.txtDel = QStringLiteral("3.5"); }) << options << QStringLiteral("   closeDelay = 4;\r\n");
        // The width is copied as typed, not parsed, so its leading blank adds to the one after the
        // equals sign.
        QTest::newRow("width keeps its blank") << Change([](MenuState& s) { s.look.txtSir = QStringLiteral(" 150"); }) << options << QStringLiteral("   popupWidth =  150;\r\n");
        QTest::newRow("images folder in the hidden pictures")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); }) << items << hidden.arg(QStringLiteral("img/"), QString());
        QTest::newRow("images folder, vertical")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); s.look.horizontal = false; }) << items
            << hidden.arg(QStringLiteral("img/"), QStringLiteral("v"));
        // In preview mode the folder is ignored although it is set, so the names stand bare, as if
        // the pictures lay beside the page. The options file and the bar have rows of their own
        // for the same rule.
        QTest::newRow("preview: bare hidden pictures")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); s.previewMode = true; }) << items << hidden.arg(QString(), QString());
        QTest::newRow("preview: no images folder in the options")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); s.previewMode = true; }) << options << QStringLiteral("   imgFolder = \"\";\r\n");
        QTest::newRow("images folder in the bar pictures")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); }) << page
            << QStringLiteral("<td align=\"right\" nowrap=\"nowrap\" width=\"5\" background=\"img/menubg0.gif\"></td>\r\n");
        // Only the background of the second cell is checked here; the arrow picture has the next
        // row.
        QTest::newRow("images folder: cell and arrow")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); }) << page
            << QStringLiteral(" id='tlm1' background=\"img/menubg1.gif\" class=\"mit\"");
        QTest::newRow("images folder: down arrow")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); }) << page
            << QStringLiteral("Home<img width=\"8\" height=\"8\" src=\"img/arrowicondown.gif\" align=\"texttop\" border=\"0\"></a>");
        QTest::newRow("images folder: right edge")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); }) << page
            << QStringLiteral("<td align=\"left\" width=\"5\" background=\"img/menubg3.gif\"></td></tr></table>\r\n");
        QTest::newRow("preview: bar pictures beside the page")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); s.previewMode = true; }) << page
            << QStringLiteral("<td align=\"right\" nowrap=\"nowrap\" width=\"5\" background=\"menubg0.gif\"></td>\r\n");
        QTest::newRow("vertical with images folder and pictures")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); s.look.horizontal = false; }) << page
            << QStringLiteral("<table class=\"PYK\" width=\"150\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\" >\r\n"
                              "<tr align=\"right\"><td width=\"150\" height=\"1\"><img src=\"img/menubg0v.gif\"></td></tr>\r\n");
        // The piece holds the cell background only. The separator picture, menubg2v.gif, is
        // checked in the closing row below.
        QTest::newRow("vertical: cell picture and separator")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); s.look.horizontal = false; }) << page
            << QStringLiteral(" background=\"img/menubg1v.gif\" class=\"mit\"");
        QTest::newRow("vertical: closing row")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("img"); s.look.horizontal = false; }) << page
            << QStringLiteral("<tr><td width=\"150\" height=\"1\"><img src=\"img/menubg2v.gif\"></td></tr>\r\n\r\n"
                              "<tr align=\"right\"><td align=\"top\" width=\"150\" height=\"1\"><img src=\"img/menubg3v.gif\"></td></tr></table>\r\n");
        // With chkMwidth off the width attribute is left out altogether; compare the cell with
        // width 100 in the row for both image boxes clear.
        QTest::newRow("no down arrow, no uniform width")
            << Change([](MenuState& s) { s.look.chkArrD = false; s.look.chkMwidth = false; }) << page
            << QStringLiteral("<td nowrap=\"nowrap\" height=\"26\" onmouseover=");
        QTest::newRow("no down arrow: caption ends the link")
            << Change([](MenuState& s) { s.look.chkArrD = false; }) << page << QStringLiteral(" >Home</a></div></td>");
        // The family "Default" is written as an empty string, but its element stays in the array,
        // so the colour after it keeps its position. The match is case-sensitive: "default" in
        // lower case is written out as an ordinary family name.
        QTest::newRow("Default font: empty family in the arrays")
            << Change([](MenuState& s) { s.look.cmbName = QStringLiteral("Default"); }) << items
            << QStringLiteral("lev2 = new Array (\"x-small\",false,false,\"#000000\",\"#BAD1EB\",\"#FFFFFF\",\"\",\"#0080C0\") ;\r\n");
        QTest::newRow("Default font: empty family in the bar")
            << Change([](MenuState& s) { s.look.cmbName = QStringLiteral("Default"); }) << page
            << QStringLiteral("font-family:; font-size:x-small; \"");
        QTest::newRow("default in lower case stays")
            << Change([](MenuState& s) { s.look.cmbName = QStringLiteral("default"); }) << items << QStringLiteral(",\"default\",");
        // Check7 turns on the second element, bold, for lev1 and lev2 but must leave lev0 alone.
        // This row guards lev0 and the next one the other two.
        QTest::newRow("Check7 only: level 1 array stays")
            << Change([](MenuState& s) { s.look.Check7 = true; }) << items
            << QStringLiteral("lev0 = new Array (\"x-small\",false,false,");
        QTest::newRow("Check7 only: level 2 arrays bold")
            << Change([](MenuState& s) { s.look.Check7 = true; }) << items
            << QStringLiteral("lev1 = new Array (\"x-small\",true,false,\"#000000\",\"#BAD1EB\",\"#FFFFFF\",\"Arial, Helvetica, sans-serif\",\"#0080C0\") ;\r\n"
                              "lev2 = new Array (\"x-small\",true,false,");
        // The colours are not written in the order they are stored. Counting from 0, the array
        // takes elements 2, 0 and 3, then the font family, then element 1, so 000003, 000001,
        // 000004 and last 000002. Check6 sets the third element, the true in this line.
        QTest::newRow("level colours by element")
            << Change([](MenuState& s) { s.look.txtSB1 = {QStringLiteral("#000001"), QStringLiteral("#000002"), QStringLiteral("#000003"), QStringLiteral("#000004")}; s.look.Check6 = true; }) << items
            << QStringLiteral("lev0 = new Array (\"x-small\",false,true,\"#000003\",\"#000001\",\"#000004\",\"Arial, Helvetica, sans-serif\",\"#000002\") ;\r\n");
        QTest::newRow("link class and paddings")
            << Change([](MenuState& s) { s.look.cmbDeco = QStringLiteral("underline"); s.look.txtMM[2] = QStringLiteral("#112233"); s.look.txtL = QStringLiteral("7"); s.look.txtR = QStringLiteral("9"); }) << items
            << QStringLiteral("document.write(\".PYK {text-decoration:underline;color:#112233; }\\n\");\r\n"
                              "if(!IE4&&!DOM) document.write(\".topFold {position:relative}\\n\");\r\n"
                              "document.write(((NS4&&!bBitmapScheme)?\".mm2\":\".mit\")+\" {padding-left:7px;padding-right:9px;}\\n\");\r\n");
        // "semi bold" is not a CSS keyword, so it is turned into 600. Other typed weights such as
        // "bolder" go through as they are.
        QTest::newRow("semi bold is written as a number")
            << Change([](MenuState& s) { s.look.cmbFW = QStringLiteral("semi bold"); }) << page << QStringLiteral("; font-weight:600; ");
        QTest::newRow("typed weight unchanged")
            << Change([](MenuState& s) { s.look.cmbFW = QStringLiteral("bolder"); }) << page << QStringLiteral("; font-weight:bolder; ");
        // An empty menu still yields one cell, with an empty link and no caption, so the arrow
        // picture follows the opening tag directly.
        QTest::newRow("no items: one empty cell for mn1")
            << Change([](MenuState& s) { s.topItems.clear(); s.itemScript.clear(); }) << page
            << QStringLiteral("<a id=\"tlm0a\" class=\"PYK\" href=\"\"  onMouseOver=\"expandMenuNS('mn1',event)\" onmouseout=\"collapseMenuNS('mn1')\" ><img");
        QTest::newRow("no items: two empty lines after the arrays")
            << Change([](MenuState& s) { s.itemScript.clear(); }) << items
            << QStringLiteral("\"#0080C0\") ;\r\n\r\n\r\nabsPath=\"\";\r\n");

        // A caption with a quote, a backslash and a non-ASCII letter, as the model escapes it.
        const auto odd = [](MenuState& s) {
            s.itemScript += QStringLiteral("mn3 = new Array\r\n(\r\n\"Say \\\"hi\\\" \\\\ \u03A9\",\"x.htm\",0\r\n)\r\n\r\n");
            s.topItems.append({QStringLiteral("Say \"hi\" \\ \u03A9"), QStringLiteral("a\"b.htm")});
        };
        QTest::newRow("odd caption in the item script")
            << Change(odd) << items << QStringLiteral("\"Say \\\"hi\\\" \\\\ \\u03A9\",\"x.htm\",0\r\n");
        // The added item is the third, so it is tied to mn3. Inside the href attribute the quote
        // becomes an entity, while in the caption it can stay; the letter becomes the decimal
        // reference 937, which is hexadecimal 3A9.
        QTest::newRow("odd caption and link in the bar")
            << Change(odd) << page
            << QStringLiteral("href=\"a&quot;b.htm\"  onMouseOver=\"expandMenuNS('mn3',event)\" onmouseout=\"collapseMenuNS('mn3')\" >Say \"hi\" \\ &#937;<img");
        QTest::newRow("quoted font family in scripts")
            << Change([](MenuState& s) { s.look.cmbName = QStringLiteral("\"Trebuchet MS\", Arial"); }) << items
            << QStringLiteral(",\"\\\"Trebuchet MS\\\", Arial\",");
        // Two layers of escaping meet here. CSS turns the less-than sign into \3c followed by a
        // blank that ends the hex number, and since the rule sits in a script string the backslash
        // is doubled. Written raw, the closing tag would end the style element in the page.
        QTest::newRow("link colour cannot end the style element")
            << Change([](MenuState& s) { s.look.txtMM[2] = QStringLiteral("#000000</style>"); s.look.cmbDeco = QStringLiteral("none\""); }) << items
            << QStringLiteral("document.write(\".PYK {text-decoration:none\\\\22 ;color:#000000\\\\3c /style\\\\3e ; }\\n\");\r\n");
        // The attribute is delimited by double quotes, so apostrophes may stay, but the ampersand
        // and the angle brackets become entities.
        QTest::newRow("link with ampersand and apostrophes in the bar")
            << Change([](MenuState& s) { s.topItems[0].link = QStringLiteral("a.htm?x=1&y='<2>'"); }) << page
            << QStringLiteral("href=\"a.htm?x=1&amp;y='&lt;2&gt;'\"");
        // The blank becomes %20 and the apostrophe %27. The apostrophe matters because the src
        // values of the hidden pictures are themselves enclosed in apostrophes.
        QTest::newRow("images folder as a URL path in the hidden pictures")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("my pics'"); }) << items
            << hidden.arg(QStringLiteral("my%20pics%27/"), QString());
        QTest::newRow("images folder as a URL path in the bar")
            << Change([](MenuState& s) { s.look.txtFolder = QStringLiteral("my&pics"); s.look.horizontal = false; }) << page
            << QStringLiteral("Home<img width=\"8\" height=\"8\" src=\"my%26pics/arrowicon.gif\"");
        QTest::newRow("quoted font family in the bar")
            << Change([](MenuState& s) { s.look.cmbName = QStringLiteral("\"Trebuchet MS\", Arial"); }) << page
            << QStringLiteral("font-family:&quot;Trebuchet MS&quot;, Arial; ");
        // In the bar the style sits in an HTML attribute, not in a script string, so the CSS
        // backslash is single. The semicolon becomes \3b plus a blank that ends the escape; the
        // typed blank follows, which explains the two blanks before "background".
        QTest::newRow("bar colour cannot add declarations")
            << Change([](MenuState& s) { s.look.txtMM[2] = QStringLiteral("red; background:url(x)"); }) << page
            << QStringLiteral("style=\"color:red\\3b  background:url(x); font-weight:bold; ");
        QTest::newRow("bar weight cannot add declarations")
            << Change([](MenuState& s) { s.look.cmbFW = QStringLiteral("bold;color:red"); }) << page
            << QStringLiteral("; font-weight:bold\\3b color:red; font-family:");
        QTest::newRow("bar size cannot end the rule")
            << Change([](MenuState& s) { s.look.cmbSize = QStringLiteral("x-small}p{color:red"); }) << page
            << QStringLiteral("; font-size:x-small\\7d p\\7b color:red; \" bgcolor");
        QTest::newRow("bar family cannot add declarations")
            << Change([](MenuState& s) { s.look.cmbName = QStringLiteral("Arial; background:url(x)"); }) << page
            << QStringLiteral("font-family:Arial\\3b  background:url(x); font-size:");
        // A family with an unpaired quote gets the missing one at its end. Otherwise the open
        // string would swallow the font-size declaration that follows.
        QTest::newRow("bar family: open quote closed")
            << Change([](MenuState& s) { s.look.cmbName = QStringLiteral("\"Trebuchet MS, Arial"); }) << page
            << QStringLiteral("font-family:&quot;Trebuchet MS, Arial&quot;; font-size:");
        // An apostrophe within a double-quoted name is plain text and must not count as an open
        // quote, or a stray apostrophe would be added at the end.
        QTest::newRow("bar family: apostrophe inside a quoted name")
            << Change([](MenuState& s) { s.look.cmbName = QStringLiteral("\"It's\", serif"); }) << page
            << QStringLiteral("font-family:&quot;It's&quot;, serif; font-size:");
        // A slash next to a star is escaped to \2f, so no comment can begin. The colour's final
        // slash is escaped as well, although no star follows it inside the value.
        QTest::newRow("link style cannot open a comment")
            << Change([](MenuState& s) { s.look.cmbDeco = QStringLiteral("none/*x*/"); s.look.txtMM[2] = QStringLiteral("#000000/"); }) << items
            << QStringLiteral("document.write(\".PYK {text-decoration:none\\\\2f *x*\\\\2f ;color:#000000\\\\2f ; }\\n\");\r\n");
        QTest::newRow("bar style cannot open a comment")
            << Change([](MenuState& s) { s.look.txtMM[2] = QStringLiteral("red/*"); s.look.cmbName = QStringLiteral("Arial/**/"); }) << page
            << QStringLiteral("style=\"color:red\\2f *; font-weight:bold; font-family:Arial\\2f **\\2f ; font-size:");
        // The counterpart of the rows above: a slash standing between blanks in a colour function
        // is valid CSS and must not be escaped.
        QTest::newRow("bar colour keeps the slash before its alpha")
            << Change([](MenuState& s) { s.look.txtMM[2] = QStringLiteral("rgb(0 0 255 / 50%)"); }) << page
            << QStringLiteral("style=\"color:rgb(0 0 255 / 50%); font-weight:");
    }

    // Applies one row's change to a fresh example menu and looks for the expected piece in the
    // named file. It proves only that the piece occurs, not where or how often, so pieces should
    // be long enough to be unambiguous. On failure the whole file is printed.
    void variants()
    {
        QFETCH(std::function<void(MenuState&)>, change);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        MenuState state = exampleMenu();
        change(state);
        const QByteArray bytes = fileBytes(state, file);
        QVERIFY2(bytes.contains(expected.toLatin1()), bytes.constData());
    }

    // Every file of the set is ASCII, ends its lines with CR LF, has no BOM, and comes in the
    // order of writing.
    void fileSet()
    {
        MenuState state = exampleMenu();
        // The emoji lies outside the 16-bit range and takes two QChar units in a QString. It must
        // still come out as one reference, 128512, and not as two halves.
        state.topItems[0].caption = QStringLiteral("Caf\u00E9 \U0001F600");
        state.look.cmbName = QStringLiteral("\u00C9cole");
        const auto files = menuFileSet(state, QStringLiteral("site"));
        QVERIFY(files);
        QStringList names;
        for (const MenuFile& file : *files) {
            names << file.name;
            QVERIFY2(!file.bytes.startsWith("\xEF\xBB\xBF"), qPrintable(file.name));
            QVERIFY2(file.bytes.endsWith("\r\n"), qPrintable(file.name));
            // Equal counts mean that no line feed stands without a carriage return before it.
            QCOMPARE(file.bytes.count('\n'), file.bytes.count("\r\n"));
            // The cast is needed because char may be signed; bytes from 0x80 up would then be
            // negative and pass the comparison.
            for (const char c : file.bytes)
                QVERIFY2(uchar(c) < 0x80, qPrintable(file.name));
        }
        // The base name "site" affects only the last entry. This comparison also ends the test on
        // a mismatch, so the fixed indexes 6 and 7 below do refer to the items script and the
        // page.
        QCOMPARE(names, QStringList({"menu_dom.js", "menu_opera.js", "menu_ns4.js", "menu_ie4.js", "mnu_general.js",
                                     "mnu_options.js", "mnu_items.js", "site.htm"}));
        QVERIFY(files->at(7).bytes.contains(">Caf&#233; &#128512;<img"));
        QVERIFY(files->at(6).bytes.contains(",\"\\u00C9cole\","));
        QVERIFY(files->at(7).bytes.contains("font-family:&#201;cole;"));
    }

    // The argument selects the horizontal set when true. The full list is compared in order for
    // it; for the vertical set only the first seven names, those ending in "v", are compared.
    void pictureSets()
    {
        QCOMPARE(menuPictures(true), QStringList({"menubg0.gif", "menubg1.gif", "menubg2.gif", "menubg3.gif", "menubg4.gif",
                                                  "menubg5.gif", "menubg6.gif", "scrolldown.gif", "scrollup.gif",
                                                  "arrowicon.gif", "arrowicondown.gif"}));
        QCOMPARE(menuPictures(false).mid(0, 7), QStringList({"menubg0v.gif", "menubg1v.gif", "menubg2v.gif", "menubg3v.gif",
                                                             "menubg4v.gif", "menubg5v.gif", "menubg6v.gif"}));
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc include
// after it is required because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(MenuGeneratorsTest)
#include "tst_menugenerators.moc"
