#include "editor/plainstyling.h"

#include <QTest>

using plainstyling::LongLine;
using plainstyling::RunBytes;
using plainstyling::SampledLine;

class PlainStylingTest : public QObject {
    Q_OBJECT
private slots:
    void styleLine_data();
    void styleLine();
    void runsKeepALongLineGrowing_data();
    void runsKeepALongLineGrowing();
};

namespace {
QByteArray repeated(const QByteArray& piece, long times) { return piece.repeated(int(times)); }

// Text whose runs of a few bytes hardly ever recur, as base64 of random bytes.
QByteArray noise(long size)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out(size, Qt::Uninitialized);
    quint32 state = 7;
    for (char& c : out) {
        state = state * 1664525u + 1013904223u;
        c = digits[state >> 26];
    }
    return out;
}
}

void PlainStylingTest::styleLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<long>>("runs"); // lengths of the runs of one style, in order
    const QByteArray longAscii(LongLine, 'x');
    const QByteArray dense = noise(LongLine);
    QTest::newRow("short line, one style") << QByteArray("a few words\n") << QList<long>{12};
    QTest::newRow("just under the bound") << QByteArray(LongLine - 1, 'x') << QList<long>{LongLine - 1};
    QTest::newRow("line under the sampled length: each character alone") << longAscii << QList<long>(LongLine, 1);
    QTest::newRow("long line that repeats itself: runs of four") << QByteArray(SampledLine, 'x')
                                                                  << QList<long>(SampledLine / 4, 4);
    QTest::newRow("long line that seldom repeats: each character alone") << noise(SampledLine)
                                                                          << QList<long>(SampledLine, 1);
    QTest::newRow("line end counts in its length") << dense.left(LongLine - 1) + "\n" << QList<long>(LongLine, 1);
    QList<long> marked(LongLine, 1);
    marked << 3 << 1;
    QTest::newRow("a mark stays with its base") << dense + "e\xCC\x81" + "z" << marked;
    QTest::newRow("non-ASCII cut at a character start") << repeated("\xC3\xA9", SampledLine / 2)
                                                        << QList<long>(SampledLine / 4, 4);
    QTest::newRow("never inside a character") << "x" + repeated("\xE2\x82\xAC", 22000)
                                              << QList<long>{4} + QList<long>(10999, 6) + QList<long>{3};
    const QByteArray word = QByteArray(RunBytes - 1, 'w') + " ";
    QTest::newRow("right-to-left text: cut where left-to-right text follows")
        << word.repeated(SampledLine / RunBytes) + "\xD7\xA9\xD7\x9C" << QList<long>(SampledLine / 4 - 1, 4) + QList<long>{8};
    QTest::newRow("right-to-left text on a line under the sampled length")
        << dense + " \xD7\xA9\xD7\x9C" << QList<long>(LongLine - 1, 1) + QList<long>{6};
    QTest::newRow("empty") << QByteArray() << QList<long>{};
}

void PlainStylingTest::styleLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QList<long>, runs);
    QByteArray styles(line.size(), '\x7f');
    plainstyling::styleLine(line.constData(), line.size(), styles.data());
    QList<long> got;
    for (qsizetype i = 0; i < styles.size(); ++i) {
        QVERIFY(styles[i] == 0 || styles[i] == 1);
        if (i > 0 && styles[i] == styles[i - 1])
            ++got.last();
        else
            got.append(1);
    }
    QCOMPARE(got, runs);
}

void PlainStylingTest::runsKeepALongLineGrowing_data()
{
    QTest::addColumn<long>("megabytes");
    QTest::addColumn<float>("width"); // of each character, in pixels
    QTest::newRow("40 MB") << 40L << 7.83f;
    QTest::newRow("40 MB, even widths") << 40L << 8.0f;
    QTest::newRow("40 MB, narrow font") << 40L << 4.5f;
    QTest::newRow("70 MB, wide font") << 70L << 12.0f;
}

// The editor lays a line out run by run, each run's width added to a single-precision sum. A
// run narrower than half that sum's last bit adds nothing: the rest of the line then sits at
// one spot, and every repaint draws all of it there.
void PlainStylingTest::runsKeepALongLineGrowing()
{
    QFETCH(long, megabytes);
    QFETCH(float, width);
    // The rows of one size share its styling, the test's whole work: it is done once for them.
    static long styledMegabytes = 0;
    static QByteArray styles;
    if (styledMegabytes != megabytes) {
        const QByteArray piece("<p class=\"row\">Row &amp; <b>bold</b> text</p> ");
        const QByteArray line = piece.repeated(int((megabytes << 20) / piece.size() + 1));
        styles = QByteArray(line.size(), '\0');
        plainstyling::styleLine(line.constData(), line.size(), styles.data());
        styledMegabytes = megabytes;
    }
    const char* style = styles.constData();
    float x = 0;
    long run = 0;
    for (qsizetype i = 1; i <= styles.size(); ++i) {
        ++run;
        if (i == styles.size() || style[i] != style[i - 1]) {
            x += float(run) * width;
            run = 0;
        }
    }
    const double wanted = double(styles.size()) * width;
    QVERIFY2(x > wanted * 0.75 && x < wanted * 1.33, qPrintable(QStringLiteral("%1 of %2").arg(x).arg(wanted)));
}

QTEST_APPLESS_MAIN(PlainStylingTest)
#include "tst_plainstyling.moc"
