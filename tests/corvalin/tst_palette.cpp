/*
 * Pins the colours of the five palettes and the pictures built from them. Cells are addressed by
 * one running number, which cellText() splits into row and column, and are largely compared as
 * RRGGBB text. cells() spot-checks listed values; the tests after it go through whole palettes for
 * repeats, for values outside the expected set and for agreement between a snapped cell and
 * snapToWebSafe(). images() then ties the pictures to paletteCellColor() pixel by pixel, so what
 * the colour tests establish holds for the pictures as well.
 */
#include <corvalin/palette.h>
#include <corvalin/webcolor.h>

#include <QSet>
#include <QtTest>

using namespace corvalin;

namespace {
constexpr Palette kAll[] = {Palette::ColorCubes, Palette::ContinuousTones, Palette::WindowsOS, Palette::MacOS,
                            Palette::GrayScale};

// "RRGGBB" of a cell counted row by row.
QString cellText(Palette palette, int cell, bool snap)
{
    // Cell 25 is row 1, column 4 with 21 columns. GetWebRGB() puts a # in front, which mid(1)
    // drops.
    return GetWebRGB(paletteCellColor(palette, cell / PaletteColumns, cell % PaletteColumns, snap)).mid(1);
}

int cellCount(Palette palette)
{
    // Gives 12 * 21 = 252 for the cube and tone palettes and 13 * 21 = 273 for the others, which
    // leaves 17 cells after the first 256.
    return paletteRows(palette) * PaletteColumns;
}
}

class TestPalette : public QObject {
    Q_OBJECT

private slots:
    void cells_data();
    void cells();
    void colorCubesHoldEveryWebSafeColourOnce();
    void windowsGradedCellsAreDistinctAndBuiltFromTheListedValues();
    void snappedPicturesHoldOnlyWebSafeColours();
    void snappedGrayScaleHasTheSixWebGreys();
    void images_data();
    void images();
};

