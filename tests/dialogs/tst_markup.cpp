/*
 * Pins the exact text that the element dialogs' markup builders return, down to attribute order,
 * spacing and CR LF line ends. Three tests are table-driven over strings, fields or file names: a
 * data function fills rows and its partner fetches the columns and compares them. The Flash output
 * is instead cut into lines and checked piece by piece, and the built-in language, classification
 * and character tables are checked by size and by sample entries. The tests share no state beyond
 * a quoting helper, so they can run singly or in another order.
 */
#include "dialogs/classification.h"
#include "dialogs/languagecodes.h"
#include "dialogs/markup.h"
#include "dialogs/htmlcharacters.h"

#include <QtTest>

using namespace vm::elementdialogs;

namespace {
const QString Q = QStringLiteral("\"");

// Adds the quotes but escapes nothing, so an expected value that contains an ampersand or a quote
// has to be spelled out as a reference by hand.
QString q(const QString& s)
{
    return Q + s + Q;
}
}

// Qt Test runs the private slots as tests in declaration order. A slot whose name ends in _data is
// not a test itself: it runs just before its namesake to fill the table, so the two names must
// stay paired.
class MarkupTest : public QObject {
    Q_OBJECT
private slots:
    void generators_data();
    void generators();
    void flashDefault();
    void flashSource_data();
    void flashSource();
    void fontTag_data();
    void fontTag();
    void lists_data();
    void lists();
    void languageCodes();
    void characterGrid();
};

