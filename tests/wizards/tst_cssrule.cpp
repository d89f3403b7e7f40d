/*
 * Compares the CSS text made from a CssWizardValues object with literal results, blanks and CR LF
 * line ends included. The main table pairs a function that changes a fresh object with a category
 * and the expected text; rules_data hands out row numbers, and rules builds the object, applies
 * the function and calls DajTagCss. Separate tests cover praviCssText, which joins several
 * categories into one rule, the quoting needed in a style attribute, and the font and choice
 * lists.
 */
#include "wizards/csswizard/cssrule.h"

#include <QXmlStreamReader>
#include <QtTest>

namespace {

using V = CssWizardValues;

// The setter is a plain function pointer, so a row can hold a free function such as layer or a
// lambda without captures, but not one that captures.
struct Row {
    const char* name;
    void (*set)(V&);
    QString category;
    QString expected;
};

// Must stay above kRows: objects in one file that are initialised at run time are set up in the
// order of their definitions, and the table copies this string.
const QString kLayer = QStringLiteral("{\r\nposition: absolute;\r\nwidth: 200px;\r\nheight: auto;\r\n}");

// Settings shared by four rows; the bare 200 becomes 200px in kLayer, while auto gets no unit.
void layer(V& v)
{
    v.layerType = "absolute";
    v.width = "200";
    v.height = "auto";
}

const Row kRows[] = {
    {"fresh wizard", [](V&) {}, cssCategory::Fonts, ""},
    {"fresh wizard, tag included", [](V& v) { v.includeTag = true; }, cssCategory::Fonts, "body { }"},
    {"ID with the load colours",
     [](V& v) {
         // Kind 0 gives an ID rule, kind 1 a class rule. The colours in the result are defaults,
         // as the row sets neither.
         v.selectorKind = 0;
         v.name = "nav";
     },
     cssCategory::ColorImages, "#nav { color: #000000; background: #FFFFFF; }"},
    {"class without a name",
     [](V& v) {
         v.selectorKind = 1;
         v.fontName = "Arial";
     },
     cssCategory::Fonts, ". { font-family: Arial; }"},
    {"ID ignores Include Tag Name",
     [](V& v) {
         v.selectorKind = 0;
         v.name = "n";
         v.includeTag = true;
         v.genericFamily = "serif";
     },
     cssCategory::Fonts, "#n { font-family: serif; }"},
    {"family, bare size gets px, weight",
     [](V& v) {
         v.fontName = "Verdana";
         v.genericFamily = "sans-serif";
         // No unit is set, so the bare 12 takes px; x-small and 1.5em in the rows below are
         // written as they stand.
         v.absoluteSize = "12";
         v.weight = "bold";
     },
     cssCategory::Fonts, "font-family: Verdana, sans-serif; font-size: 12px; font-weight: bold; "},
    {"keyword and unit sizes unchanged, weights as numbers",
     [](V& v) {
         v.absoluteSize = "x-small";
         v.weight = "demi-bold";
         v.fontStyle = "italic";
         v.decoration = "underline";
         v.transform = "uppercase";
         v.variant = "small-caps";
     },
     cssCategory::Fonts,
     "font-size: x-small; font-weight: 600; font-style: italic; text-decoration: underline; "
     "text-transform: uppercase; font-variant: small-caps; "},
    {"typed size with a unit", [](V& v) { v.absoluteSize = "1.5em"; }, cssCategory::Fonts, "font-size: 1.5em; "},
    {"relative option with no relative size",
     [](V& v) {
         v.absoluteSize = "12";
         // Option 1 reads the relative size instead. That box is empty, so the absolute 12 is
         // ignored and no font-size is written.
         v.sizeOption = 1;
     },
     cssCategory::Fonts, ""},
    {"image, repeat, attachment last",
     [](V& v) {
         v.image = "bg.gif";
         v.repeat = "no-repeat";
         // The attachment comes last here and has no closing semicolon; wholeFormRule shows the
         // separator that appears when a margin follows it.
         v.attachment = "fixed";
     },
     cssCategory::ColorImages,
     "color: #000000; background: #FFFFFF; background-image: url('bg.gif') ; background-repeat: no-repeat; "
     "background-attachment:fixed"},
    {"addresses with a blank, a quote and a backslash are quoted",
     [](V& v) {
         // Both colours have defaults that would be written before the image, so they are emptied
         // to leave one declaration.
         v.color.clear();
         v.background.clear();
         v.image = "../img/my pic.png";
     },
     cssCategory::ColorImages, "background-image: url('../img/my pic.png') ; "},
    {"bullet image with a quote and a backslash",
     [](V& v) { v.bulletImage = "a\"b\\c (1).png"; },
     cssCategory::Padding, "list-style-image: url('a\\22 b\\\\c (1).png'); "},
    {"percent position is two values",
     [](V& v) {
         v.color.clear();
         v.background.clear();
         v.positionOption = 1;
         v.x = "50";
         v.y = "50";
         v.positionUnit = "%";
     },
     cssCategory::ColorImages, "background-position: 50% 50%; "},
    {"keyword position",
     [](V& v) {
         v.color.clear();
         v.background.clear();
         v.positionOption = 3;
     },
     cssCategory::ColorImages, "background-position: left top; "},
    {"keyword position without a vertical keyword",
     [](V& v) {
         v.color.clear();
         v.background.clear();
         v.positionOption = 3;
         // One missing keyword drops the whole declaration; the remaining left is not written
         // alone.
         v.verticalKeyword.clear();
     },
     cssCategory::ColorImages, ""},
    {"alignment",
     [](V& v) {
         v.indentOption = 1;
         v.indent = "2";
         v.indentUnit = "em";
         v.lineOption = 2;
         v.lineHeight = "120";
         v.lineUnit = "%";
         v.vertical = true;
         v.verticalValue = "-3";
         v.horizontalAlign = "justify";
         v.wordSpacing = true;
         v.wordSpacingValue = "3";
         v.letterSpacing = true;
         v.letterSpacingValue = "1";
         v.floatValue = "left";
         v.clear = "both";
     },
     cssCategory::Alignment,
     "text-indent: 2em; line-height: 120%; vertical-align: -3px; text-align: justify; word-spacing: 3px; "
     "letter-spacing: 1px; float: left; clear: both; "},
    {"margins; width and height are no margin properties",
     [](V& v) {
         // Positions 0 and 2 are left and top, while 4 and 5 are width and height and get no
         // margin- prefix.
         v.margins[0] = {true, 0, "10", "px"};
         v.margins[2] = {true, 1, "5", "%"};
         v.margins[4] = {true, 0, "20", "em"};
         v.margins[5] = {true, 0, "7", "px"};
     },
     cssCategory::Margins, "margin-left: 10px; margin-top: 5%; width: 20em; height: 7px; "},
    {"no margin checked", [](V& v) { v.margins[1].value = "9"; }, cssCategory::Margins, ""},
    {"padding and visual effects",
     [](V& v) {
         v.padding[0] = {true, -1, "4", "px"};
         v.padding[3] = {true, 1, "2", "%"};
         v.cursor = "hand";
         v.filter = "Gray";
         v.listPosition = "inside";
         v.listType = "square";
         v.bulletImage = "b.gif";
     },
     cssCategory::Padding,
     "padding-left: 4px; padding-bottom: 2%; cursor: hand; filter: Gray; list-style-position: inside; "
     "list-style-type: square; list-style-image: url('b.gif'); "},
    {"borders",
     [](V& v) {
         // Option 0 takes the width keyword, so thin wins over 5px; options 1 and -1 take the
         // number, giving 2px and 1%. The flag after the style decides whether the colour is
         // written. The second entry is unchecked and leaves no trace; the last has no style,
         // which is why a blank stands before its semicolon.
         v.borders[0] = {true, 0, "thin", "5", "px", "solid", true, "#FF0000"};
         v.borders[1] = {false, 0, "thick", "0", "px", "solid", false, "#FFFFFF"};
         v.borders[2] = {true, 1, "", "2", "px", "dashed", false, "#00FF00"};
         v.borders[3] = {true, -1, "", "1", "%", "", false, "#FFFFFF"};
     },
     cssCategory::Border, "border-left: thin solid #FF0000; border-top: 2px dashed; border-bottom: 1% ; "},
    {"layer, tag without Include Tag Name", layer, cssCategory::Layer, kLayer},
    {"layer, tag included",
     [](V& v) {
         layer(v);
         v.includeTag = true;
     },
     cssCategory::Layer, "body { \r\nposition: absolute;\r\nwidth: 200px;\r\nheight: auto;\r\n}"},
    {"layer, ID",
     [](V& v) {
         layer(v);
         // The layer text brings its own braces, so the selector is put before it and one blank
         // after it.
         v.selectorKind = 0;
         v.name = "box";
     },
     cssCategory::Layer, "#box " + kLayer + " "},
    {"layer, class with Include Tag Name keeps its braces",
     [](V& v) {
         layer(v);
         v.selectorKind = 1;
         v.name = "box";
         v.includeTag = true;
     },
     cssCategory::Layer, ".box " + kLayer + " "},
    {"layer placeholders set nothing, z-index has no unit",
     [](V& v) {
         // The literal [vaue] counts as an unset box, so neither width nor height appears.
         v.width = "[vaue]";
         v.height = "[vaue]";
         v.zIndex = "5";
         v.visibility = "hidden";
         v.overflow = "scroll";
     },
     cssCategory::Layer, "{\r\nvisibility: hidden;\r\noverflow: scroll;\r\nz-index: 5;\r\n}"},
    {"placement",
     [](V& v) {
         v.placement = true;
         // Position 0 holds the placeholder and is skipped; 2 is top and 3 is bottom. The value
         // auto is written without its px.
         v.place[0] = {"[vaue]", "px"};
         v.place[2] = {"auto", "px"};
         v.place[3] = {"20", "pt"};
     },
     cssCategory::Layer, "{\r\ntop: auto;\r\nbottom: 20pt;\r\n}"},
    {"clip is top, right, bottom, left",
     [](V& v) {
         v.clip = true;
         // Edges are stored as left, right, top, bottom but written as top, right, bottom, left:
         // 0, 100, auto, 50 becomes auto 100px 50px 0px.
         v.clipEdges = {{{"0", "px"}, {"100", "px"}, {"auto", "px"}, {"50", "px"}}};
     },
     cssCategory::Layer, "{\r\nclip: rect(auto 100px 50px 0px );\r\n}"},
    {"clip with a missing edge",
     [](V& v) {
         v.clip = true;
         v.clipEdges[1] = {"3", "em"};
     },
     cssCategory::Layer, "{\r\nclip: rect(auto 3em auto auto );\r\n}"},
    {"clip with no edge, placement with no offset",
     [](V& v) {
         // Both switches are on without a value, so neither declaration is written and just the
         // braces remain.
         v.clip = true;
         v.placement = true;
     },
     cssCategory::Layer, "{\r\n}"},
    {"layer with nothing, tag included",
     [](V& v) {
         v.includeTag = true;
         v.selectorKind = 2;
         v.tag = "";
     },
     cssCategory::Layer, " { \r\n}"},
    {"style holder", [](V& v) { v.selectorKind = 0; }, cssCategory::StyleHolder,
     "<style type=\"text/css\">\r\n<!--\r\n\r\n-->\r\n</style>"},
};

} // namespace