void TestPalette::cells_data()
{
    QTest::addColumn<Palette>("palette");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("rrggbb");
    // Column 1 of the cube and tone palettes holds these, one per row: row 6 is cell 6 * 21 + 1 =
    // 127, FF0000.
    const QStringList basics = {"000000", "333333", "666666", "999999", "CCCCCC", "FFFFFF",
                                "FF0000", "00FF00", "0000FF", "FFFF00", "00FFFF", "FF00FF"};
    for (int row = 0; row < basics.size(); ++row) {
        QTest::addRow("cubes basics row %d", row) << Palette::ColorCubes << false << row * 21 + 1 << basics[row];
        QTest::addRow("tones basics row %d", row) << Palette::ContinuousTones << false << row * 21 + 1 << basics[row];
    }
    // In this row both neighbours of the basics column are black.
    QTest::newRow("cubes column 0") << Palette::ColorCubes << false << 21 * 6 << "000000";
    QTest::newRow("cubes column 2") << Palette::ColorCubes << false << 21 * 6 + 2 << "000000";
    QTest::newRow("cubes r1 c4") << Palette::ColorCubes << false << 21 + 4 << "003333";
    QTest::newRow("cubes r7 c20") << Palette::ColorCubes << false << 7 * 21 + 20 << "FFFF33";
    QTest::newRow("cubes snapped") << Palette::ColorCubes << true << 7 * 21 + 20 << "FFFF33";
    QTest::newRow("tones r0 c3") << Palette::ContinuousTones << false << 3 << "CCFFFF";
    QTest::newRow("tones r5 c9") << Palette::ContinuousTones << false << 5 * 21 + 9 << "660000";
    QTest::newRow("tones r8 c5") << Palette::ContinuousTones << false << 8 * 21 + 5 << "FF6699";
    QTest::newRow("tones r11 c14") << Palette::ContinuousTones << false << 11 * 21 + 14 << "99FFFF";
    QTest::newRow("tones r6 c20") << Palette::ContinuousTones << false << 6 * 21 + 20 << "330000";
    // Cell n is grey level 255 - n up to cell 255; cell 272, the last of the 13 rows, is past the
    // ramp and black.
    QTest::newRow("gray first") << Palette::GrayScale << false << 0 << "FFFFFF";
    QTest::newRow("gray 1") << Palette::GrayScale << false << 1 << "FEFEFE";
    QTest::newRow("gray 254") << Palette::GrayScale << false << 254 << "010101";
    QTest::newRow("gray 255") << Palette::GrayScale << false << 255 << "000000";
    QTest::newRow("gray last") << Palette::GrayScale << false << 272 << "000000";
    QTest::newRow("gray 1 snapped") << Palette::GrayScale << true << 1 << "FFFFFF";
    // Web-safe levels are 51 apart. Cell 100 is level 155, which is nearest to 153, or 99 in hex.
    QTest::newRow("gray 100 snapped") << Palette::GrayScale << true << 100 << "999999";
    // Halfway between 0 and 51 is 25.5: cell 229 is level 26 and goes up to 51, cell 230 is level
    // 25 and goes down to 0.
    QTest::newRow("gray 229 snapped") << Palette::GrayScale << true << 229 << "333333";
    QTest::newRow("gray 230 snapped") << Palette::GrayScale << true << 230 << "000000";
    // Multiples of 11 hex, without those that are also multiples of 33 hex and so web-safe greys.
    const QStringList macGreys = {"111111", "222222", "444444", "555555", "777777",
                                  "888888", "AAAAAA", "BBBBBB", "DDDDDD", "EEEEEE"};
    QTest::newRow("mac 0") << Palette::MacOS << false << 0 << "000000";
    for (int i = 0; i < macGreys.size(); ++i)
        QTest::addRow("mac grey %d", i + 1) << Palette::MacOS << false << i + 1 << macGreys[i];
    // Cells 11, 21 and 31 start ramps in blue, green and red that run over the same ten levels as
    // the greys, 11 to EE hex.
    QTest::newRow("mac 11") << Palette::MacOS << false << 11 << "000011";
    QTest::newRow("mac 20") << Palette::MacOS << false << 20 << "0000EE";
    QTest::newRow("mac 21") << Palette::MacOS << false << 21 << "001100";
    QTest::newRow("mac 31") << Palette::MacOS << false << 31 << "110000";
    QTest::newRow("mac 40") << Palette::MacOS << false << 40 << "EE0000";
    // From here the rows fit a six-level cube with blue running fastest, counted from cell 40:
    // cell 46 is step 6, so green moves to 33, and cell 255 is step 215, white. Black, which would
    // be step 0, sits at cell 0.
    QTest::newRow("mac 41") << Palette::MacOS << false << 41 << "000033";
    QTest::newRow("mac 46") << Palette::MacOS << false << 46 << "003300";
    QTest::newRow("mac 255") << Palette::MacOS << false << 255 << "FFFFFF";
    QTest::newRow("mac 256") << Palette::MacOS << false << 256 << "000000";
    QTest::newRow("mac 3 snapped") << Palette::MacOS << true << 3 << "333333";
    // The first ten and the last ten of the 256 cells are fixed colours; the graded ones between
    // them have a test of their own.
    const QStringList winFirst = {"FFFFFF", "00FFFF", "FF00FF", "0000FF", "FFFF00",
                                  "00FF00", "FF0000", "808080", "A0A0A4", "FFFBF0"};
    const QStringList winLast = {"A6CAF0", "C0DCC0", "808080", "008080", "800080",
                                 "000080", "808000", "008000", "800000", "000000"};
    for (int i = 0; i < 10; ++i) {
        QTest::addRow("windows %d", i) << Palette::WindowsOS << false << i << winFirst[i];
        QTest::addRow("windows %d", 246 + i) << Palette::WindowsOS << false << 246 + i << winLast[i];
    }
    QTest::newRow("windows 256") << Palette::WindowsOS << false << 256 << "000000";
    // Cell 8 is A0A0A4, and 160 and 164 are both nearest to 153, so the slightly blue grey becomes
    // a neutral one.
    QTest::newRow("windows 8 snapped") << Palette::WindowsOS << true << 8 << "999999";
    QTest::newRow("windows 9 snapped") << Palette::WindowsOS << true << 9 << "FFFFFF";
    // The channels snap one by one: A6 to 99, CA to CC, F0 to FF.
    QTest::newRow("windows 246 snapped") << Palette::WindowsOS << true << 246 << "99CCFF";
}

void TestPalette::cells()
{
    QFETCH(Palette, palette);
    QFETCH(bool, snap);
    QFETCH(int, cell);
    QFETCH(QString, rrggbb);
    QCOMPARE(cellText(palette, cell, snap), rrggbb);
}

void TestPalette::colorCubesHoldEveryWebSafeColourOnce()
{
    // Twelve rows of the 18 columns from 3 on are 216 cells, so 216 different texts leave no room
    // for a repeat. Columns 0 to 2 are left out because they repeat colours of the cube.
    QSet<QString> seen;
    for (int row = 0; row < 12; ++row)
        for (int col = 3; col < PaletteColumns; ++col)
            seen.insert(cellText(Palette::ColorCubes, row * PaletteColumns + col, false));
    QCOMPARE(seen.size(), 216);
    // A colour is web-safe when snapping leaves its number as it is. The # that cellText() removed
    // goes back on for GetLongRGB().
    for (const QString& c : seen)
        QVERIFY2(snapToWebSafe(GetLongRGB(u'#' + c)) == GetLongRGB(u'#' + c), qPrintable(c));
}

