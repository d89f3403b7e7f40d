// Image map rules without a window: tracker geometry, figure acceptance, picture facts,
// AREA lines and the link dialog's rules.
#include "wizards/filelink.h"
#include "wizards/imagemap/areamarkup.h"
#include "wizards/imagemap/geometry.h"
#include "wizards/imagemap/linkrules.h"
#include "wizards/imagemap/picturefacts.h"
#include "proofing/tidy/tidyengine.h"

#include <QRegularExpression>
#include <QTest>

using namespace vm::imagemap;
using vm::proofing::TidyEngine;
using vm::proofing::TidyResult;
using vm::proofing::TidyRun;
using vm::proofing::TidyRunOptions;
using vm::proofing::tidyOptionsFor;

// A type needs this declaration before it can be a column in a test table, because Qt Test carries
// each cell by its meta type. The resize table has two TrackerRect columns.
Q_DECLARE_METATYPE(TrackerRect)
Q_DECLARE_METATYPE(Band)

class ImageMapCoreTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot named like a test plus _data first, then calls the test once for each
    // row it added. The tests without such a partner, such as pointInRect, run once.
    void hitTest_data();
    void hitTest();
    void pointInRect();
    void resize_data();
    void resize();
    void confinement_data();
    void confinement();
    void circleBand_data();
    void circleBand();
    void acceptance();
    void polygonClosing_data();
    void polygonClosing();
    void mapNameSuffix_data();
    void mapNameSuffix();
    void mapNameKeptByTidy_data();
    void mapNameKeptByTidy();
    void scrollFit_data();
    void scrollFit();
    void kilobytes_data();
    void kilobytes();
    void areaLine_data();
    void areaLine();
    void wholeMarkup();
    void email_data();
    void email();
    void fileLinks_data();
    void fileLinks();
};

// Left, top, width and height, so the right edge lies at 110 and the bottom edge at 60. The hit
// test, resize and confinement rows are worked out from these numbers, so changing the frame means
// recalculating them.
static const TrackerRect kFrame{10, 10, 100, 50};

// The results double as drag modes for the resize functions: handles count clockwise from 0 at the
// top-left, 8 is the inside and 9 is a miss. Handles lie outside the frame: (115, 5) is 5 right of
// and 5 above the top-right corner and gives 2, while the frame's own corner (10, 10) gives 8.
void ImageMapCoreTest::hitTest_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("result");
    QTest::newRow("inside") << 60 << 30 << 8;
    QTest::newRow("border counts as inside") << 10 << 10 << 8;
    QTest::newRow("top-right handle") << 115 << 5 << 2;
    QTest::newRow("top-middle handle") << 60 << 5 << 1;
    QTest::newRow("left-middle handle") << 5 << 35 << 7;
    QTest::newRow("left of the margin") << 2 << 30 << 9;
    // Two units right of the frame but level with neither a corner nor the middle handle, so the
    // strip around the frame counts only where a handle sits.
    QTest::newRow("beside the frame, no handle") << 112 << 30 << 9;
    // The bottom-right corner is (110, 60), so a handle still answers 7 units out on both axes.
    QTest::newRow("bottom-right handle far corner") << 117 << 67 << 4;
}

void ImageMapCoreTest::hitTest()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, result);
    QCOMPARE(HitTestTracker(kFrame, x, y), result);
}

void ImageMapCoreTest::pointInRect()
{
    const TrackerRect r{10, 10, 5, 5};
    // All edges belong to the rectangle: with left 10 and width 5, x = 15 is still inside and 16
    // is not.
    QVERIFY(PointInRect(r, 10, 10));
    QVERIFY(PointInRect(r, 15, 15));
    QVERIFY(!PointInRect(r, 16, 12));
    QVERIFY(!PointInRect(r, 9, 12));
}