// The builders run here, while the table is being filled, and the row stores their finished
// result. Several option objects are changed step by step between rows, so moving a row or a
// setter also changes the input of the rows after it.
void MarkupTest::generators_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");

    PageProps body;
    body.colors[0] = "#FFFFFF";
    body.colors[1] = "#000000";
    QTest::newRow("body bgcolor text") << bodyAttributes(body) << " bgcolor=" + q("#FFFFFF") + " text=" + q("#000000");
    PageProps links;
    // Storage order and output order differ: index 2 is vlink, 3 is link and 4 is alink, yet link
    // is written first, then alink, then vlink. The two empty entries at the front write no
    // bgcolor or text.
    links.colors = {"", "", "v", "l", "a"};
    links.opacity = 40;
    QTest::newRow("body link order, opacity") << bodyAttributes(links)
                                              << " link=" + q("l") + " alink=" + q("a") + " vlink=" + q("v")
                                                     + " tracingopacity=" + q("40");
    // With nothing set the result is an empty string, not a space. The leading space belongs to
    // each attribute, so the text can be put straight after a tag name.
    QTest::newRow("body empty") << bodyAttributes(PageProps{}) << "";

    ImageOptions img;
    img.src = "logo.gif";
    QTest::newRow("img default") << imageMarkup(img) << "<img src=" + q("logo.gif") + " border=" + q("0") + ">";
    ImageOptions wrapped = img;
    // A cleared border drops the attribute, while the default writes 0. The alignment is
    // lower-cased on output, the link goes around the image and the centring block goes around
    // both. The target is set but must not show up yet.
    wrapped.border.clear();
    wrapped.align = "Absmiddle";
    wrapped.link = "a.html";
    wrapped.target = "_blank";
    wrapped.blockAlign = "center";
    QTest::newRow("img target disabled")
        << imageMarkup(wrapped)
        << "<div align=" + q("center") + "><a href=" + q("a.html") + "><img src=" + q("logo.gif") + " align="
               + q("absmiddle") + "></a></div>";
    // Only this flag differs from the row before, which proves that a filled-in target is ignored
    // until it is switched on.
    wrapped.targetEnabled = true;
    QTest::newRow("img link target") << imageMarkup(wrapped)
                                     << "<div align=" + q("center") + "><a href=" + q("a.html") + " target="
                                            + q("_blank") + "><img src=" + q("logo.gif") + " align=" + q("absmiddle")
                                            + "></a></div>";

    // A file name is a literal name: an ampersand or quote in it is written as a reference.
    ImageOptions named;
    // The name already looks as if it held a reference, and its ampersand must still be escaped
    // once more. A builder that skipped existing references would point at a different file.
    named.src = "a&amp;b \"1\".png";
    named.link = "list.php?a=1&b=2";
    named.alt = "Say \"cheese\"";
    named.lowsrc = "R&D.gif";
    QTest::newRow("img names with & and \"")
        << imageMarkup(named)
        << "<a href=" + q("list.php?a=1&amp;b=2") + "><img src=" + q("a&amp;amp;b &quot;1&quot;.png") + " border="
               + q("0") + " alt=" + q("Say &quot;cheese&quot;") + " lowsrc=" + q("R&amp;D.gif") + "></a>";
    PageProps background;
    background.background = "Tom & Jerry.jpg";
    QTest::newRow("body background with &") << bodyAttributes(background) << " background=" + q("Tom &amp; Jerry.jpg");
    SoundOptions sound;
    sound.source = "rock&roll.mid";
    // Keeps the first three space-separated pieces: the tag name, the id and the src. This works
    // because the file name holds no space; one with a space would be cut in the middle.
    QTest::newRow("sound source with &")
        << soundMarkup(sound).section(u' ', 0, 2) << "<embed id=BackMusic src=" + q("rock&amp;roll.mid");
    LinkOptions amp{"", "a&b.html", "A", "Default", "", "", ""};
    QTest::newRow("link with &") << hyperlinkMarkup(amp) << "<a href=" + q("a&amp;b.html") + ">A</a>";

    // The initialiser order is type, address, text, target, title, tab index, access key. The
    // output order is different: tab index, access key, target, title. With seven plain strings, a
    // swapped pair would still compile.
    LinkOptions file{"file://", "page.html", "Home", "_blank", "Start", "3", "k"};
    QTest::newRow("link attribute order") << hyperlinkMarkup(file)
                                          << "<a href=" + q("file://page.html") + " tabindex=" + q("3") + " accesskey="
                                                 + q("k") + " target=" + q("_blank") + " title=" + q("Start")
                                                 + ">Home</a>";
    LinkOptions mail = file;
    // The other options are still filled in, yet for mailto: and # the expected link carries the
    // address alone.
    mail.type = "mailto:";
    QTest::newRow("mailto short form") << hyperlinkMarkup(mail) << "<a href=" + q("mailto:page.html") + ">Home</a>";
    mail.type = "#";
    QTest::newRow("# short form") << hyperlinkMarkup(mail) << "<a href=" + q("#page.html") + ">Home</a>";
    // The type is compared with case, so the capital M leads to the full form with its extra
    // attributes. The target Default stands for no target and is left out.
    mail.type = "Mailto:";
    mail.target = "Default";
    QTest::newRow("Mailto: is no short form")
        << hyperlinkMarkup(mail)
        << "<a href=" + q("Mailto:page.html") + " tabindex=" + q("3") + " accesskey=" + q("k") + " title=" + q("Start")
               + ">Home</a>";
    // Joins the three fields with bars so that one string column can check them all. The caret
    // offset of 4 is the length of the closing tag, so stepping back that far from the end lands
    // between the two tags.
    const Wrap anchor = anchorWrap("top");
    QTest::newRow("anchor") << anchor.prefix + "|" + anchor.suffix + "|" + QString::number(anchor.caretBack)
                            << "<a name=" + q("top") + ">|</a>|4";

    const QString tableHead = "<table width=" + q("100%") + " border=" + q("0") + " cellspacing=" + q("0")
                              + " cellpadding=" + q("0") + ">\r\n";
    const QString row1 = "  <TR>\r\n     <TD>&nbsp;</TD>\r\n  </TR>\r\n";
    QTest::newRow("table default") << tableMarkup(TableOptions{}, 1, 1) << tableHead + row1 + "</table>";
    // Columns come before rows in the argument list. Zero rows gives a table without any row,
    // whereas zero or negative columns still give one cell per row, as the next rows show.
    QTest::newRow("table 0 rows") << tableMarkup(TableOptions{}, 3, 0) << tableHead + "</table>";
    QTest::newRow("table 0 cols") << tableMarkup(TableOptions{}, 0, 1) << tableHead + row1 + "</table>";
    QTest::newRow("table -1 cols") << tableMarkup(TableOptions{}, -1, 1) << tableHead + row1 + "</table>";
    QTest::newRow("table 2 cols")
        << tableMarkup(TableOptions{}, 2, 1)
        << tableHead + "  <TR>\r\n     <TD>&nbsp;</TD>\r\n     <TD>&nbsp;</TD>\r\n  </TR>\r\n</table>";
    TableOptions t;
    // Unlike for an image, a cleared border is still written as 0, while cleared spacing and
    // padding vanish. The unit px writes the bare number 100; the unit pt on the height gives 5
    // followed by a percent sign.
    t.border.clear();
    t.widthUnit = "px";
    t.height = "5";
    t.heightUnit = "pt";
    t.bordercolor = "bc";
    t.background = "b.gif";
    t.bgcolor = "bg";
    t.align = "center";
    t.cellSpacing.clear();
    t.cellPadding.clear();
    QTest::newRow("table attributes") << tableMarkup(t, 1, 0)
                                      << "<table width=" + q("100") + " height=" + q("5%") + " border=" + q("0")
                                             + " bordercolor=" + q("bc") + " background=" + q("b.gif") + " bgcolor="
                                             + q("bg") + " align=" + q("center") + ">\r\n</table>";

    QTest::newRow("hr default") << ruleMarkup(RuleOptions{})
                                << "<hr noshade width=" + q("100%") + " size=" + q("1") + " align=" + q("center") + ">";
    RuleOptions hr;
    hr.noshade = false;
    hr.color = "#FF0000";
    // As for tables, px writes the bare number. The empty size and the alignment Default both drop
    // their attributes.
    hr.unit = "px";
    hr.size.clear();
    hr.align = "Default";
    QTest::newRow("hr px, no size") << ruleMarkup(hr) << "<hr color=" + q("#FF0000") + " width=" + q("100") + ">";
    // A unit that is neither percent nor px removes the width altogether instead of falling back
    // to a number.
    hr.unit = "em";
    QTest::newRow("hr other unit") << ruleMarkup(hr) << "<hr color=" + q("#FF0000") + ">";

    QTest::newRow("sound default") << soundMarkup({"music.mid"})
                                   << "<embed id=BackMusic src=" + q("music.mid")
                                          + " autostart=true hidden=false loop=true></embed>";
    // All three flags are false, yet hidden comes out true: one of the options is stored in the
    // opposite sense to the attribute it controls.
    QTest::newRow("sound cleared") << soundMarkup({"a b.wav", false, false, false})
                                   << "<embed id=BackMusic src=" + q("a b.wav")
                                          + " autostart=false hidden=true loop=false></embed>";

    MarqueeOptions mq;
    mq.text = "Hello";
    QTest::newRow("marquee default") << marqueeMarkup(mq)
                                     << "<marquee scrolldelay=" + q("60") + " scrollamount=" + q("5") + ">Hello</marquee>";
    mq.behavior = "alternate";
    mq.direction = "right";
    mq.align = "middle";
    mq.bgcolor = "#FF0000";
    // The repeat count is written only once endless looping is off, and then as the last
    // attribute. The cleared delay still writes an empty scrolldelay, whereas behavior, alignment
    // and direction are absent from the default row.
    mq.loop = false;
    mq.repeat = "3";
    mq.delay.clear();
    QTest::newRow("marquee loop last") << marqueeMarkup(mq)
                                       << "<marquee behavior=" + q("alternate") + " align=" + q("middle")
                                              + " direction=" + q("right") + " scrolldelay=" + q("") + " scrollamount="
                                              + q("5") + " bgcolor=" + q("#FF0000") + " loop=" + q("3")
                                              + ">Hello</marquee>";

    QTest::newRow("layer default")
        << layerMarkup(LayerOptions{})
        << "<DIV style=" + q("position:absolute; left:0px; top:0px; width:32px; height:32px; z-index:1;") + "></DIV>";
    // The path holds single backslashes, which C++ source writes doubled. The expected text has
    // four in source, so two in the output, because a backslash inside a CSS string must itself be
    // escaped. The four clip values appear in the order given.
    LayerOptions span{"SPAN", "Layer1", "10", "20", "200", "100", "2", "hidden", "visible", "C:\\img\\back.gif",
                      "#FFCC00", {"0", "200", "100", "0"}};
    QTest::newRow("layer full")
        << layerMarkup(span)
        << "<SPAN id=" + q("Layer1") + " style="
               + q("position:absolute; left:10px; top:20px; width:200px; height:100px; z-index:2; overflow: hidden; "
                   "visibility: visible; background-image: url('C:\\\\img\\\\back.gif'); layer-background-image: "
                   "url('C:\\\\img\\\\back.gif'); border: 1px none #000000; background-color: #FFCC00; "
                   "layer-background-color: #FFCC00; clip: rect(0 200 100 0);")
               + "></SPAN>";
    LayerOptions clipLeft;
    // The clip depends on its first value: that one is empty here, so the 5 in the last place is
    // dropped with it. The cleared left is not dropped and leaves a bare px.
    clipLeft.clip = {"", "", "", "5"};
    clipLeft.left.clear();
    QTest::newRow("layer clip needs top")
        << layerMarkup(clipLeft)
        << "<DIV style=" + q("position:absolute; left:px; top:0px; width:32px; height:32px; z-index:1;") + "></DIV>";

    QTest::newRow("font family two and generic") << fontFamilyList({"Arial", "Verdana"}, "sans-serif")
                                                 << "Arial, Verdana, sans-serif";
    // Names are joined with a comma and a space and are not quoted, even when they contain spaces.
    // An empty generic family adds no trailing comma.
    QTest::newRow("font family one") << fontFamilyList({"Times New Roman"}, "") << "Times New Roman";
    QTest::newRow("font family generic only") << fontFamilyList({}, "serif") << "serif";
    QTest::newRow("font family nothing") << fontFamilyList({}, "") << "";

    QTest::newRow("classification meta") << classificationInsert(ClassificationMode::Meta, "Science")
                                         << "<meta name=" + q("classification") + " content=" + q("Science") + ">";
    QTest::newRow("classification value") << classificationInsert(ClassificationMode::Value, "Web Hosting")
                                          << "Web Hosting";

    // Whatever a box holds stays inside the attribute it is written to.
    QTest::newRow("classification typed with quotes")
        << classificationInsert(ClassificationMode::Meta, "Tom \"&\" <Jerry>")
        << "<meta name=" + q("classification") + " content=" + q("Tom &quot;&amp;&quot; &lt;Jerry&gt;") + ">";
    LayerOptions typed;
    // The colour stands outside any CSS string, so it only gets attribute escaping and its quotes
    // become references. The image name sits inside a quoted CSS string and is escaped for that
    // first: the apostrophe gets a backslash and the quote becomes a hex escape. The space after
    // 22 ends that escape; without it the following letter a would be read as another hex digit.
    typed.color = "red\" onclick=\"x";
    typed.image = "it's \"a\".gif";
    QTest::newRow("layer boxes with quotes")
        << layerMarkup(typed)
        << "<DIV style="
               + q("position:absolute; left:0px; top:0px; width:32px; height:32px; z-index:1; background-image: "
                   "url('it\\'s \\22 a\\22 .gif'); layer-background-image: url('it\\'s \\22 a\\22 .gif'); "
                   "border: 1px none #000000; background-color: red&quot; onclick=&quot;x; "
                   "layer-background-color: red&quot; onclick=&quot;x;")
               + "></DIV>";
    ImageOptions alt;
    alt.src = "a.gif";
    // The apostrophe stays as it is, since the attribute is delimited by double quotes; only the
    // angle brackets turn into references.
    alt.alt = "Tom's <b>";
    QTest::newRow("img alt with an apostrophe and markup")
        << imageMarkup(alt) << "<img src=" + q("a.gif") + " border=" + q("0") + " alt=" + q("Tom's &lt;b&gt;") + ">";
}

