/*
 * Checks the small conversions behind the element dialogs, none of which needs a window: finding
 * the tag around the caret, reading typed numbers and colours, fitting a picture into its preview,
 * filling clip boxes and working out the shape of a rule. Each test has a data function whose rows
 * hold the input and the expected result, and a body that fetches one row and makes one call.
 * Results that may be absent come back as optionals, so the bodies compare presence first and read
 * the value only when one is expected.
 */
#include "dialogs/conversions.h"
#include "dialogs/markup.h"
#include "dialogs/rulepreview.h"
#include "document/intag.h"

#include <QtTest>

#include <optional>

class ConversionsTest : public QObject {
    Q_OBJECT
private slots:
    void tagAroundCaret_data();
    void tagAroundCaret();
    void parseWholeNumber_data();
    void parseWholeNumber();
    void typedSwatchColour_data();
    void typedSwatchColour();
    void fitPreview_data();
    void fitPreview();
    void clipAutoFill_data();
    void clipAutoFill();
    void ruleShape_data();
    void ruleShape();
};

void ConversionsTest::tagAroundCaret_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");

    // Two million characters, put before the caret in one row and after it in another, to show
    // that the length of a line does not decide the work done.
    const QString far = QString(2 * 1024 * 1024, u'a');
    // A column is a gap between characters: the opening tag has seven, so column 6 lies just
    // before its closing bracket and still counts as inside.
    QTest::newRow("before >") << "<table></table>" << 6 << true << "table";
    QTest::newRow("after <") << "<table></table>" << 1 << true << "table";
    QTest::newRow("inside the name") << "<table></table>" << 3 << true << "table";
    QTest::newRow("closing tag") << "</p>" << 3 << false << "";
    QTest::newRow("between < and /") << "</p>" << 1 << false << "";
    QTest::newRow("next tag right after >") << "<br><p class=\"x\">" << 3 << true << "br";
    QTest::newRow("line end") << "<img " << 5 << true << "img";
    QTest::newRow("self-closing") << "<br/>" << 3 << true << "br";
    QTest::newRow("tab ends the name") << "<td\tid=1>" << 4 << true << "td";
    QTest::newRow("after the tag") << "<b>x" << 3 << false << "";
    QTest::newRow("no tag") << "a > b" << 5 << false << "";
    // The caret is at the end of the line. The closing-tag text before it stands within an
    // attribute value, so the search must go on back to the a tag.
    QTest::newRow("closing tag text in a value") << "<a title=\"</p\" " << 15 << true << "a";
    // Columns count whole characters, not UTF-16 units. The emoji is one column, so column 4 is
    // past the bracket; counted as two units it would put the caret inside the b tag and wrongly
    // find it.
    QTest::newRow("emoji before") << u"\U0001F600<b>x"_qs << 4 << false << "";
    QTest::newRow("emoji before, in tag") << u"\U0001F600<b>x"_qs << 3 << true << "b";
    QTest::newRow("accent before") << u"\u00e9<b>x"_qs << 4 << false << "";
    QTest::newRow("emoji in a value") << u"<img alt=\"\U0001F600\U0001F600\" "_qs << 14 << true << "img";
    QTest::newRow("column past the end") << "<hr" << 40 << true << "hr";
    // The search backwards is bounded: a tag this far behind the caret is given up, while the next
    // row's tag, 4003 characters back, is still found.
    QTest::newRow("tag 2 MB back") << "<p " + far << 3 + int(far.size()) << false << "";
    QTest::newRow("tag within 4 KB") << "<p " + far.left(4000) << 4003 << true << "p";
    QTest::newRow("2 MB after the caret") << "<div class=\"" + far << 2 << true << "div";
}

void ConversionsTest::tagAroundCaret()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(bool, found);
    QFETCH(QString, name);
    // The leading colons are needed: the test method of the same name hides the free function
    // inside this class.
    const std::optional<QString> result = ::tagAroundCaret(line, column);
    QCOMPARE(result.has_value(), found);
    if (found)
        QCOMPARE(*result, name);
}

void ConversionsTest::parseWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("blanks") << " 3 " << true << 3;
    // An exact half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    QTest::newRow("half down to even") << "2.5" << true << 2;
    QTest::newRow("half up to even") << "3.5" << true << 4;
    QTest::newRow("sign") << "-7" << true << -7;
    QTest::newRow("plus") << "+0.4" << true << 0;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("text") << "abc" << false << 0;
    QTest::newRow("trailing text") << "3x" << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << 0;
    // A number outside the range of int gives no value instead of a wrapped or clamped one.
    QTest::newRow("too large") << "99999999999" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
}

void ConversionsTest::parseWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const auto got = vm::elementdialogs::parseWholeNumber(text);
    QCOMPARE(got.has_value(), ok);
    if (ok)
        QCOMPARE(*got, value);
}

void ConversionsTest::typedSwatchColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour"); // "keep" for no change, "default" for the default colour
    QTest::newRow("full") << "#FF8000" << "#ff8000";
    // The digits are read in pairs after the first character: 12, 34 and a lone 5, which counts as
    // 05. With five characters the last pair is missing and the colour is kept.
    QTest::newRow("six characters") << "#12345" << "#123405";
    QTest::newRow("five characters") << "#1234" << "keep";
    QTest::newRow("not hex") << "#GG0000" << "keep";
    QTest::newRow("a name") << "red" << "keep";
    // The pairs -1 and +1 would pass as signed numbers, so a sign has to be refused explicitly.
    QTest::newRow("signed pair") << "#-1+1FF" << "keep";
    QTest::newRow("any first character") << "x00FF00" << "#00ff00";
    QTest::newRow("empty") << "" << "default";
}

