/*
 * Pins down the calculations behind page setup and print preview with plain numbers, so no
 * printer, window or settings store is needed. Most tests are pairs: a function ending in _data
 * fills a table, and the function of the same name runs once for each row, fetching its columns by
 * name. Stored strings become margins and paper sizes, print options become one integer, and an
 * area, a page size and a zoom level become page rectangles and scroll bars. The tests share no
 * state, so they can run in any order.
 */
#include "utilities/pagesettings.h"
#include "utilities/previewlayout.h"
#include "utilities/printcodeflags.h"

#include <QtTest>

using namespace vm;
using Values = QMap<QString, QString>;
// Lets the options travel through a test table's column. The macro must stand at global scope,
// hence the type's full name.
Q_DECLARE_METATYPE(vm::PrintCodeOptions)

class PrintingCoreTest : public QObject {
    Q_OBJECT
private slots:
    void measureUnit_data();
    void measureUnit();
    void storedValues_data();
    void storedValues();
    void flags_data();
    void flags();
    void controls_data();
    void controls();
    void singlePageFits();
    void twoPagesSideBySide();
    void zoomedPageScrolls();
    void zoomedScrollSteps_data();
    void zoomedScrollSteps();
    void fitZoom_data();
    void fitZoom();
    void clickCycle_data();
    void clickCycle();
};

void PrintingCoreTest::measureUnit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("defaultUnit");
    QTest::addColumn<int>("unit");
    // The stored digit is not the unit number: "0" gives 2 and "1" gives 1. Each default here is
    // the other unit, so a result that merely echoed the default would fail.
    QTest::newRow("0 is cm") << "0" << 1 << 2;
    QTest::newRow("1 is inches") << "1" << 2 << 1;
    QTest::newRow("missing, window default") << "" << 1 << 1;
    QTest::newRow("missing, dialog default") << "" << 2 << 2;
    QTest::newRow("not a number") << "x" << 2 << 2;
    // A valid number outside 0 and 1 counts as missing; it is neither passed through nor clamped.
    QTest::newRow("other number") << "7" << 1 << 1;
}

void PrintingCoreTest::measureUnit()
{
    QFETCH(QString, stored);
    QFETCH(int, defaultUnit);
    QFETCH(int, unit);
    QCOMPARE(parseMeasureUnit(stored, defaultUnit), unit);
}

void PrintingCoreTest::storedValues_data()
{
    QTest::addColumn<Values>("stored");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("width"); // -1: paper unchanged
    QTest::addColumn<double>("height");
    // Sizes are in twips, 1440 to the inch: an empty store gives a margin of one inch and A4
    // paper.
    QTest::newRow("empty store") << Values{} << 1 << 1440.0 << 11906.0 << 16837.0;
    // A centimetre counts as 567 twips, so 2.5 x 567 = 1417.5; the half twip is kept, not rounded.
    QTest::newRow("cm 2.5") << Values{{"meas", "0"}, {"margleva", "2.5"}} << 2 << 1417.5 << 11906.0 << 16837.0;
    QTest::newRow("inch 2.5") << Values{{"meas", "1"}, {"margleva", "2.5"}} << 1 << 3600.0 << 11906.0 << 16837.0;
    // A decimal comma reads as a point, and with no unit stored the value is in inches: 2.5 x 1440
    // = 3600.
    QTest::newRow("comma 2,5") << Values{{"margleva", "2,5"}} << 1 << 3600.0 << 11906.0 << 16837.0;
    QTest::newRow("not numbers") << Values{{"meas", "x"}, {"margleva", "x"}, {"pgsize", "abc"}} << 1 << 1440.0
                                 << 11906.0 << 16837.0;
    QTest::newRow("Legal") << Values{{"pgsize", "4"}} << 1 << 1440.0 << 12240.0 << 20160.0;
    QTest::newRow("custom") << Values{{"pgsize", "5"}, {"pgsir", "12000"}, {"pgduz", "15000"}} << 1 << 1440.0
                            << 12000.0 << 15000.0;
    // A custom size needs both sides: a height of 0 discards the valid width of 12000 too.
    QTest::newRow("custom missing height") << Values{{"pgsize", "5"}, {"pgsir", "12000"}, {"pgduz", "0"}} << 1
                                           << 1440.0 << -1.0 << -1.0;
    QTest::newRow("unknown paper") << Values{{"pgsize", "6"}} << 1 << 1440.0 << -1.0 << -1.0;
    QTest::newRow("paper 9") << Values{{"pgsize", "9"}} << 1 << 1440.0 << -1.0 << -1.0;
}

