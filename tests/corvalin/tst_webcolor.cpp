/*
 * Checks the conversions between a colour number, which holds red in its low byte, and web text
 * such as #RRGGBB or a colour name. Data tables drive the number-to-text, text-to-number and
 * name-lookup tests, one row at a time. The name table itself is read as text and compared with
 * Qt's colour names, first from the table to Qt and then from Qt to the table. A last loop sends
 * numbers through both directions.
 */
#include <corvalin/webcolor.h>

#include <QColor>
#include <QRegularExpression>
#include <QtTest>

using namespace corvalin;

class TestWebColor : public QObject {
    Q_OBJECT

private slots:
    void webRgb_data();
    void webRgb();
    void longRgb_data();
    void longRgb();
    void lookupMatchesWholeNames_data();
    void lookupMatchesWholeNames();
    void namedTableAgreesWithQt();
    void everyQtNameResolves();
    void roundTrip();
};

void TestWebColor::webRgb_data()
{
    QTest::addColumn<qint32>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("black") << 0 << "#000000";
    QTest::newRow("red") << 255 << "#FF0000";
    // Red is the low byte: 0x123456 has red 0x56, green 0x34 and blue 0x12, so the text reads 56,
    // 34, 12.
    QTest::newRow("bytes swap") << 0x123456 << "#563412";
    QTest::newRow("white") << 0xFFFFFF << "#FFFFFF";
    // Only the low 24 bits reach the text. The -1 that GetLongRGB returns for unreadable text
    // would print as white, so it has to be tested for before formatting.
    QTest::newRow("minus one") << -1 << "#FFFFFF";
    QTest::newRow("default colour") << DefaultColor << "#000080";
}

void TestWebColor::webRgb()
{
    QFETCH(qint32, number);
    QFETCH(QString, text);
    QCOMPARE(GetWebRGB(number), text);
}

void TestWebColor::longRgb_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("number");
    QTest::newRow("hex upper") << "#FF0000" << 255;
    QTest::newRow("hex lower") << "#ff0000" << 255;
    QTest::newRow("name lower") << "red" << 255;
    QTest::newRow("name mixed") << "Red" << 255;
    QTest::newRow("gold") << "gold" << 0x00D7FF;
    QTest::newRow("fuchsia") << "fuchsia" << 0xFF00FF;
    QTest::newRow("legacy fuchia") << "FUCHIA" << 0xFF00FF;
    QTest::newRow("cornflowerblue") << "cornflowerblue" << 0xED9564;
    QTest::newRow("legacy cornflower") << "cornflower" << 0xED9564;
    QTest::newRow("darkseagreen") << "darkseagreen" << 0x8FBC8F;
    QTest::newRow("grey spelling") << "darkslategrey" << 0x4F4F2F;
    QTest::newRow("short form") << "#F00" << 255;
    // Each short digit is doubled: 1, a, B become 11, AA, BB, and with red lowest that is
    // 0xBBAA11.
    QTest::newRow("short form mixed") << "#1aB" << 0xBBAA11;
    QTest::newRow("alpha digits ignored") << "#FF000080" << 255;
    QTest::newRow("no hash") << "FF0000" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("hash only") << "#" << -1;
    QTest::newRow("bad digits") << "#GG0000" << -1;
    QTest::newRow("signed digits") << "#-1" << -1;
    QTest::newRow("leading blank") << " red" << -1;
    QTest::newRow("trailing blank") << "red " << -1;
    QTest::newRow("function") << "rgb(255,0,0)" << -1;
    // Unicode case mapping turns U+017F into S and U+212A into k, so a plain case-insensitive
    // match would find SNOW and KHAKI in these two rows.
    QTest::newRow("long s look-alike") << QString::fromUtf8("\u017Fnow") << -1;
    QTest::newRow("kelvin look-alike") << QString::fromUtf8("\u212Ahaki") << -1;
    QTest::newRow("fullwidth digits") << QString::fromUtf8("#\uFF26\uFF260000") << -1;
    QTest::newRow("one megabyte") << QString(1 << 20, u'x') << -1;
    QTest::newRow("one megabyte of hex") << u'#' + QString(1 << 20, u'F') << 0xFFFFFF;
}

void TestWebColor::longRgb()
{
    QFETCH(QString, text);
    QFETCH(qint32, number);
    QCOMPARE(GetLongRGB(text), number);
}

void TestWebColor::lookupMatchesWholeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("digits");
    QTest::newRow("blue, not aliceblue or blueviolet") << "BLUE" << "0000FF";
    QTest::newRow("green, not darkgreen") << "green" << "008000";
    QTest::newRow("grey") << "grey" << "808080";
    QTest::newRow("part of a name") << "alice" << "";
    // The table is one string of entries such as RED(#FF0000), so this text does occur in it, for
    // instance at the end of BLUEVIOLET with its bracket. It must still find nothing.
    QTest::newRow("tail of a name") << "violet(" << "";
    QTest::newRow("table syntax") << "RED(#FF0000) GREEN" << "";
    QTest::newRow("empty") << "" << "";
}

void TestWebColor::lookupMatchesWholeNames()
{
    QFETCH(QString, name);
    QFETCH(QString, digits);
    QCOMPARE(LookupNamedColor(name), digits);
}

void TestWebColor::namedTableAgreesWithQt()
{
    static const QRegularExpression entry(QStringLiteral(" ([A-Z]+)\\(#([0-9A-F]{6})\\)"));
    QStringList names;
    qsizetype covered = 0;
    for (const QRegularExpressionMatch& m : entry.globalMatch(NamedColorTable.toString())) {
        covered += m.capturedLength();
        const QString name = m.captured(1);
        names << name;
        // Qt does not know these two spellings. They are left out of the comparison but still
        // count for coverage, number and order.
        if (name == u"FUCHIA" || name == u"CORNFLOWER")
            continue;
        const QColor qt = QColor::fromString(name.toLower());
        QVERIFY2(qt.isValid(), qPrintable(name));
        QCOMPARE(u'#' + m.captured(2), qt.name(QColor::HexRgb).toUpper());
    }
    QCOMPARE(covered, NamedColorTable.size()); // nothing between the entries
    // 147 names compared with Qt plus the two skipped ones.
    QCOMPARE(names.size(), 149);
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(names, sorted);
    // Sorted order alone would let equal neighbours pass; the set finds them.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

void TestWebColor::everyQtNameResolves()
{
    for (const QString& name : QColor::colorNames()) {
        // Qt's transparent has zero alpha, which a 24-bit colour number cannot express.
        if (name == u"transparent")
            continue;
        const QColor qt = QColor::fromString(name);
        QCOMPARE(GetLongRGB(name), qt.red() | qt.green() << 8 | qt.blue() << 16);
    }
}

void TestWebColor::roundTrip()
{
    // A prime stride meets every byte value in the low position and every pair above it.
    for (qint64 n = 0; n <= 0xFFFFFF + 251; n += 251) {
        // The last step overshoots and is cut back: 251 * 66842 is 16777342, past 16777215, so
        // white is tested too.
        const qint32 c = qint32(qMin<qint64>(n, 0xFFFFFF));
        if (GetLongRGB(GetWebRGB(c)) != c)
            QFAIL(qPrintable(QStringLiteral("round trip of %1 failed").arg(c, 6, 16)));
    }
}

QTEST_GUILESS_MAIN(TestWebColor)
#include "tst_webcolor.moc"