// Called once per table row. The fetch macros look columns up by variable name and type, so these
// variables must match the columns added in the data function.
void MarkupTest::generators()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

// Checks the default output first, then sets further options on the same object to see where the
// extra text goes.
void MarkupTest::flashDefault()
{
    FlashOptions o;
    o.source = "movie.swf";
    const QStringList lines = flashMarkup(o).split("\r\n");
    // The final CR LF makes the split yield an empty ninth piece. A failed comparison leaves the
    // function, so the fixed indexes below are reached only when the lines exist.
    QCOMPARE(lines.size(), 9); // eight lines, each ending in CR LF
    QVERIFY(lines.last().isEmpty());
    QVERIFY(lines[0].startsWith("<object classid=" + q("clsid:D27CDB6E-AE6D-11cf-96B8-444553540000") + " codebase=\""));
    // Only the path and version part of the address are checked, so a change of scheme or host
    // does not fail here.
    QVERIFY(lines[0].contains("/pub/shockwave/cabs/flash/swflash.cab#version=6,0,29,0\""));
    QVERIFY(lines[0].endsWith("\" name=" + q("") + " id=" + q("") + ">"));
    QCOMPARE(lines.mid(1, 5), QStringList({"  <param name=" + q("movie") + " value=" + q("movie.swf") + ">",
                                            "  <param name=" + q("quality") + " value=" + q("high") + ">",
                                            "  <param name=" + q("BGCOLOR") + " value=" + q("") + ">",
                                            "  <param name=" + q("LOOP") + " value=" + q("true") + ">",
                                            "  <param name=" + q("PLAY") + " value=" + q("true") + ">"}));
    // The bracketed class skips the start of the plug-in address up to its known path. The anchors
    // make the rest of the line match in full, including attribute order; the unescaped dots
    // accept any character.
    const QRegularExpression embed("^  <embed src=\"movie.swf\" loop=\"true\" quality=\"high\" pluginspage=\"[^\"]*/go/"
                                   "getflashplayer\" type=\"application/x-shockwave-flash\" bgcolor=\"\" name=\"\" "
                                   "play=\"true\">$");
    QVERIFY2(embed.match(lines[6]).hasMatch(), qPrintable(lines[6]));
    QCOMPARE(lines[7], "</embed></object>");

    // The alternative text becomes a leading comment that keeps its own line break and so takes
    // two lines. The object tag moves from index 0 to 2. Scale and wmode add two parameters, so
    // the embed line moves from 6 to 10.
    o.text = "Line1\r\nLine2";
    o.scale = "noborder";
    o.transparent = true;
    o.align = "Absmiddle";
    o.vspace = "4";
    o.name = "intro";
    const QStringList full = flashMarkup(o).split("\r\n");
    QCOMPARE(full[0], "<!-- Line1");
    QCOMPARE(full[1], "Line2 -->");
    // The single name option fills both name and id, and the spacing and alignment stand between
    // them.
    QVERIFY(full[2].endsWith(" name=" + q("intro") + " vspace=" + q("4") + " align=" + q("absmiddle") + " id="
                             + q("intro") + ">"));
    QCOMPARE(full[5], "  <param name=" + q("SCALE") + " value=" + q("noborder") + ">");
    QCOMPARE(full[6], "  <param name=" + q("wmode") + " value=" + q("transparent") + ">");
    QVERIFY(full[10].contains(" vspace=" + q("4") + " loop=" + q("true") + " align=" + q("absmiddle") + " quality="));
    QVERIFY(full[10].contains(q("application/x-shockwave-flash") + " scale=" + q("noborder") + " bgcolor="));
}