void ConversionsTest::typedSwatchColour()
{
    QFETCH(QString, text);
    QFETCH(QString, colour);
    const auto got = vm::elementdialogs::typedSwatchColour(text);
    // Three outcomes: no optional means keep, an optional holding an invalid colour means default,
    // and otherwise the colour's own name is compared. The empty optional must be tested first,
    // before it is dereferenced.
    const QString name = !got ? "keep" : !got->isValid() ? "default" : got->name();
    QCOMPARE(name, colour);
}

void ConversionsTest::fitPreview_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRect>("shown");
    // Halved to 66 by 33, the picture leaves 33 rows free; half of that is 16.5, which rounds up
    // to 17. Unlike parseWholeNumber, halves here do not go to the even number.
    QTest::newRow("wide") << QSize(132, 66) << QSize(66, 66) << QRect(0, 17, 66, 33);
    QTest::newRow("wide, odd half") << QSize(1980, 990) << QSize(990, 990) << QRect(0, 248, 990, 495);
    QTest::newRow("tall") << QSize(100, 400) << QSize(100, 100) << QRect(38, 0, 25, 100);
    // A picture smaller than its box is not enlarged, only centred: (66 - 10) / 2 is 28 and (66 -
    // 20) / 2 is 23.
    QTest::newRow("small centred") << QSize(10, 20) << QSize(66, 66) << QRect(28, 23, 10, 20);
    // The height sets the scale, 50 / 300, so the width is 66.7, rounded to 67, and the left edge
    // 16.5, rounded to 17.
    QTest::newRow("both too big") << QSize(400, 300) << QSize(100, 50) << QRect(17, 0, 67, 50);
}

void ConversionsTest::fitPreview()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QRect, shown);
    QCOMPARE(vm::elementdialogs::fitPreview(picture, box), shown);
}

void ConversionsTest::clipAutoFill_data()
{
    QTest::addColumn<QStringList>("clip");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("all empty") << QStringList{"", "", "", ""} << 1 << QStringList{"", "", "", ""};
    // Once one box is filled, the other empty ones get auto, except the clicked one, which stays
    // empty for its own value.
    QTest::newRow("top filled, right clicked") << QStringList{"0", "", "", ""} << 1 << QStringList{"0", "", "auto", "auto"};
    QTest::newRow("filled kept") << QStringList{"0", "5", "", ""} << 3 << QStringList{"0", "5", "auto", ""};
}

void ConversionsTest::clipAutoFill()
{
    QFETCH(QStringList, clip);
    QFETCH(int, clicked);
    QFETCH(QStringList, after);
    const auto got = vm::elementdialogs::clipAutoFill({clip[0], clip[1], clip[2], clip[3]}, clicked);
    QCOMPARE(QStringList(got.begin(), got.end()), after);
}

void ConversionsTest::ruleShape_data()
{
    QTest::addColumn<bool>("noshade");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QColor>("fill");   // invalid: a shaded groove
    const QColor grey(128, 128, 128);
    // The page is 200 by 20 at (10, 10). A height of 1 leaves 19 rows, halved in whole numbers to
    // 9, so the top is 19.
    QTest::newRow("initial values") << true << "" << "100" << "%" << "1" << "center" << QRect(10, 19, 200, 1) << grey;
    QTest::newRow("half, left, shaded") << false << "" << "50" << "%" << "4" << "left" << QRect(10, 18, 100, 4) << QColor();
    // Right alignment puts the left edge at 10 + 200 - 60 = 150. A colour fills the rule even
    // though noshade is off.
    QTest::newRow("pixels, right, coloured")
        << false << "#FF0000" << "60" << "px" << "3" << "right" << QRect(150, 18, 60, 3) << QColor(255, 0, 0);
    QTest::newRow("wider than the page") << true << "" << "500" << "px" << "1" << "center" << QRect(10, 19, 200, 1) << grey;
    QTest::newRow("Default align centres") << true << "" << "50" << "%" << "1" << "Default" << QRect(60, 19, 100, 1) << grey;
    // A width that cannot be read falls back to the full page width, and an empty height to 2.
    QTest::newRow("unreadable width, empty height")
        << true << "" << "wide" << "%" << "" << "left" << QRect(10, 19, 200, 2) << grey;
    QTest::newRow("unknown unit fills") << true << "" << "10" << "em" << "1" << "left" << QRect(10, 19, 200, 1) << grey;
    // A half-typed colour counts as none, so with noshade off the rule stays a shaded groove.
    QTest::newRow("colour still typed") << false << "#12" << "100" << "%" << "1" << "center" << QRect(10, 19, 200, 1)
                                        << QColor();
    QTest::newRow("taller than the page") << true << "" << "100" << "%" << "90" << "center" << QRect(10, 10, 200, 20)
                                          << grey;
}

void ConversionsTest::ruleShape()
{
    QFETCH(bool, noshade);
    QFETCH(QString, color);
    QFETCH(QString, width);
    QFETCH(QString, unit);
    QFETCH(QString, size);
    QFETCH(QString, align);
    QFETCH(QRect, box);
    QFETCH(QColor, fill);
    const vm::elementdialogs::RuleShape shape
        = vm::elementdialogs::ruleShape({noshade, color, width, unit, size, align}, QRect(10, 10, 200, 20));
    QCOMPARE(shape.box, box);
    QCOMPARE(shape.fill, fill);
}

QTEST_GUILESS_MAIN(ConversionsTest)
#include "tst_conversions.moc"