void TestPalette::windowsGradedCellsAreDistinctAndBuiltFromTheListedValues()
{
    static const QSet<QString> components = {"00", "1F", "2A", "3F", "55", "5F", "7F", "9F", "AA",
                                             "BF", "D4", "DF", "FF", "33", "66", "99", "CC"};
    // Ends up with 19 texts for 20 cells, since 808080 is at both 7 and 248.
    QSet<QString> fixed;
    for (int cell : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255})
        fixed.insert(cellText(Palette::WindowsOS, cell, false));
    QSet<QString> graded;
    for (int cell = 10; cell <= 245; ++cell) {
        const QString c = cellText(Palette::WindowsOS, cell, false);
        // Takes the text apart into its two-digit red, green and blue.
        for (int i = 0; i < 6; i += 2)
            QVERIFY2(components.contains(c.mid(i, 2)), qPrintable(c));
        QVERIFY2(!fixed.contains(c), qPrintable(c));
        graded.insert(c);
    }
    // Cells 10 to 245 are 236 cells, so this count shows that no graded colour comes twice.
    QCOMPARE(graded.size(), 236);
}

void TestPalette::snappedPicturesHoldOnlyWebSafeColours()
{
    for (Palette palette : kAll) {
        for (int cell = 0; cell < cellCount(palette); ++cell) {
            const int row = cell / PaletteColumns;
            const int col = cell % PaletteColumns;
            // The snapped cell must follow from the plain one alone, and this includes the cells
            // after the 256th.
            QCOMPARE(paletteCellColor(palette, row, col, true), snapToWebSafe(paletteCellColor(palette, row, col, false)));
        }
    }
    // The cube and tone palettes are web-safe already.
    QCOMPARE(paletteImage(Palette::ColorCubes, true), paletteImage(Palette::ColorCubes, false));
    QCOMPARE(paletteImage(Palette::ContinuousTones, true), paletteImage(Palette::ContinuousTones, false));
}

void TestPalette::snappedGrayScaleHasTheSixWebGreys()
{
    QSet<QString> seen;
    for (int cell = 0; cell < cellCount(Palette::GrayScale); ++cell)
        seen.insert(cellText(Palette::GrayScale, cell, true));
    // Set equality works both ways: a seventh grey fails, and so does a missing one.
    QCOMPARE(seen, (QSet<QString>{"000000", "333333", "666666", "999999", "CCCCCC", "FFFFFF"}));
}

void TestPalette::images_data()
{
    QTest::addColumn<Palette>("palette");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QSize>("size");
    // A cell is 10 pixels wide and one closing line follows the last: 21 * 10 + 1 = 211 across,
    // and 12 * 10 + 1 = 121 or 13 * 10 + 1 = 131 down.
    for (bool snap : {false, true}) {
        const char* s = snap ? "snap" : "plain";
        QTest::addRow("cubes %s", s) << Palette::ColorCubes << snap << QSize(211, 121);
        QTest::addRow("tones %s", s) << Palette::ContinuousTones << snap << QSize(211, 121);
        QTest::addRow("windows %s", s) << Palette::WindowsOS << snap << QSize(211, 131);
        QTest::addRow("mac %s", s) << Palette::MacOS << snap << QSize(211, 131);
        QTest::addRow("gray %s", s) << Palette::GrayScale << snap << QSize(211, 131);
    }
}

void TestPalette::images()
{
    QFETCH(Palette, palette);
    QFETCH(bool, snap);
    QFETCH(QSize, size);
    // Has to stay a reference: a copy would have its own address and fail the check on sharing
    // below.
    const QImage& image = paletteImage(palette, snap);
    QCOMPARE(image.size(), size);
    QCOMPARE(&paletteImage(palette, snap), &image); // built once, then shared
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb expected = qRgb(0, 0, 0);
            // Lines at multiples of 10 are the black grid. The closing line at x = 210 is one of
            // them, so x / 10 stays within columns 0 to 20 here.
            if (x % 10 != 0 && y % 10 != 0) {
                const qint32 c = paletteCellColor(palette, y / 10, x / 10, snap);
                // The colour number has red in its low byte while QRgb has blue there, so the
                // channels are taken apart and put together again.
                expected = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            }
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

// No GUI application is started, so the palette code has to manage with QImage, which works
// without one, unlike QPixmap.
QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"