void MarkupTest::flashSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("name");
    QTest::newRow("lower") << "intro.swf" << true << "intro";
    QTest::newRow("upper") << "movie.SWF" << true << "movie";
    // Acceptance looks at the end of the name, ignoring case, so a .swf in the middle is not
    // enough. The derived name does not depend on acceptance: it loses its last four characters,
    // here .bak, and a source shorter than that gives an empty name.
    QTest::newRow("backup") << "movie.swf.bak" << false << "movie.swf";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("short") << "a.s" << false << "";
}

void MarkupTest::flashSource()
{
    QFETCH(QString, source);
    QFETCH(bool, accepted);
    QFETCH(QString, name);
    QCOMPARE(flashSourceAccepted(source), accepted);
    QCOMPARE(flashNameFromFile(source), name);
}

void MarkupTest::fontTag_data()
{
    // The five strings are packed into one list to keep a row short; their order has to match the
    // order in which the test passes them on.
    QTest::addColumn<QStringList>("fields"); // face, size, color, dir, lang
    QTest::addColumn<QString>("prefix");     // "-" for none
    // Default, None and an empty colour each mean unset. With all five unset there is no tag at
    // all, not an empty one.
    QTest::newRow("nothing") << QStringList{"Default", "Default", "", "None", "None"} << "-";
    QTest::newRow("all") << QStringList{"Arial, Helvetica, sans-serif", "3", "#FF0000", "left to right", "en English"}
                         << "<font face=" + q("Arial, Helvetica, sans-serif") + " size=" + q("3") + " color="
                                + q("#FF0000") + " dir=" + q("ltr") + " lang=" + q("en") + ">";
    // A direction that is neither of the two known phrases still writes the attribute, but with an
    // empty value.
    QTest::newRow("typed dir") << QStringList{"Default", "Default", "", "auto", "None"} << "<font dir=" + q("") + ">";
    // The word Default is matched with case, so the lower-case spelling is taken as the name of a
    // font.
    QTest::newRow("lower default is a face") << QStringList{"default", "Default", "", "right to left", "None"}
                                             << "<font face=" + q("default") + " dir=" + q("rtl") + ">";
    QTest::newRow("corrected code") << QStringList{"Default", "Default", "", "None", "mk Macedonian"}
                                    << "<font lang=" + q("mk") + ">";
}