void ImageMapCoreTest::resize_data()
{
    QTest::addColumn<bool>("circle");
    QTest::addColumn<TrackerRect>("frame");
    QTest::addColumn<int>("dragMode");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<TrackerRect>("expected");
    // The unit under the pointer is included in the new size: 200 - 10 + 1 = 191 wide and 120 - 10
    // + 1 = 111 high.
    QTest::newRow("bottom-right handle") << false << kFrame << 4 << 200 << 120 << TrackerRect{10, 10, 191, 111};
    // Dragging a corner beyond the opposite one doesn't flip the frame. The size stops at 1 by 1
    // and the corner stays at the pointer.
    QTest::newRow("top-left past the opposite corner") << false << kFrame << 0 << 150 << 70
                                                       << TrackerRect{150, 70, 1, 1};
    // Only a move takes off the grab offset, which keeps the grabbed point under the pointer: 100
    // - 20 = 80 and 100 - 10 = 90.
    QTest::newRow("move with grab 20/10") << false << kFrame << 8 << 100 << 100 << TrackerRect{80, 90, 100, 50};
    QTest::newRow("right-middle changes only the width") << false << kFrame << 3 << 50 << 300
                                                         << TrackerRect{10, 10, 41, 50};
    QTest::newRow("outside changes nothing") << false << kFrame << 9 << 0 << 0 << kFrame;
    // The pointer minus the grab offset is (40, 40), the old position, so this row isolates the
    // squaring: a 30 by 20 frame becomes 20 by 20.
    QTest::newRow("circle squares on its height") << true << TrackerRect{40, 40, 30, 20} << 8 << 60 << 50
                                                  << TrackerRect{40, 40, 20, 20};
    QTest::newRow("circle side handle leaves it") << true << TrackerRect{40, 40, 20, 20} << 3 << 200 << 200
                                                  << TrackerRect{40, 40, 20, 20};
    // The pointer would give 100 - 40 + 1 = 61 wide and 70 - 40 + 1 = 31 high, and the height is
    // then used for both sides.
    QTest::newRow("circle corner, height decides") << true << TrackerRect{40, 40, 20, 20} << 4 << 100 << 70
                                                   << TrackerRect{40, 40, 31, 31};
}

void ImageMapCoreTest::resize()
{
    QFETCH(bool, circle);
    QFETCH(TrackerRect, frame);
    QFETCH(int, dragMode);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(TrackerRect, expected);
    // Where inside the frame the drag began. It is the same for every row, and the expected
    // positions of the mode 8 rows depend on it.
    const int grabX = 20, grabY = 10;
    const TrackerRect got = circle ? resizeCircle(frame, dragMode, float(x), float(y), grabX, grabY)
                                   : resizeRectangle(frame, dragMode, float(x), float(y), grabX, grabY);
    QCOMPARE(got, expected);
}

// A QRect built from two points includes its second point, so 109 here means an exclusive edge at
// 110, the frame's right side. A handle may travel from the picture's border to the frame's
// opposite edge, and an axis the handle doesn't change is left free over the whole picture.
void ImageMapCoreTest::confinement_data()
{
    QTest::addColumn<int>("dragMode");
    QTest::addColumn<QRect>("expected");
    // Picture 300 x 200; right and bottom exclusive.
    QTest::newRow("top-left stops at the opposite edges") << 0 << QRect(QPoint(0, 0), QPoint(109, 59));
    // This handle changes only the top, so x may run over all 300 columns while y stops at 59, the
    // last row inside the frame.
    QTest::newRow("top-middle") << 1 << QRect(QPoint(0, 0), QPoint(299, 59));
    QTest::newRow("bottom-right") << 4 << QRect(QPoint(0, 0), QPoint(299, 199));
    QTest::newRow("left-middle") << 7 << QRect(QPoint(0, 0), QPoint(109, 199));
    QTest::newRow("move: the whole picture") << 8 << QRect(0, 0, 300, 200);
}

void ImageMapCoreTest::confinement()
{
    QFETCH(int, dragMode);
    QFETCH(QRect, expected);
    QCOMPARE(confinementRect(kFrame, dragMode, 300, 200), expected);
}

