/*
 * Tests the rules that turn a chosen tree entry, form element, meta kind, character set or PHP
 * function into text to insert. Most checks are table driven: a slot ending in _data fills rows,
 * Qt Test runs the slot of the same name once per row, and that slot fetches the columns, calls
 * the rule and compares the result. Where the result is a TagInsertion, insert and wrap build the
 * expected value. The rows spell out exact text, so blanks, CRLF ends and letter case matter.
 */
#include "tagpanel/cssexamples.h"
#include "tagpanel/headelements.h"
#include "tagpanel/insertionrules.h"

#include <QTest>

using namespace vm::tagpanel;

// Test columns are stored in QVariant, so addColumn and QFETCH need TagInsertion registered as a
// metatype. The macro has to stand at global scope.
Q_DECLARE_METATYPE(TagInsertion)

namespace {

// Handed to UbMeta as the site. The generator, DC.Description and SHORTCUT ICON rows of meta_data
// repeat this address as literal text, so a change here has to be made there too.
const QString kSite = QStringLiteral("http://www.example.com");

TagInsertion insert(const QString& text)
{
    return TagInsertion::insert(text);
}

// In the rows with a suffix, back equals its length: 1 for a closing quote, 11 for the end tag of
// a text area. With an empty suffix it counts into prefix instead, as in the rows for form and
// input.
TagInsertion wrap(const QString& prefix, const QString& suffix, int back)
{
    return TagInsertion::wrap(prefix, suffix, back);
}

} // namespace