void MarkupTest::fontTag()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, prefix);
    const auto got = fontTagPrefix({fields[0], fields[1], fields[2], fields[3], fields[4]});
    // Turns a missing result into the dash used in the table, so that no tag and an empty string
    // remain distinguishable.
    QCOMPARE(got.value_or("-"), prefix);
}

void MarkupTest::lists_data()
{
    QTest::addColumn<QString>("got"); // "-" for refused
    QTest::addColumn<QString>("expected");
    // A refused count comes back as an empty optional. The dash stands for it in the string column
    // and cannot be mistaken for a list.
    auto orMinus = [](const std::optional<QString>& s) { return s.value_or("-"); };
    QTest::newRow("bullet one item") << orMinus(bulletListMarkup("bullet", true, "1", ""))
                                     << "<ul>\r\n<li>item1</li>\r\n</ul>\r\n";
    // A header of one space is not empty and therefore gets its own line; only an empty string
    // leaves the header out.
    QTest::newRow("bullet square, header") << orMinus(bulletListMarkup("square", false, "2", " "))
                                           << "<ul type=" + q("square") + ">\r\n<lh> </lh>\r\n<li>item1</li>\r\n"
                                                                          "<li>item2</li>\r\n</ul>\r\n";
    // Zero and negative counts are accepted and leave a blank line where the items would be.
    // Refusal is kept for text that is no number and for values beyond a signed 16-bit integer,
    // whose maximum of 32767 is below 40000.
    QTest::newRow("bullet count 0") << orMinus(bulletListMarkup("bullet", true, "0", "")) << "<ul>\r\n\r\n</ul>\r\n";
    QTest::newRow("bullet count -3") << orMinus(bulletListMarkup("bullet", true, "-3", "H"))
                                     << "<ul>\r\n<lh>H</lh>\r\n\r\n</ul>\r\n";
    QTest::newRow("bullet count text") << orMinus(bulletListMarkup("bullet", true, "x", "")) << "-";
    QTest::newRow("bullet count 16 bits") << orMinus(bulletListMarkup("bullet", true, "40000", "")) << "-";
    QTest::newRow("number 1 start 1") << orMinus(numberListMarkup(0, "", "1", "1", ""))
                                      << "<ol type=" + q("1") + ">\r\n<li>item1</li>\r\n</ol>\r\n";
    // The two spaces before type are part of the expected text; the row for style 0 with start 01
    // has only one.
    QTest::newRow("number I start 3") << orMinus(numberListMarkup(1, "", "3", "1", ""))
                                      << "<ol start=" + q("3") + "  type=" + q("I") + ">\r\n<li>item1</li>\r\n</ol>\r\n";
    // The start value is compared as text, so 01 is written out although it equals 1 as a number,
    // and an empty start is written as well.
    QTest::newRow("number start 01") << orMinus(numberListMarkup(0, "", "01", "1", ""))
                                     << "<ol start=" + q("01") + " type=" + q("1") + ">\r\n<li>item1</li>\r\n</ol>\r\n";
    QTest::newRow("number start empty") << orMinus(numberListMarkup(4, "", "", "1", ""))
                                        << "<ol start=" + q("") + "  type=" + q("a") + ">\r\n<li>item1</li>\r\n</ol>\r\n";
    QTest::newRow("number typed style") << orMinus(numberListMarkup(-1, "square", "1", "1", ""))
                                        << "<ol type=" + q("square") + ">\r\n<li>item1</li>\r\n</ol>\r\n";
}

