// Texts written into style sheets read back as the same text: the written string is read by
// the CSS tokenizer's own steps ("consume a string token").
#include "document/markupescape.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The string token at the start of `css`, decoded; *rest is what follows it. False when the
// token is a bad string (a line break ends it) or never closes.
bool readCssString(QString css, QString* value, QString* rest)
{
    // The tokenizer's preprocessing: CR LF, CR and form feed are line feeds.
    css.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u'\f', u'\n');
    if (css.isEmpty() || (css[0] != u'"' && css[0] != u'\''))
        return false;
    const QChar quote = css[0];
    QString out;
    for (qsizetype i = 1; i < css.size(); ++i) {
        const QChar c = css[i];
        if (c == quote) {
            *value = out;
            *rest = css.mid(i + 1);
            return true;
        }
        if (c == u'\n')
            return false;
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= css.size())
            return false;
        if (css[i] == u'\n')
            continue;   // an escaped line break is no character
        if (!isHex(css[i])) {
            out += css[i];
            continue;
        }
        const qsizetype start = i;
        while (i < css.size() && i - start < 6 && isHex(css[i]))
            ++i;
        out += QChar(css.mid(start, i - start).toUInt(nullptr, 16));
        if (!(i < css.size() && (css[i] == u' ' || css[i] == u'\t' || css[i] == u'\n')))
            --i;
    }
    return false;
}

} // namespace

class MarkupEscapeTest : public QObject {
    Q_OBJECT
private slots:
    void cssStringReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"Trebuchet MS"_s;
        QTest::newRow("quotes and backslash") << u"it's \"a\\b\""_s;
        QTest::newRow("line feed before a hex digit") << u"a\nb1"_s;
        QTest::newRow("carriage return") << u"a\rb"_s;
        QTest::newRow("CR LF") << u"a\r\nb"_s;
        QTest::newRow("form feed before a hex digit") << u"a\fc"_s;
        QTest::newRow("tab stays") << u"a\tb"_s;
    }
    void cssStringReadsBack()
    {
        QFETCH(QString, text);
        QString value;
        QString rest;
        QVERIFY2(readCssString(cssString(text) + u';', &value, &rest), qPrintable(cssString(text)));
        QCOMPARE(value, text);
        QCOMPARE(rest, u";"_s);
        // The same string stands in a double-quoted style attribute.
        QVERIFY(!cssString(text).contains(u'"'));
    }

    void cssUrlReadsBack_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("blank and parenthesis") << u"my pics/a (1).png"_s;
        QTest::newRow("carriage return in a name") << u"odd\rname.png"_s;
        QTest::newRow("form feed in a name") << u"odd\fname.png"_s;
    }
    void cssUrlReadsBack()
    {
        QFETCH(QString, address);
        const QString url = cssUrl(address);
        QVERIFY(url.startsWith(u"url(") && url.endsWith(u')'));
        QString value;
        QString rest;
        QVERIFY2(readCssString(url.mid(4), &value, &rest), qPrintable(url));
        QCOMPARE(value, address);
        QCOMPARE(rest, u")"_s);
    }
};

QTEST_GUILESS_MAIN(MarkupEscapeTest)
#include "tst_markupescape.moc"