// Every band starts at (100, 100), and the longer drag sets both sides. From (130, 110) the drag
// is 30 by 10, so the end becomes (130, 130) and the radius is 30 / 2 = 15. A side with no drag of
// its own grows right or down, as the level and straight rows show.
void ImageMapCoreTest::circleBand_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPointF>("bandEnd");
    QTest::addColumn<bool>("outline");
    QTest::addColumn<double>("radius");
    QTest::addColumn<float>("aspect");
    QTest::newRow("aspect 1") << 130 << 110 << QPointF(130, 130) << true << 15.0 << 1.0f;
    QTest::newRow("level: a full circle") << 130 << 100 << QPointF(130, 130) << true << 15.0 << 1.0f;
    QTest::newRow("level to the left") << 70 << 100 << QPointF(70, 130) << true << 15.0 << 1.0f;
    QTest::newRow("straight below: a full circle") << 100 << 140 << QPointF(140, 140) << true << 20.0 << 1.0f;
    QTest::newRow("straight above") << 100 << 60 << QPointF(140, 60) << true << 20.0 << 1.0f;
    // Without a drag there is nothing to square or draw, so the radius and aspect expected here
    // are the ones the test put in beforehand.
    QTest::newRow("no drag: no outline") << 100 << 100 << QPointF(100, 100) << false << 7.0 << 0.5f;
    QTest::newRow("up and left") << 80 << 90 << QPointF(80, 80) << true << 10.0 << 1.0f;
}

void ImageMapCoreTest::circleBand()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPointF, bandEnd);
    QFETCH(bool, outline);
    QFETCH(double, radius);
    QFETCH(float, aspect);
    Band band{100, 100, float(x), float(y)};
    // The band is squared in place first, and CircleFromBand then works on the squared band, which
    // is why the drawn rows expect an aspect of 1.
    SquareCircleBand(band);
    QCOMPARE(QPointF(band.x2, band.y2), bandEnd);
    CircleOutline circle{1, 2, 7.0, 0.5f};   // what the last move left
    QCOMPARE(CircleFromBand(band, circle) != 0, outline);
    QCOMPARE(circle.radius, radius);
    QCOMPARE(circle.aspect, aspect);
    // The outline's x and y stay at the point where the drag began, whichever way it went, so a
    // drag to the left also expects (100, 100).
    if (outline)
        QCOMPARE(QPointF(circle.x, circle.y), QPointF(100, 100));
}

void ImageMapCoreTest::acceptance()
{
    // A band needs at least 3 units on both axes, in either direction: 10 to 13 passes, 10 to 12
    // fails however tall the band is, and 50 back to 10 passes.
    QVERIFY(bandAccepted({10, 10, 13, 13}));
    QVERIFY(!bandAccepted({10, 10, 12, 40}));
    QVERIFY(!bandAccepted({10, 10, 40, 8}));
    QVERIFY(bandAccepted({50, 60, 10, 20}));
    QVERIFY(!circleAccepted(2.5));
    QVERIFY(circleAccepted(3));
    QCOMPARE(round16(3.5), qint16(4));
    // Halves round to the even neighbour, so 10.5 becomes 10 here while 3.5 above becomes 4. Whole
    // numbers are written without decimals, though a fraction that reaches coordsText is kept.
    QCOMPARE(coordsText({50, 60, double(round16(10.5))}), QString("50, 60, 10"));
    QCOMPARE(orderedBand({110, 70, 10, 20}), (Band{10, 20, 110, 70}));
    QCOMPARE(coordsText({-3, 0, 2.5}), QString("-3, 0, 2.5"));
}

// The first vertex is (10, 10). A click closes the polygon while it is at most 4 away on each
// axis, so (14, 6) closes and x = 15 doesn't. With lastLine at 0 even a click exactly on the
// vertex is refused.
void ImageMapCoreTest::polygonClosing_data()
{
    QTest::addColumn<int>("lastLine");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("closes");
    QTest::newRow("near the first vertex") << 3 << 12.0f << 9.0f << true;
    QTest::newRow("4 right and 4 up") << 3 << 14.0f << 6.0f << true;
    QTest::newRow("5 right") << 3 << 15.0f << 10.0f << false;
    QTest::newRow("never after the first click") << 0 << 10.0f << 10.0f << false;
}

void ImageMapCoreTest::polygonClosing()
{
    QFETCH(int, lastLine);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, closes);
    QCOMPARE(polygonCloses(QPointF(10, 10), lastLine, x, y), closes);
}

// Four characters are cut from the end, whatever the extension's length, then everything except
// ASCII letters and digits becomes an underscore, and one more goes in front. "photo.jpeg" loses
// "jpeg" and keeps its point, and "a.b" has nothing left.
void ImageMapCoreTest::mapNameSuffix_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("four-letter extension keeps the point") << "photo.jpeg" << "_photo.";
    QTest::newRow("three-letter extension") << "map.gif" << "_map";
    QTest::newRow("shorter than four") << "a.b" << "_";
    QTest::newRow("blank and ampersand") << "sunset & sea.jpg" << "_sunset___sea";
    QTest::newRow("letters outside ASCII, quote, percent, hash")
        << QString::fromUtf8("caf\u00e9 \"50%\" #1.png") << "_caf___50____1";
}