namespace QTest {
// QCOMPARE uses this for its failure message; the verdict comes from comparing the values. Text is
// cut at 60 characters because a stylesheet example can run past 2000, so two values may print
// alike and still differ. Qt Test releases the result with delete[], hence the qstrdup copy.
template <>
char* toString(const TagInsertion& t)
{
    return qstrdup(QStringLiteral("{%1, \"%2\", \"%3\", %4}")
                       .arg(int(t.kind))
                       .arg(t.text.left(60), t.suffix)
                       .arg(t.back)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestInsertionRules : public QObject {
    Q_OBJECT
private slots:
    void tagTree_data();
    void tagTree();
    void cssTree_data();
    void cssTree();
    void formTree_data();
    void formTree();
    void examples_data();
    void examples();
    void meta_data();
    void meta();
    void charsets_data();
    void charsets();
    void phpHelp_data();
    void phpHelp();
    void xmlPaneText();
};

void TestInsertionRules::tagTree_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TagInsertion>("expected");
    const int html = int(TagTreeMode::Html), cfml = int(TagTreeMode::Cfml), plain = int(TagTreeMode::Plain),
              css = int(TagTreeMode::Css);
    QTest::newRow("html attribute") << html << int(ImageItem) << "href" << wrap(" href=\"", "\"", 1);
    // Among special entries in Html mode the text decides and must match exactly: XML and
    // DIRECTIVE have their own wrappers, while Xml yields nothing.
    QTest::newRow("html xml") << html << int(ImageSpecial) << "XML" << wrap("<?xml version=\"1.0\"", "?>", 2);
    QTest::newRow("html directive") << html << int(ImageSpecial) << "DIRECTIVE" << wrap("<!", ">", 1);
    QTest::newRow("html other special") << html << int(ImageSpecial) << "Xml" << TagInsertion::nothing();
    QTest::newRow("html tag root") << html << int(ImageTag) << "A" << TagInsertion::nothing();
    QTest::newRow("cfml attribute") << cfml << int(ImageItem) << "datasource" << wrap(" datasource=\"", "\"", 1);
    // The rule is given mode, picture and text but not the parent. A root that carries ImageItem
    // is therefore treated like an attribute, and cfif gets a leading blank, an equals sign and
    // quotes.
    QTest::newRow("cfml root without attributes") << cfml << int(ImageItem) << "cfif" << wrap(" cfif=\"", "\"", 1);
    QTest::newRow("cfml tag root") << cfml << int(ImageTag) << "cfabort" << TagInsertion::nothing();
    QTest::newRow("cfml special") << cfml << int(ImageSpecial) << "XML" << TagInsertion::nothing();
    QTest::newRow("plain name") << plain << int(ImageItem) << "beanName" << insert("beanName");
    QTest::newRow("plain snippet") << plain << int(ImageItem) << "<card></card>" << insert("<card></card>");
    QTest::newRow("plain group") << plain << int(ImageGroup) << "history" << TagInsertion::nothing();
    QTest::newRow("plain special") << plain << int(ImageSpecial) << "XML" << TagInsertion::nothing();
    QTest::newRow("css word") << css << int(ImageItem) << "text" << insert("text: ");
    // Css mode gives a word plus a colon and a blank under ImageItem and ImageTag alike, so the
    // root Tags has to be excluded by its text.
    QTest::newRow("css ignores picture") << css << int(ImageTag) << "color" << insert("color: ");
    QTest::newRow("css group root") << css << int(ImageTag) << "Tags" << TagInsertion::nothing();
}

void TestInsertionRules::tagTree()
{
    QFETCH(int, mode);
    QFETCH(int, image);
    QFETCH(QString, text);
    QFETCH(TagInsertion, expected);
    QCOMPARE(tagTreeInsertion(TagTreeMode(mode), image, text), expected);
}

void TestInsertionRules::cssTree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TagInsertion>("expected");
    QTest::newRow("tags") << "Tags" << TagInsertion::nothing();
    QTest::newRow("examples") << "Examples" << TagInsertion::nothing();
    QTest::newRow("link")
        << "Link CSS"
        << insert("<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"your.css\" TITLE=\"your_title\">\r\n");
    QTest::newRow("import") << "Import CSS"
                            << insert("<STYLE TYPE=\"text/css\">\r\n<!-- \r\n"
                                      "@import url(http://www.example.com/yourstyle.css);\r\n-->\r\n</STYLE>\r\n");
    // A caption such as Scrollbars stands for a whole stylesheet. The lower-case text in the next
    // row must not fetch CssExampleText but get the usual colon and blank.
    QTest::newRow("example") << "Scrollbars" << insert(CssExampleScrollbars());
    QTest::newRow("word text is not the example") << "text" << insert("text: ");
    QTest::newRow("important") << "!important" << insert("!important: ");
}

void TestInsertionRules::cssTree()
{
    QFETCH(QString, text);
    QFETCH(TagInsertion, expected);
    QCOMPARE(cssTreeInsertion(text), expected);
    if (text == u"Link CSS")
        QCOMPARE(expected.text.size(), 76);
}

// before and after are the text on the two sides of the insertion point. An attribute gets a
// leading blank unless before is empty or ends in a blank or tab, and a trailing blank when
// another attribute follows directly. Between a bare form tag name and action=, method=\"\"
// therefore gets a blank on both sides.
void TestInsertionRules::formTree_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<TagInsertion>("expected");
    QTest::newRow("attribute after the tag name") << int(ImageItem) << "action" << "<form" << ">" << insert(" action=\"\"");
    QTest::newRow("attribute after an attribute")
        << int(ImageItem) << "method" << "<form action=\"\"" << ">" << insert(" method=\"\"");
    QTest::newRow("attribute after a blank") << int(ImageItem) << "name" << "<input " << "" << insert("name=\"\"");
    QTest::newRow("attribute after a tab") << int(ImageItem) << "name" << "<input\t" << "\r\n" << insert("name=\"\"");
    QTest::newRow("attribute at a line start") << int(ImageItem) << "name" << "" << "" << insert("name=\"\"");
    QTest::newRow("attribute before an attribute")
        << int(ImageItem) << "method" << "<form" << "action=\"go.php\">" << insert(" method=\"\" ");
    QTest::newRow("attribute between two")
        << int(ImageItem) << "method" << "<form id=\"f\"" << "action=\"go.php\">" << insert(" method=\"\" ");
    QTest::newRow("attribute after a blank, before an attribute")
        << int(ImageItem) << "name" << "<input " << "type=\"text\">" << insert("name=\"\" ");
    QTest::newRow("attribute before a blank") << int(ImageItem) << "name" << "<input" << " type=\"text\">"
                                              << insert(" name=\"\"");
    QTest::newRow("attribute before />") << int(ImageItem) << "name" << "<input " << "/>" << insert("name=\"\"");
    // The text has 13 characters; 8 back from its end leaves 5, just behind the tag name, where
    // attributes go. Text area and select step back over the end tag alone (11 and 9), which lands
    // between the two tags.
    QTest::newRow("form") << int(ImageSpecial) << "<form></form>" << "x" << "" << wrap("<form></form>", "", 8);
    QTest::newRow("text area") << int(ImageSpecial) << "<textarea></textarea>" << "x" << ""
                               << wrap("<textarea>", "</textarea>", 11);
    QTest::newRow("select") << int(ImageSpecial) << "<select></select>" << "x" << "" << wrap("<select>", "</select>", 9);
    QTest::newRow("input") << int(ImageSpecial) << "<input type=\"text\">" << "x" << "y"
                           << wrap("<input type=\"text\">", "", 1);
    QTest::newRow("element root") << int(ImageTextArea) << "Text Area" << "x" << "y" << TagInsertion::nothing();
}

