#include "document/intag.h"

#include <QtTest>

#include <optional>

class ConversionsTest : public QObject {
    Q_OBJECT
private slots:
    void tagAroundCaret_data();
    void tagAroundCaret();
};

void ConversionsTest::tagAroundCaret_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");

    const QString far = QString(2 * 1024 * 1024, u'a');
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
    QTest::newRow("closing tag text in a value") << "<a title=\"</p\" " << 15 << true << "a";
    QTest::newRow("emoji before") << u"\U0001F600<b>x"_qs << 4 << false << "";
    QTest::newRow("emoji before, in tag") << u"\U0001F600<b>x"_qs << 3 << true << "b";
    QTest::newRow("accent before") << u"\u00e9<b>x"_qs << 4 << false << "";
    QTest::newRow("emoji in a value") << u"<img alt=\"\U0001F600\U0001F600\" "_qs << 14 << true << "img";
    QTest::newRow("column past the end") << "<hr" << 40 << true << "hr";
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
    const std::optional<QString> result = ::tagAroundCaret(line, column);
    QCOMPARE(result.has_value(), found);
    if (found)
        QCOMPARE(*result, name);
}

QTEST_GUILESS_MAIN(ConversionsTest)
#include "tst_conversions.moc"