void MarkupTest::lists()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void MarkupTest::languageCodes()
{
    const auto items = languageCodeItems();
    // The size is checked first, so an empty table fails here before front and back are called on
    // it. The cast gives both sides the same type, which the comparison macro needs.
    QCOMPARE(items.size(), std::size_t(58));
    QCOMPARE(items.front(), "af Africaans");
    QCOMPARE(items.back(), "zu Zulu");
    QStringList codes;
    // An entry is a two-letter code, a space and a name. Only the code is collected, so the checks
    // below do not depend on how the languages are spelled.
    for (std::string_view item : items)
        codes << QString::fromUtf8(item.substr(0, 2));
    for (const char* corrected : {"mk", "pl", "se", "st"})
        QVERIFY(codes.contains(corrected));
    for (const char* wrong : {"mc", "po", "sz", "sx"})
        QVERIFY(!codes.contains(wrong));
    QCOMPARE(classificationItems().size(), std::size_t(76));
}

void MarkupTest::characterGrid()
{
    const auto rows = characterTable();
    QCOMPARE(rows.size(), std::size_t(41));
    // Rows are counted from 1 in these checks and from 0 in the table, so row 15 reads index 14.
    // Passing 0 would wrap around to a huge index.
    auto row = [&](int n) { return rows[std::size_t(n - 1)]; };
    QCOMPARE(characterCell(row(15), 0), QString(QChar(0x20AC)));
    // Column 3 holds the decimal reference of the character in column 0: hexadecimal 20AC is 8364.
    QCOMPARE(characterCell(row(15), 3), "&#8364;");
    QCOMPARE(characterCell(row(9), 3), "&#8211;");
    QCOMPARE(characterCell(row(10), 3), "&#8212;");
    QCOMPARE(characterCell(row(18), 3), "&#8482;");
    // The ALT code follows the Windows code page, not Unicode: the same dash is 0150 here and 8211
    // in its reference. Codes are padded to four digits, so 34 shows as 0034.
    QCOMPARE(altCodeStatus(row(9)), "ALT + 0150");
    QCOMPARE(charDescriptionStatus(row(9)), QString("short hyphen ( ") + QChar(0x2013) + " )");
    QCOMPARE(altCodeStatus(row(1)), "ALT + 0034");
    QCOMPARE(altCodeStatus(row(2)), "ALT + 0187");
    QCOMPARE(characterCell(row(23), 0), "*");
    QCOMPARE(characterCell(row(23), 2), "*");
    QCOMPARE(characterCell(row(17), 2), QString(QChar(0xA7)));
    QCOMPARE(characterCell(row(24), 2), QString(QChar(0xF7)));
    // Row 7 is a blank row. Its cells are empty, and both status texts must be empty too, without
    // a leftover ALT prefix or empty brackets.
    QCOMPARE(characterCell(row(7), 0), "");
    QCOMPARE(characterCell(row(7), 3), "");
    QCOMPARE(altCodeStatus(row(7)), "");
    QCOMPARE(charDescriptionStatus(row(7)), "");
    QCOMPARE(characterCell(row(41), 1), "overbar");
}

// This main creates no application object, which suffices as long as the tests only handle strings
// and tables. The moc output is included below because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_APPLESS_MAIN(MarkupTest)
#include "tst_markup.moc"
