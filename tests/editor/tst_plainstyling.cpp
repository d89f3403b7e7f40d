#include "editor/plainstyling.h"

#include <QTest>

using plainstyling::LongLine;
using plainstyling::RunBytes;

class PlainStylingTest : public QObject {
    Q_OBJECT
private slots:
    void styleLine_data();
    void styleLine();
};

namespace {
QByteArray repeated(const QByteArray& piece, long times) { return piece.repeated(int(times)); }
}

void PlainStylingTest::styleLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<long>>("runs"); // lengths of the runs of one style, in order
    const QByteArray longAscii(LongLine, 'x');
    QTest::newRow("short line, one style") << QByteArray("a few words\n") << QList<long>{12};
    QTest::newRow("just under the bound") << QByteArray(LongLine - 1, 'x') << QList<long>{LongLine - 1};
    QTest::newRow("long line: each ASCII character alone") << longAscii << QList<long>(LongLine, 1);
    QTest::newRow("line end counts in its length") << QByteArray(LongLine - 1, 'x') + "\n"
                                                   << QList<long>(LongLine, 1);
    QList<long> marked(LongLine, 1);
    marked << 3 << 1;
    QTest::newRow("a mark stays with its base") << longAscii + "e\xCC\x81" + "z" << marked;
    QTest::newRow("non-ASCII cut at a character start") << repeated("\xC3\xA9", LongLine)
                                                        << QList<long>{2 * RunBytes, 2 * RunBytes, 2 * RunBytes, 2 * RunBytes};
    QTest::newRow("never inside a character") << "x" + repeated("\xE2\x82\xAC", 1400) << QList<long>{2050, 2049, 102};
    const QByteArray word = QByteArray(RunBytes - 1, 'w') + " ";
    QTest::newRow("right-to-left text: runs end after a blank") << word.repeated(4) + "\xD7\xA9\xD7\x9C"
                                                               << QList<long>{RunBytes, RunBytes, RunBytes, RunBytes, 4};
    QTest::newRow("empty") << QByteArray() << QList<long>{};
}

void PlainStylingTest::styleLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QList<long>, runs);
    QByteArray styles(line.size(), '\x7f');
    plainstyling::styleLine(line.constData(), line.size(), styles.data());
    QList<long> got;
    for (long i = 0; i < styles.size(); ++i) {
        QVERIFY(styles[i] == 0 || styles[i] == 1);
        if (i > 0 && styles[i] == styles[i - 1])
            ++got.last();
        else
            got.append(1);
    }
    QCOMPARE(got, runs);
}

QTEST_APPLESS_MAIN(PlainStylingTest)
#include "tst_plainstyling.moc"