void PrintingCoreTest::storedValues()
{
    // The alias is required here: the comma in QMap<QString, QString> would split the macro's
    // arguments.
    QFETCH(Values, stored);
    QFETCH(int, unit);
    QFETCH(double, left);
    QFETCH(double, width);
    QFETCH(double, height);
    // The fallback comes from the function under test, so a row that omits a key checks the
    // built-in default for it.
    const StoredPageValues v = storedPageValues([&](const QString& name, const QString& fallback) {
        return stored.value(name, fallback);
    });
    QCOMPARE(v.unit, unit);
    QCOMPARE(v.left, left);
    // No row stores a right margin, so this is the default of one unit: 1440 twips for an inch,
    // 567 for a centimetre.
    QCOMPARE(v.right, unit == 1 ? 1440.0 : 567.0);
    // A missing size becomes -1, which no real paper can have, so "leave the paper alone" stays
    // distinct from any width.
    QCOMPARE(v.paperWidth.value_or(-1), width);
    QCOMPARE(v.paperHeight.value_or(-1), height);
}

void PrintingCoreTest::flags_data()
{
    using B = PrintCodeOptions::Border;
    QTest::addColumn<PrintCodeOptions>("options");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<int>("flags");
    // 93 is 29 + 64: the "no border" row's value plus the initial border's bit.
    QTest::newRow("initial") << PrintCodeOptions{} << false << 93;
    // A selection adds 512 and changes nothing else: 93 + 512 = 605.
    QTest::newRow("initial with selection") << PrintCodeOptions{} << true << 605;
    // The values are positional, so reordering the struct's members would change what these rows
    // test. Without a border, 29 = 16 + 8 + 4 + 1.
    QTest::newRow("no border") << PrintCodeOptions{true, true, true, false, B::None} << false << 29;
    // The border kinds replace one another: double adds 256 to 29 in place of the initial 64.
    QTest::newRow("double border") << PrintCodeOptions{true, true, true, false, B::Double} << false << 285;
    // With the first three switches off, their 28 goes but the 1 remains: 161 = 1 + 32 + 128.
    QTest::newRow("thick, date only") << PrintCodeOptions{false, false, false, true, B::Thick} << false << 161;
}

void PrintingCoreTest::flags()
{
    QFETCH(PrintCodeOptions, options);
    QFETCH(bool, selection);
    QFETCH(int, flags);
    QCOMPARE(printCodeFlags(options, selection), flags);
}

void PrintingCoreTest::controls_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("enabled"); // next, previous, two pages, zoom in, zoom out
    QTest::addColumn<QString>("caption");
    // The page shown on the right in a two-page view, or 0 when none follows.
    QTest::addColumn<int>("right");
    QTest::newRow("one page") << 1 << 1 << 0 << "....I." << "Print Preview - Page 1 of 1" << 0;
    QTest::newRow("page 3 of 9") << 3 << 9 << 0 << "NPT.I." << "Print Preview - Page 3 of 9" << 4;
    // The two-page button stays enabled on the last page, although there is no right-hand page to
    // show.
    QTest::newRow("last page") << 9 << 9 << 0 << ".PT.I." << "Print Preview - Page 9 of 9" << 0;
    QTest::newRow("zoomed 100") << 2 << 9 << 2 << "NP...O" << "Print Preview - Page 2 of 9" << 3;
}

void PrintingCoreTest::controls()
{
    QFETCH(int, page);
    QFETCH(int, count);
    QFETCH(int, level);
    QFETCH(QString, enabled);
    QFETCH(QString, caption);
    QFETCH(int, right);
    const PreviewControls c = previewControls(page, count, level);
    // Builds one letter per enabled control, so a failure shows them all at once. The fourth place
    // is a fixed dot, matching the rows.
    const QString got = QString(c.next ? "N" : ".") + (c.previous ? "P" : ".") + (c.twoPages ? "T" : ".") + "."
                        + (c.zoomIn ? "I" : ".") + (c.zoomOut ? "O" : ".");
    QCOMPARE(got, enabled);
    QCOMPARE(c.caption, caption);
    QCOMPARE(rightPage(page, count), right);
}

void PrintingCoreTest::singlePageFits()
{
    // A tall area: the page takes the full width less the gaps and is centred vertically.
    const PreviewLayout tall = previewLayout(QSize(300, 1000), QSizeF(794, 1123), ZoomFit, false, {10, 16});
    // Three gaps come off the width: 300 - 30 = 270. The height follows the page's shape, 270 x
    // 1123 / 794 = 382, and the top is (1000 - 382) / 2 = 309.
    QCOMPARE(tall.page1, QRect(10, 309, 270, 382));
    QVERIFY(tall.page2.isEmpty());
    // A wide area: full height less the gaps, centred horizontally.
    const PreviewLayout wide = previewLayout(QSize(1000, 430), QSizeF(794, 1123), ZoomFit, false, {10, 16});
    QCOMPARE(wide.page1, QRect(358, 10, 283, 400));
    QVERIFY(!wide.horizontal.visible && !wide.vertical.visible);
    // Too small for a page: nothing to draw.
    QVERIFY(previewLayout(QSize(20, 20), QSizeF(794, 1123), ZoomFit, false, {10, 16}).page1.isEmpty());
}