// The name stays the same in NAME and in USEMAP's address after a clean-up, so the areas stay
// clickable.
void ImageMapCoreTest::mapNameKeptByTidy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("run");
    for (const char* file : {"sunset & sea.jpg", "caf\u00e9 ol\u00e9.png", "50% \"off\" #1.gif", "my photo.jpeg"}) {
        // The literals hold accented letters as bytes, so they must be decoded as UTF-8 explicitly
        // rather than by a default conversion.
        const QString name = QString::fromUtf8(file);
        QTest::newRow(qPrintable("HTML, " + name)) << name << int(TidyRun::Html);
        QTest::newRow(qPrintable("XHTML, " + name)) << name << int(TidyRun::Xhtml);
    }
}

void ImageMapCoreTest::mapNameKeptByTidy()
{
    QFETCH(QString, file);
    QFETCH(int, run);
    // The full qualification is needed: inside this class the plain name finds the test slot
    // mapNameSuffix, which hides the function of the same name. The same holds for areaLine.
    const MapPicture picture{vm::imagemap::mapNameSuffix(file), file, 320, 200};
    const QString area = vm::imagemap::areaLine("RECT", "10, 20, 110, 80", {"page.html", "Go", "None", "", ""});
    const QString page = "<html><head><title>t</title></head><body>" + BuildImageMapHtml(picture, {area}, {}) + "</body></html>";
    // The lookup hands back the default for every setting, so the result doesn't depend on options
    // stored on the machine.
    const TidyRunOptions options
        = tidyOptionsFor(TidyRun(run), [](const QString&, const QString& defaultValue) { return defaultValue; }, "LF");
    QVERIFY(options.error.isEmpty());
    const TidyResult cleaned = TidyEngine::run(page, options.options);
    QVERIFY2(!cleaned.output().isEmpty(), qPrintable(cleaned.report));
    // The pattern itself contains a closing parenthesis followed by a quote, which would end a
    // plain raw string, hence the re delimiter. Case is ignored so that the match doesn't depend
    // on how the clean-up writes tags and attributes.
    static const QRegularExpression mapName(R"re(<map[^>]*\sname\s*=\s*"([^"]*)")re", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression useMap(R"re(usemap\s*=\s*"#([^"]*)")re", QRegularExpression::CaseInsensitiveOption);
    const QString named = mapName.match(cleaned.output()).captured(1);
    // A pattern that finds nothing captures an empty string. Without this check, losing both names
    // would pass the next comparison as equal.
    QVERIFY2(!named.isEmpty(), qPrintable(cleaned.output()));
    QVERIFY2(useMap.match(cleaned.output()).captured(1) == named, qPrintable(cleaned.output()));
    // Agreement between the two places isn't enough, since both could have been rewritten alike.
    // The name must also be the one put in, such as Map_sunset___sea.
    QCOMPARE(named, "Map" + picture.mapNameSuffix);
}

void ImageMapCoreTest::mapNameSuffix()
{
    QFETCH(QString, title);
    QFETCH(QString, suffix);
    QCOMPARE(vm::imagemap::mapNameSuffix(title), suffix);
}

// The maximum is the part that doesn't fit. The steps match the viewport divided by that part: 500
// / 100 = 5, and 500 / 200 = 2.5 goes to the even 2. For 500 / 1000 = 0.5 the step is 1, not 0, so
// the bar can still move.
void ImageMapCoreTest::scrollFit_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("viewport");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");   // -1: steps kept
    QTest::newRow("600 in 500") << 600 << 500 << 100 << 5;
    QTest::newRow("1500 in 500") << 1500 << 500 << 1000 << 1;
    QTest::newRow("exactly as wide") << 500 << 500 << 0 << -1;
    QTest::newRow("narrower") << 300 << 500 << 0 << -1;
    QTest::newRow("ratio 2.5 to even") << 700 << 500 << 200 << 2;
}