class TestCssRule : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        // Only the index travels through the data table, so Row, with its function pointer, need
        // not be registered as a metatype.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kRows)); ++i)
            QTest::newRow(kRows[i].name) << i;
    }

    void rules()
    {
        QFETCH(int, row);
        V values;
        kRows[row].set(values);
        QCOMPARE(DajTagCss(values, kRows[row].category), kRows[row].expected);
    }

    void wholeFormRule()
    {
        V v;
        // The ID name is ignored while the tag box holds body; once the tag is cleared below, the
        // same values give the #ignored selector.
        v.selectorKind = 0;
        v.name = "ignored";
        v.attachment = "fixed";
        v.margins[0].checked = true;
        v.weight = "light";
        QCOMPARE(praviCssText(v),
                 QStringLiteral("body { color: #000000; background: #FFFFFF; font-weight: 300; "
                                "background-attachment:fixed; margin-left: 0px; }"));
        v.tag.clear();
        v.margins[0].checked = false;
        QCOMPARE(praviCssText(v), QStringLiteral("#ignored { color: #000000; background: #FFFFFF; font-weight: 300; "
                                                 "background-attachment:fixed}"));
    }

    // The declarations of a tag without "Include Tag Name" may be put in a style attribute: they
    // hold no double quote, whatever the boxes hold.
    void declarationsFitInAStyleAttribute_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("declarations");
        // One object serves all three rows, because a category writes only its own boxes: the font
        // names do not show up in the image text.
        V v;
        // Double quotes around a family turn into single ones, and the apostrophe in Bob's Font is
        // escaped so that it does not end the string. The unquoted Arial stays bare.
        v.fontName = "\"Times New Roman\", \"Bob's Font\", Arial";
        v.genericFamily = "serif";
        // A double quote in an address becomes \22 and a blank, which ends the hexadecimal escape
        // in CSS. Two blanks therefore follow the second \22: one for the escape and one from the
        // file name itself.
        v.image = "my \"best\" pic's.png";
        v.bulletImage = "a\"b.png";
        QTest::newRow("fonts") << cssCategory::Fonts
                               << "font-family: 'Times New Roman', 'Bob\\'s Font', Arial, serif; ";
        QTest::newRow("image") << cssCategory::ColorImages
                               << "color: #000000; background: #FFFFFF; background-image: url('my \\22 best\\22  pic\\'s.png') ; ";
        QTest::newRow("bullet") << cssCategory::Padding << "list-style-image: url('a\\22 b.png'); ";
        // Qt Test runs the data function before the rows, so the object is filled when the test
        // function reads it.
        s_values = v;
    }
    void declarationsFitInAStyleAttribute()
    {
        QFETCH(QString, category);
        QFETCH(QString, declarations);
        const QString text = DajTagCss(s_values, category);
        QCOMPARE(text, declarations);
        // An XML parser reads the text back from a real attribute; a double quote inside would end
        // the value early and make the test fail.
        QXmlStreamReader page("<p style=\"" + text + "\">x</p>");
        QVERIFY(page.readNextStartElement());
        QCOMPARE(page.attributes().value("style").toString(), text);
    }

    void fontChooser()
    {
        QCOMPARE(fontChooserText({"Arial", "Times New Roman"}), QStringLiteral("Arial, \"Times New Roman\""));
        QCOMPARE(fontChooserText({"Courier New"}), QStringLiteral("\"Courier New\""));
        QCOMPARE(fontChooserText({"Verdana"}), QStringLiteral("Verdana"));
        // The lower-case spelling is quoted though it has no blank, so the bare form depends on
        // the exact spelling and not just on blanks.
        QCOMPARE(fontChooserText({"arial"}), QStringLiteral("\"arial\""));
        QCOMPARE(fontChooserText({}), QString());
    }

    void familyOfUnclosedQuote()
    {
        V v;
        v.fontName = "\"Open Sans";
        QCOMPARE(DajTagCss(v, cssCategory::Fonts), QStringLiteral("font-family: 'Open Sans'; "));
    }

    void lists()
    {
        QCOMPARE(cssLists::tags.size(), 61);
        QCOMPARE(cssLists::filters.size(), 15);
        QVERIFY(cssLists::borderStyles.contains(QStringLiteral("groove")));
        QCOMPARE(cssLists::units.join(QLatin1Char(' ')), QStringLiteral("px pc pt cm mm in em ex %"));
    }

private:
    // Static because the data function fills it and the test function reads it; inline lets it be
    // defined inside the class.
    static inline V s_values;
};

QTEST_GUILESS_MAIN(TestCssRule)
#include "tst_cssrule.moc"