void PrintingCoreTest::twoPagesSideBySide()
{
    const PreviewLayout l = previewLayout(QSize(1000, 430), QSizeF(794, 1123), ZoomFit, true, {10, 16});
    QCOMPARE(l.page1.size(), l.page2.size());
    QCOMPARE(l.page1.top(), 10);
    QVERIFY(l.page2.left() > l.page1.right());
    QVERIFY(l.page2.right() < 1000);
    // A tall area: the width decides and both sit mid-height.
    const PreviewLayout t = previewLayout(QSize(600, 2000), QSizeF(794, 1123), ZoomFit, true, {10, 16});
    // Two pages take four gaps: (600 - 40) / 2 = 280 each, with the second starting at 10 + 280 +
    // 10 = 300.
    QCOMPARE(t.page1, QRect(10, 802, 280, 396));
    QCOMPARE(t.page2, QRect(300, 802, 280, 396));
}

void PrintingCoreTest::zoomedPageScrolls()
{
    // Beyond 16 bits: a long page at 100 % still gets a true range.
    const PreviewLayout big = previewLayout(QSize(800, 600), QSizeF(700, 40000), Zoom100, false, {10, 16}, {0, 39000});
    // Both bars' 16 pixels are taken off even though the horizontal bar is disabled.
    QCOMPARE(big.viewport, QSize(784, 584));
    QVERIFY(!big.horizontal.enabled);
    QCOMPARE(big.page1.left(), 42);
    QVERIFY(big.vertical.enabled);
    QCOMPARE(big.vertical.range, 40000 + 20 - 584);
    QCOMPARE(big.page1.top(), 10 - 39000);
    // At 75 % the box is three quarters of the page.
    const PreviewLayout q = previewLayout(QSize(800, 600), QSizeF(800, 1000), Zoom75, false, {10, 16}, {0, 5000});
    QCOMPARE(q.page1.size(), QSize(600, 750));
    // The range is 750 + 20 - 584 = 186, so the requested 5000 becomes 186 and the top lies at
    // -176.
    QCOMPARE(q.page1.top(), 10 - q.vertical.range); // the value is clamped to the range
}

void PrintingCoreTest::zoomedScrollSteps_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("small");
    // Large step: range x area / (page + both gaps); small: a fifth of the range, never
    // more than the large one.
    QTest::newRow("tall page, vertical") << QSizeF(800, 1000) << true << 436 << 250 << 87;
    QTest::newRow("tall page, horizontal") << QSizeF(800, 1000) << false << 36 << 34 << 7;
    // A fifth of the range would be 7887, far beyond the large step, so 575 serves for both.
    QTest::newRow("long page, small capped") << QSizeF(700, 40000) << true << 39436 << 575 << 575;
    // With nothing to scroll, the steps stay at 1 rather than falling to 0.
    QTest::newRow("page fits") << QSizeF(500, 400) << true << 0 << 1 << 1;
}

void PrintingCoreTest::zoomedScrollSteps()
{
    QFETCH(QSizeF, page);
    QFETCH(bool, vertical);
    const PreviewLayout l = previewLayout(QSize(800, 600), page, Zoom100, false, {10, 16});
    const PreviewScroll& bar = vertical ? l.vertical : l.horizontal;
    // QTEST fetches the expected column itself, so these three need no QFETCH.
    QTEST(bar.range, "range");
    QTEST(bar.pageStep, "large");
    QTEST(bar.singleStep, "small");
}

void PrintingCoreTest::fitZoom_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<int>("zoom");
    QTest::newRow("full") << QSize(800, 1000) << 100;
    QTest::newRow("75") << QSize(600, 750) << 75;
    QTest::newRow("narrow side decides") << QSize(400, 1000) << 50;
    // The width gives 8.75 and the height 9; the smaller is taken and rounded to 9, not cut to 8.
    QTest::newRow("under ten") << QSize(70, 90) << 9;
    // A default QSize is invalid, with sides of -1, and must give 0 rather than a negative zoom.
    QTest::newRow("empty") << QSize() << 0;
}

void PrintingCoreTest::fitZoom()
{
    QFETCH(QSize, box);
    QFETCH(int, zoom);
    QCOMPARE(fitZoomFactor(box, QSizeF(800, 1000)), zoom);
}

void PrintingCoreTest::clickCycle_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("modifier");
    QTest::addColumn<int>("next");
    QTest::newRow("fit to 75") << 0 << false << 1;
    QTest::newRow("75 to 100") << 1 << false << 2;
    QTest::newRow("100 back to 75") << 2 << false << 1;
    QTest::newRow("shift steps back") << 2 << true << 1;
    // The result is not clamped: -1 is no zoom level, so a caller must check it before use.
    QTest::newRow("shift at fit leaves the range") << 0 << true << -1;
}

void PrintingCoreTest::clickCycle()
{
    QFETCH(int, level);
    QFETCH(bool, modifier);
    QFETCH(int, next);
    QCOMPARE(clickedZoomLevel(level, modifier), next);
}

QTEST_APPLESS_MAIN(PrintingCoreTest)
#include "tst_printingcore.moc"