void TestInsertionRules::formTree()
{
    QFETCH(int, image);
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(TagInsertion, expected);
    QCOMPARE(formTreeInsertion(image, text, before, after), expected);
}

// characters is the QString length with CR and LF counted separately, and lines is the number of
// CRLF pairs. A line added above the shared block shifts both and moves colourBlockLine too.
void TestInsertionRules::examples_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("colourBlockLine"); // first line of the shared block, 0 for none
    QTest::newRow("basic") << CssExampleBasic() << 5 << 293 << 0;
    QTest::newRow("full design") << CssExampleFullDesign() << 111 << 1979 << 61;
    QTest::newRow("forms") << CssExampleForms() << 118 << 2123 << 69;
    QTest::newRow("links") << CssExampleLinks() << 55 << 1073 << 0;
    QTest::newRow("text") << CssExampleText() << 86 << 1393 << 35;
    QTest::newRow("layer opacity") << CssExampleLayerOpacity() << 4 << 294 << 0;
    QTest::newRow("scrollbars") << CssExampleScrollbars() << 11 << 361 << 0;
}

void TestInsertionRules::examples()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(int, characters);
    QFETCH(int, colourBlockLine);
    QCOMPARE(text.size(), characters);
    QVERIFY(text.endsWith(QStringLiteral("}\r\n")));
    QCOMPARE(int(text.count(QStringLiteral("\r\n"))), lines);
    QCOMPARE(int(text.count(QLatin1Char('\n'))), lines); // no bare line feeds
    const QStringList split = text.split(QStringLiteral("\r\n"));
    // indexOf gives -1 when no line equals the selector, and adding 1 makes this the 0 that stands
    // for no block. Otherwise it turns the index into a line number.
    const int at = int(split.indexOf(QStringLiteral(".FormBackgroundColor {"))) + 1;
    QCOMPARE(at, colourBlockLine);
    if (colourBlockLine > 0) {
        // Lines are counted from 1: the block's 41st and 42nd lines, then the rule's close.
        QCOMPARE(split.at(colourBlockLine + 39), QStringLiteral(".TitleColor {"));
        QCOMPARE(split.at(colourBlockLine + 40), QStringLiteral("   color: #000000"));
        QVERIFY(split.at(colourBlockLine + 41).startsWith(QStringLiteral("   }")));
    }
}

