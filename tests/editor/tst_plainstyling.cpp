#include "editor/plainstyling.h"

#include <QTest>

using plainstyling::RunBytes;

class PlainStylingTest : public QObject {
    Q_OBJECT
private slots:
    void runLengths_data();
    void runLengths();
};

void PlainStylingTest::runLengths_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<long>("carried");
    QTest::addColumn<QList<long>>("runs");
    const QByteArray word(RunBytes - 1, 'w');
    QTest::newRow("short text, one run") << QByteArray("a few words") << 0L << QList<long>{11};
    QTest::newRow("ends after the blank past the size") << word + " " + word + " x" << 0L
                                                        << QList<long>{RunBytes, RunBytes, 1};
    QTest::newRow("line ends count as blanks") << word + "\n" + "next" << 0L << QList<long>{RunBytes, 4};
    QTest::newRow("no blank: cut at twice the size") << QByteArray(2 * RunBytes + 5, 'x') << 0L
                                                     << QList<long>{2 * RunBytes, 5};
    QTest::newRow("never inside a character") << QByteArray(2 * RunBytes - 1, 'x') + "\xC3\xA9" + "yz" << 0L
                                              << QList<long>{2 * RunBytes + 1, 2};
    QTest::newRow("carried run ends at the first blank") << QByteArray("ab cd") << RunBytes << QList<long>{3, 2};
    QTest::newRow("carried run full: ends at the start") << QByteArray("abc") << 2 * RunBytes
                                                         << QList<long>{0, 3};
    QTest::newRow("empty") << QByteArray() << 0L << QList<long>{};
}

void PlainStylingTest::runLengths()
{
    QFETCH(QByteArray, text);
    QFETCH(long, carried);
    QFETCH(QList<long>, runs);
    QCOMPARE(plainstyling::runLengths(text.constData(), text.size(), carried), runs);
}

QTEST_APPLESS_MAIN(PlainStylingTest)
#include "tst_plainstyling.moc"
