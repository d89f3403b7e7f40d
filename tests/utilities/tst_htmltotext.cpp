/*
 * Checks vm::htmlToText in two ways: against short inputs whose exact output is written out, and
 * against whole HTML pages compared with what xmllint reads from them. The short cases fix details
 * where the converter goes its own way, such as list numbering or a stray <, so a change there
 * shows up as a failed row. The page test needs xmllint to be runnable. No state is kept between
 * tests; each table only feeds the test it is named after.
 */
#include "utilities/htmltotext.h"

#include "support/childprocess.h"
#include "support/testhome.h"

#include <QRegularExpression>
#include <QTest>

class TestHtmlToText : public QObject {
    Q_OBJECT

private slots:
    void convert_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        const QString bullet = QString(QChar(0x2022));
        QTest::newRow("line breaks become blanks") << "Line one\r\nLine two\nthree\rfour" << "Line one Line two three four";
        QTest::newRow("unordered list") << "<ul><li>a</li><li>b</li></ul>"
                                        << "\r\n" + bullet + "a\r\n\r\n" + bullet + "b\r\n\r\n";
        QTest::newRow("ordered list") << "<ol><li>x<li>y</ol>" << "\r\n1. x\r\n2. y\r\n";
        // An item of the inner ul takes the next number of the outer list instead of a bullet: a
        // is 1, b is 2, and c goes on with 3.
        QTest::newRow("ul inside ol keeps counting") << "<ol><li>a<ul><li>b</ul><li>c</ol>"
                                                     << "\r\n1. a\r\n2. b\r\n\r\n3. c\r\n";
        // The other way round, the inner list numbers b as 1 and the bullets return for c once it
        // closes.
        QTest::newRow("ol inside ul, bullets after") << "<ul><li>a<ol><li>b</ol><li>c</ul>"
                                                     << "\r\n" + bullet + "a\r\n1. b\r\n\r\n" + bullet + "c\r\n";
        // The first </ol> ends numbering for the outer list too, so c comes out bare instead of as
        // 3.
        QTest::newRow("ol inside ol ends numbering") << "<ol><li>a<ol><li>b</ol><li>c</ol>" << "\r\n1. a\r\n2. b\r\nc\r\n";
        QTest::newRow("item without list") << "<li>z" << "z";
        QTest::newRow("comment ends at first >") << "<!-- note > here -->" << " here -->";
        QTest::newRow("lone <") << "a < b" << "a < b";
        // The lone < pairs with the > of <i>, so "< b <i>" goes as one tag and leaves "a "
        // followed by "c".
        QTest::newRow("lone < swallows up to next >") << "a < b <i>c</i>" << "a c";
        QTest::newRow("upper-case P") << "<P>" << "\r\n\r\n";
        QTest::newRow("br with blank") << "<br />" << "\r\n";
        QTest::newRow("br/ gives nothing") << "<br/>" << "";
        QTest::newRow("p with attributes on next line") << "<p\r\nclass=x>t" << "\r\n\r\nt";
        QTest::newRow("hr") << "x<hr>y" << "x" + QString(30, '-') + "y";
        QTest::newRow("title") << "<title>T</title>Body" << "T\r\n\r\nBody";
        // The < in x<y opens a tag that runs to the next >, which takes y and </script> with it
        // and leaves only x.
        QTest::newRow("style and script text stay") << "<style>b{}</style><script>x<y</script>"
                                                    << "b{}\r\nx";
        QTest::newRow("numeric side by side") << "&#65;&#66;" << "AB";
        QTest::newRow("numeric without ;") << "&#169 x" << "&#169 x";
        QTest::newRow("hexadecimal stays") << "&#x41;" << "&#x41;";
        QTest::newRow("above 255 stays") << "&#256;" << "&#256;";
        QTest::newRow("huge number stays") << "&#99999999999;" << "&#99999999999;";
        QTest::newRow("leading zeros") << "&#065;" << "A";
        QTest::newRow("sign stays") << "&#+65;" << "&#+65;";
        QTest::newRow("windows-1252 range") << "&#128;&#150;" << QString::fromUtf8("€–");
        QTest::newRow("latin-1 range") << "&#169;&#233;" << QString::fromUtf8("©é");
        QTest::newRow("NUL decoded, rest kept") << "a&#0;b" << QString("a") + QChar(0) + "b";
        // The bad reference runs to the first semicolon, so &#65; stays as text inside it;
        // decoding picks up again at &#66;.
        QTest::newRow("bad reference skipped, next decoded") << "&#a&#65;&#66;" << "&#a&#65;B";
        QTest::newRow("named") << "&amp;&copy;&quot;&reg;&nbsp;&lt;&gt;"
                               << QString::fromUtf8("&©\"®\u00A0<>");
        QTest::newRow("named is case-sensitive") << "&AMP;" << "&AMP;";
        QTest::newRow("escaped tag is text") << "&lt;b&gt;" << "<b>";
        QTest::newRow("no double decoding of &amp;") << "&amp;lt;" << "&lt;";
        QTest::newRow("no double decoding of &#38;") << "&#38;lt;" << "&lt;";
        // 112 is the letter p. The result reads like a reference, yet it must not be decoded a
        // second time.
        QTest::newRow("decoded char never joins a reference") << "&am&#112;;" << "&amp;";
        QTest::newRow("unclosed &") << "a & b &amp" << "a & b &amp";
    }
    void convert()
    {
        QFETCH(QString, html);
        QTEST(vm::htmlToText(html), "text");
    }

    // Real pages: no tag and no stray control character is left, and the visible words, as
    // libxml2's HTML parser reads them, come out in their order.
    void realPages_data()
    {
        QTest::addColumn<QString>("page");
        for (const char* page : {"libffi-introduction.html", "libffi-the-basics.html", "libffi-size-and-alignment.html"})
            QTest::newRow(page) << vm::test::fixture(QString("utilities/") + page);
    }
    void realPages()
    {
        QFETCH(QString, page);
        QFile f(page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = vm::htmlToText(QString::fromUtf8(f.readAll()));
        // A < counts as a leftover tag only before a letter, a slash or an exclamation mark, so a
        // decoded < before a blank passes.
        QVERIFY(!text.contains(QRegularExpression("<[a-zA-Z/!]")));
        for (QChar c : text)
            QVERIFY2(c.category() != QChar::Other_Control || c == '\t' || c == '\r' || c == '\n',
                     qPrintable(QString::number(c.unicode())));
        const vm::test::ChildRun xmllint = vm::test::runChild(
            "xmllint", {"--html", "--xpath", "//body//text()[not(ancestor::script) and not(ancestor::style)]", page});
        QVERIFY2(xmllint.ran(), qPrintable(xmllint.failure));
        const QString visible = QString::fromUtf8(xmllint.out);
        static const QRegularExpression word("[A-Za-z]{2,}");
        // The output of xmllint can hold escaped characters, and the letters of &amp; would
        // otherwise be looked for as a visible word.
        const QStringList escapes{"amp", "lt", "gt", "quot", "nbsp"};
        qsizetype at = 0;
        int words = 0;
        for (auto m = word.globalMatch(visible); m.hasNext();) {
            const QString w = m.next().captured();
            if (escapes.contains(w))
                continue;
            // Searching on from the end of the last hit is what checks the order. Extra text
            // between two words is allowed.
            const qsizetype found = text.indexOf(w, at);
            QVERIFY2(found >= 0, qPrintable(w));
            at = found + w.size();
            ++words;
        }
        // Without a minimum the loop would pass on a page from which xmllint returned no words.
        QVERIFY(words > 50);
    }

    void tagHelpers()
    {
        // The first word keeps its opening bracket, and also the closing one when no blank comes
        // before it.
        QCOMPARE(vm::TagFirstWord("<a href=x>"), QString("<a"));
        QCOMPARE(vm::TagFirstWord("<br>"), QString("<br>"));
        QCOMPARE(vm::StripAngleBrackets("<</li>>"), QString("/li"));
    }
};

QTEST_GUILESS_MAIN(TestHtmlToText)
#include "tst_htmltotext.moc"