void TestInsertionRules::meta_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("element");
    QTest::newRow("refresh") << "refresh"
                             << "<meta http-equiv=\"refresh\" content=\"5;URL=new_page.htm\">"
                                "<!-- (delete this comment): value in sec. -->";
    // Stray blanks belong to the expected text: one after the comment's end here, two before it in
    // the doc-type row.
    QTest::newRow("rating ends in a blank")
        << "rating"
        << "<meta name=\"rating\" content=\"General\"><!-- options (delete this comment):Safe For Kids, "
           "14 Years, Restricted, Mature, General --> ";
    QTest::newRow("doc-type two blanks")
        << "doc-type"
        << "<meta name=\"doc-type\" content=\"Public\"><!-- options (delete this comment):Government, "
           "Confidential Company Papers, eZine, Journal, Manuscript, Paper, Private, Public, Web Page, White Paper  -->";
    QTest::newRow("dc title") << "DC.Title" << "<meta name=\"DC.Title\" content=\"Velmorane\">";
    QTest::newRow("generator") << "generator" << "<meta name=\"generator\" content=\"Velmorane http://www.example.com\">";
    QTest::newRow("dc description") << "DC.Description"
                                    << "<meta name=\"DC.Description\" content=\"Velmorane: http://www.example.com\">";
    QTest::newRow("icon") << "SHORTCUT ICON" << "<link rel=\"SHORTCUT ICON\" href=\"http://www.example.com/your.ico\">";
    QTest::newRow("made") << "made" << "<link rev=\"made\" href=\"mailto:\">";
    QTest::newRow("reply-to") << "reply-to" << "<meta http-equiv=\"reply-to\" content=\"you@example.com\">";
    QTest::newRow("classification") << "classification" << "<meta name=\"classification\" content=\" \">";
    QTest::newRow("copyright") << "copyright"
                               << QString::fromUtf8("<meta name=\"copyright\" content=\"\u00A9 2002 YOUR_COMPANY,All Rights Reserved.\">");
}

void TestInsertionRules::meta()
{
    QFETCH(QString, kind);
    QFETCH(QString, element);
    QCOMPARE(UbMeta(kind, kSite), std::optional<QString>(element));
    QVERIFY(!UbMeta(kind.toUpper() + QStringLiteral("x"), kSite));
    QCOMPARE(int(MetaTagKinds().size()), 23);
    // The rows spell out 11 elements. This loop asks that UbMeta knows each of the 23 listed
    // kinds, so a kind listed without an element fails.
    for (std::string_view k : MetaTagKinds())
        QVERIFY(UbMeta(toQString(k), kSite));
}

void TestInsertionRules::charsets_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("element");
    QTest::newRow("none") << 0 << "None" << "";
    QTest::newRow("greek") << 5 << "Greek"
                           << "<META HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=windows-1253\">";
    QTest::newRow("korean") << 11 << "Korean"
                            << "<META HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=ks_c_5601-1987\">";
    QTest::newRow("cyrillic caption kept") << 4 << "Cirillic (KOI-8R)"
                                           << "<META HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=koi8-r\">";
    // 14 is one past the last index. charsets skips the table lookup there and leaves the caption
    // uncompared, but charsetElement itself must answer with empty text.
    QTest::newRow("past the end") << 14 << "" << "";
}

void TestInsertionRules::charsets()
{
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(QString, element);
    QCOMPARE(int(CharsetTable().size()), 14);
    if (position < int(CharsetTable().size()))
        QCOMPARE(toQString(CharsetTable()[std::size_t(position)].caption), caption);
    QCOMPARE(charsetElement(position), element);
}

void TestInsertionRules::phpHelp_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("signature");
    QTest::newRow("with signature") << 0 << "abs=\r\n" << "number abs(number)";
    QTest::newRow("without signature") << 2 << "chr=\r\n" << "";
    QTest::newRow("no such row") << 3 << "" << "";
}

void TestInsertionRules::phpHelp()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, signature);
    // Three names but two signatures: row 2 finds its name and no signature, and row 3 lies past
    // both lists and gives two empty texts.
    const PhpHelp help = phpHelpText({"abs", "acos", "chr"}, {"number abs(number)", "float acos(float)"}, row);
    QCOMPARE(help.name, name);
    QCOMPARE(help.signature, signature);
    QCOMPARE(phpInsertion(QStringLiteral("abs")), wrap("abs()", "", 1));
}

void TestInsertionRules::xmlPaneText()
{
    // The no-break space becomes an ordinary blank, while the CRLF stays as it is.
    QCOMPARE(xmlPaneInsertText(QStringLiteral("<a\u00A0b=\"1\"/>\r\n")), QStringLiteral("<a b=\"1\"/>\r\n"));
}

// Builds a main without an application object, so the rules under test can't rely on one. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestInsertionRules)
#include "tst_insertionrules.moc"