void ImageMapCoreTest::scrollFit()
{
    QFETCH(int, picture);
    QFETCH(int, viewport);
    QFETCH(int, maximum);
    QFETCH(int, step);
    const ScrollFit fit = FitScrollBars(picture, viewport);
    QCOMPARE(fit.maximum, maximum);
    // A picture that fits yields no step at all, which lets the caller keep the old one; -1 stands
    // for that in the table.
    QCOMPARE(fit.step.value_or(-1), step);
}

// Bytes are divided by 1024 and shown with at most two decimals, without trailing zeros: 1000 /
// 1024 = 0.9766 becomes 0.98, and 2048 becomes a bare 2.
void ImageMapCoreTest::kilobytes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("12,800 bytes") << qint64(12800) << "C" << "12.5";
    QTest::newRow("whole") << qint64(2048) << "C" << "2";
    QTest::newRow("rounded up") << qint64(1000) << "C" << "0.98";
    QTest::newRow("half, stays even") << qint64(128) << "C" << "0.12";   // 0.125
    QTest::newRow("half, up to even") << qint64(384) << "C" << "0.38";   // 0.375
    QTest::newRow("decimal comma") << qint64(12800) << "de_DE" << "12,5";
}

void ImageMapCoreTest::kilobytes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(kilobytesText(bytes, QLocale(locale)), text);
}

void ImageMapCoreTest::areaLine_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("line");
    QTest::newRow("link only") << "RECT" << "page.html" << "" << "None" << "" << ""
                               << R"(<AREA SHAPE="RECT" COORDS="10, 20, 110, 80" HREF="page.html">)";
    // An ampersand is escaped even when it already looks like part of a reference, because the
    // file name really contains those characters. The browser then decodes the link back to
    // a&amp;b.png.
    QTest::newRow("file name holding a reference")
        << "RECT" << "a&amp;b.png" << "" << "None" << "" << ""
        << R"(<AREA SHAPE="RECT" COORDS="10, 20, 110, 80" HREF="a&amp;amp;b.png">)";
    // Each mouse handler brings its own space before and after, which gives two spaces between the
    // handlers and one before the closing bracket.
    QTest::newRow("every field")
        << "RECT" << "page.html" << "Home" << "_blank" << "Go" << "Back"
        << R"(<AREA SHAPE="RECT" COORDS="10, 20, 110, 80" HREF="page.html" ALT="Home" target="_blank" OnMouseOver="window.status='Go'; return true"  OnMouseOut="window.status='Back'; return true" >)";
    // HREF is written even when empty, whereas an empty ALT is left out. Only the exact word
    // "None" drops the target; "none" is taken as a frame name.
    QTest::newRow("empty link, target case-sensitive")
        << "CIRCLE" << "" << "" << "none" << "" << "Out"
        << R"(<AREA SHAPE="CIRCLE" COORDS="10, 20, 110, 80" HREF="" target="none" OnMouseOut="window.status='Out'; return true" >)";
    // The status text sits inside a script string, so its apostrophe and backslash get a backslash
    // in front. In ALT the apostrophe can stay, because that value is enclosed in double quotes.
    QTest::newRow("quotes and ampersands as references, the status a script string")
        << "RECT" << R"(a.php?x="1"&y=2)" << R"(say "hi" & 'bye')" << "None" << R"(it's C:\dir)" << ""
        << R"(<AREA SHAPE="RECT" COORDS="10, 20, 110, 80" HREF="a.php?x=&quot;1&quot;&amp;y=2" ALT="say &quot;hi&quot; &amp; 'bye'" OnMouseOver="window.status='it\'s C:\\dir'; return true" >)";
}

void ImageMapCoreTest::areaLine()
{
    QFETCH(QString, kind);
    QFETCH(QString, link);
    QFETCH(QString, alt);
    QFETCH(QString, target);
    QFETCH(QString, over);
    QFETCH(QString, out);
    QFETCH(QString, line);
    QCOMPARE(vm::imagemap::areaLine(kind, "10, 20, 110, 80", {link, alt, target, over, out}), line);
}

