/*
 * Checks page measurements by value: text to twips and back, the paper size that a width and
 * height match, and the bit mask of broken page rules. Each check is a pair of slots: the one
 * ending in _data fills a table of inputs and expected results, and QtTest runs its partner once
 * per row. Unit 1 works out at 1440 twips, an inch, and unit 2 at 567, a centimetre. Nothing is
 * kept between rows.
 */
#include "utilities/pagemeasure.h"

#include <QtTest>

using namespace vm;

class PageMeasureTest : public QObject {
    Q_OBJECT
private slots:
    void textToTwips_data();
    void textToTwips();
    void twipsToText_data();
    void twipsToText();
    void detectPaperSize_data();
    void detectPaperSize();
    void rules_data();
    void rules();
};

void PageMeasureTest::textToTwips_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("twips");
    // At 567 twips to the centimetre, 1.5 gives 850.5 and 0.5 gives 283.5. Both ties go to the
    // even neighbour, 850 and 284.
    QTest::newRow("half to even down") << "C" << "1.5" << 2 << true << 850;
    QTest::newRow("half to even up") << "C" << "0.5" << 2 << true << 284;
    QTest::newRow("inches") << "C" << "8.27" << 1 << true << 11909;
    QTest::newRow("empty is zero") << "C" << "" << 1 << true << 0;
    // A negative length still converts; it is brokenPageRules that reports a negative margin.
    QTest::newRow("negative") << "C" << "-1" << 1 << true << -1440;
    QTest::newRow("german comma") << "de_DE" << "8,27" << 1 << true << 11909;
    QTest::newRow("german point refused") << "de_DE" << "8.27" << 1 << false << 0;
    QTest::newRow("comma refused in C") << "C" << "8,27" << 1 << false << 0;
    QTest::newRow("not a number") << "C" << "abc" << 1 << false << 0;
    // 1e12 parses as a number, but 1.44e15 twips do not fit an int, so the conversion must fail.
    QTest::newRow("overflow") << "C" << "1e12" << 1 << false << 0;
    QTest::newRow("infinity") << "C" << "inf" << 1 << false << 0;
}

void PageMeasureTest::textToTwips()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(bool, ok);
    QFETCH(int, twips);
    const TwipsConversion c = TextToTwips(text, unit, QLocale(locale));
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.twips, twips);
    // A failure carries a message and a success carries none.
    QCOMPARE(c.error.isEmpty(), ok);
}

void PageMeasureTest::twipsToText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("A4 width inches") << "C" << 11906 << 1 << "8.27";
    QTest::newRow("A4 width cm") << "C" << 11906 << 2 << "21.00";
    QTest::newRow("half inch") << "C" << 720 << 1 << "0.50";
    QTest::newRow("german") << "de_DE" << 11906 << 1 << "8,27";
    QTest::newRow("no grouping") << "en_US" << 1440000 << 1 << "1000.00";
}

void PageMeasureTest::twipsToText()
{
    QFETCH(QString, locale);
    QFETCH(int, twips);
    QFETCH(int, unit);
    QFETCH(QString, text);
    QCOMPARE(TwipsToText(twips, unit, QLocale(locale)), text);
}

void PageMeasureTest::detectPaperSize_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("paper");
    // Sizes as the boxes show them, read back.
    QTest::newRow("A4 in inches") << "8.27" << "11.69" << 1 << 0;
    // These become 8424 and 11909 twips, while the centimetre row below finds A5 from 8420 and
    // 11907. Hundredths of an inch are too coarse for this width, so the answer is 5, custom.
    QTest::newRow("A5 in inches is custom") << "5.85" << "8.27" << 1 << 5;
    QTest::newRow("A5 in cm") << "14.85" << "21.00" << 2 << 1;
    QTest::newRow("B5 in cm") << "17.60" << "25.00" << 2 << 2;
    QTest::newRow("Letter") << "8.50" << "11.00" << 1 << 3;
    QTest::newRow("Legal") << "8.50" << "14.00" << 1 << 4;
    // 27.78 * 1440 rounds to 40003, which a signed 16-bit value cannot hold.
    QTest::newRow("beyond 16 bits") << "27.78" << "27.78" << 1 << 5;
}

void PageMeasureTest::detectPaperSize()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, unit);
    QFETCH(int, paper);
    const QLocale c(QLocale::C);
    QCOMPARE(DetectPaperSize(TextToTwips(width, unit, c).twips, TextToTwips(height, unit, c).twips), paper);
}

void PageMeasureTest::rules_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("broken");
    QTest::newRow("A4 inch margins") << 1440 << 1440 << 1440 << 1440 << 11906 << 16837 << 0;
    QTest::newRow("width 16383 passes") << 1440 << 1440 << 1440 << 1440 << 16383 << 16837 << 0;
    QTest::newRow("width 16384 fails") << 1440 << 1440 << 1440 << 1440 << 16384 << 16837 << 16;
    QTest::newRow("height 32767 passes") << 1440 << 1440 << 1440 << 1440 << 11906 << 32767 << 0;
    QTest::newRow("height 32768 fails") << 1440 << 1440 << 1440 << 1440 << 11906 << 32768 << 32;
    // Each margin is held against its own side alone: left and right together are twice the width
    // here and still break nothing. A margin may equal its side, but one twip more breaks the
    // rule.
    QTest::newRow("margin equal to side") << 11906 << 11906 << 16837 << 16837 << 11906 << 16837 << 0;
    QTest::newRow("left zero") << 0 << 1440 << 1440 << 1440 << 11906 << 16837 << 1;
    QTest::newRow("right over width") << 1440 << 11907 << 1440 << 1440 << 11906 << 16837 << 2;
    QTest::newRow("top negative") << 1440 << 1440 << -5 << 1440 << 11906 << 16837 << 4;
    QTest::newRow("bottom over height") << 1440 << 1440 << 1440 << 16838 << 11906 << 16837 << 8;
    // Each margin of 1440 exceeds a side of 0, and both sides fail too: 1 + 2 + 4 + 8 + 16 + 32 =
    // 63.
    QTest::newRow("no paper") << 1440 << 1440 << 1440 << 1440 << 0 << 0 << 63;
}

void PageMeasureTest::rules()
{
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, broken);
    // Top comes before right here, unlike in the columns. In column order, "right over width"
    // would pass 11907 as the top margin, which a height of 16837 allows, and give 0 instead of 2.
    const PageBoxValues v{left, top, right, bottom, width, height};
    QCOMPARE(brokenPageRules(v), broken);
    QCOMPARE(PageValuesValid(v), broken == 0);
}

QTEST_APPLESS_MAIN(PageMeasureTest)
#include "tst_pagemeasure.moc"