void ImageMapCoreTest::wholeMarkup()
{
    // The %1 in both names must come out unchanged. Filling a template with chained QString::arg
    // calls would mistake it for a placeholder.
    const MapPicture picture{"_map%1", "map%1.gif", 320, 200};
    QCOMPARE(BuildImageMapHtml(picture, {}, {}),
             QString("<!-- Generated by Velmorane Image Mapper -->\r\n<p><MAP NAME=\"Map_map%1\">\r\n"
                     "</MAP><IMG BORDER=\"0\" SRC=\"map%1.gif\" USEMAP=\"#Map_map%1\" width=\"320\" height=\"200\"></p>"));
    // Skipping two line breaks leaves the areas. Lines within a list are joined by a line break,
    // but none is added between the two lists or before the closing tag, so "b" and "c" meet.
    QCOMPARE(BuildImageMapHtml(picture, {"a", "b"}, {"c", "d"}).section("\r\n", 2),
             QString("a\r\nbc\r\nd</MAP><IMG BORDER=\"0\" SRC=\"map%1.gif\" USEMAP=\"#Map_map%1\" width=\"320\" "
                     "height=\"200\"></p>"));
    // The replacement is purely textual and can hit the middle of a number: the "0, 20" found
    // inside "10, 20" turns 10 into 15.
    QCOMPARE(ReplaceAll("10, 20, 30, 40", "0, 20", "5, 5"), QString("15, 5, 30, 40"));
    // The old coordinates must equal the whole COORDS value. Here they are only its tail and also
    // occur in the link, and neither place may change.
    QCOMPARE(withCoords(R"(<AREA SHAPE="RECT" COORDS="10, 20, 30, 40" HREF="#0, 20, 30, 40">)", "0, 20, 30, 40", "1, 2, 3, 4"),
             QString(R"(<AREA SHAPE="RECT" COORDS="10, 20, 30, 40" HREF="#0, 20, 30, 40">)"));
}

// The @ is checked before the point, so "name" reports only the missing @. An empty answer means
// no problem, and a point anywhere is enough, even before the @.
void ImageMapCoreTest::email_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no @ and no point") << "name" << "Invalid input (missing operator @).";
    QTest::newRow("no @") << "name.example.com" << "Invalid input (missing operator @).";
    QTest::newRow("no point") << "name@example" << "Invalid input (missing point (.)).";
    QTest::newRow("point only before the @") << "first.last@example" << "";
}

void ImageMapCoreTest::email()
{
    QFETCH(QString, answer);
    QFETCH(QString, problem);
    QCOMPARE(emailProblem(answer), problem);
}

void ImageMapCoreTest::fileLinks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("page");   // empty: untitled
    QTest::addColumn<QString>("link");
    const QString page = "/home/u/My Pics/map.html";
    QTest::newRow("linux path with blank and #") << "/home/u/My Pics/a b#1.gif" << false << page
                                                 << "file:///home/u/My%20Pics/a%20b%231.gif";
    QTest::newRow("non-ASCII and #") << QString::fromUtf8("/srv/caf\u00e9/#1.htm") << false << page
                                     << "file:///srv/caf%C3%A9/%231.htm";
    QTest::newRow("drive letter") << R"(C:\My Pictures\a b.gif)" << false << page << "file:///C|/My%20Pictures/a%20b.gif";
    // The page has no drive, so no relative route to C: exists, and the link falls back to the
    // bare file name.
    QTest::newRow("drive letter, relative") << R"(C:\Web\My Page.htm)" << true << page << "My Page.htm";
    QTest::newRow("relative, beside the page") << "/home/u/My Pics/a b#1.gif" << true << page << "a b%231.gif";
    QTest::newRow("relative, in a subfolder") << "/home/u/My Pics/img/a.gif" << true << page << "img/a.gif";
    QTest::newRow("relative, a folder up") << "/home/u/index.html" << true << page << "../index.html";
    QTest::newRow("relative, untitled page") << "/home/u/index.html" << true << "" << "/home/u/index.html";
    QTest::newRow("no file yet") << "" << false << page << "file:///";
    QTest::newRow("no file yet, relative") << "" << true << page << "";
}

void ImageMapCoreTest::fileLinks()
{
    QFETCH(QString, path);
    QFETCH(bool, relative);
    QFETCH(QString, link);
    QFETCH(QString, page);
    QCOMPARE(vm::fileLink(path, relative, page), link);
}

// This supplies main(). The .moc file must be included after it because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(ImageMapCoreTest)
#include "tst_imagemapcore.moc"
