#include "document/insertion.h"
#include "document/insertionplan.h"
#include "document/markuppath.h"
#include "document/openfilter.h"
#include "document/recentlist.h"
#include "document/selectiontransforms.h"
#include "document/sizetext.h"

#include <QtTest>

class DocumentCoreTest : public QObject {
    Q_OBJECT
private slots:
    void insertionPlan_data();
    void insertionPlan();
    void wrapPlan_data();
    void wrapPlan();
    void padAndColor_data();
    void padAndColor();
    void sizeText_data();
    void sizeText();
    void recentList_data();
    void recentList();
    void sortSelection_data();
    void sortSelection();
    void properCase_data();
    void properCase();
    void listFromLines();
    void insertIntoLines_data();
    void insertIntoLines();
    void replaceText();
    void filterTable();
    void markupPaths_data();
    void markupPaths();
};

void DocumentCoreTest::insertionPlan_data()
{
    QTest::addColumn<QString>("generated");
    QTest::addColumn<QString>("eol");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::newRow("one line") << "abcd" << "\n" << "abcd" << 4;
    QTest::newRow("CRLF into LF") << "a\r\nb" << "\n" << "a\nb" << 3;
    QTest::newRow("CRLF kept") << "a\r\nb" << "\r\n" << "a\r\nb" << 4;
    QTest::newRow("LF into CRLF") << "a\nb\n" << "\r\n" << "a\r\nb\r\n" << 6;
    QTest::newRow("CR document") << "a\r\nb" << "\r" << "a\rb" << 3;
    QTest::newRow("empty") << "" << "\n" << "" << 0;
}

void DocumentCoreTest::insertionPlan()
{
    QFETCH(QString, generated);
    QFETCH(QString, eol);
    const InsertionPlan plan = planInsertion(generated, eol);
    QTEST(plan.text, "text");
    QTEST(plan.caret, "caret");
}

void DocumentCoreTest::wrapPlan_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<double>("back");
    QTest::addColumn<QString>("eol");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::newRow("strong") << "<strong>" << "word" << "</strong>" << 9.0 << "\n" << "<strong>word</strong>" << 12;
    QTest::newRow("attribute") << " name=" << "" << "\"\"" << 1.0 << "\n" << " name=\"\"" << 7;
    QTest::newRow("textarea half") << "<textarea></textarea>" << "" << "" << 10.5 << "\n" << "<textarea></textarea>" << 10;
    QTest::newRow("select half") << "<select></select>" << "" << "" << 8.5 << "\n" << "<select></select>" << 8;
    QTest::newRow("no back-off") << "<b>" << "x" << "</b>" << 0.0 << "\n" << "<b>x</b>" << 8;
    // The back-off counts CR LF as two even where the document keeps one character.
    QTest::newRow("suffix with CRLF, LF doc") << "<p>" << "x" << "</p>\r\n" << 6.0 << "\n" << "<p>x</p>\n" << 4;
    QTest::newRow("suffix with CRLF, CRLF doc") << "<p>" << "x" << "</p>\r\n" << 6.0 << "\r\n" << "<p>x</p>\r\n" << 4;
    QTest::newRow("multi-line wrap") << "<ul>\r\n" << "a\nb" << "\r\n</ul>" << 7.0 << "\n" << "<ul>\na\nb\n</ul>" << 8;
    QTest::newRow("back-off past start") << "<b>" << "" << "</b>" << 50.0 << "\n" << "<b></b>" << 0;
}

void DocumentCoreTest::wrapPlan()
{
    QFETCH(QString, prefix);
    QFETCH(QString, selection);
    QFETCH(QString, suffix);
    QFETCH(double, back);
    QFETCH(QString, eol);
    const InsertionPlan plan = planWrap(prefix, selection, suffix, back, eol);
    QTEST(plan.text, "text");
    QTEST(plan.caret, "caret");
}

void DocumentCoreTest::padAndColor_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pad short") << PadToPattern("ABC", "000000") << "000ABC";
    QTest::newRow("keep last six") << PadToPattern("1234567", "000000") << "234567";
    QTest::newRow("empty") << PadToPattern("", "000000") << "000000";
    QTest::newRow("red") << ColorText(255) << "#FF0000";
    QTest::newRow("rgb 171 205 239") << ColorText(171u | (205u << 8) | (239u << 16)) << "#ABCDEF";
    QTest::newRow("blue") << ColorText(0xFF0000u) << "#0000FF";
}

void DocumentCoreTest::padAndColor()
{
    QFETCH(QString, result);
    QTEST(result, "expected");
}

void DocumentCoreTest::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("german");
    QTest::newRow("0") << qint64(0) << "0 KB" << "0 KB";
    QTest::newRow("128 tie to even") << qint64(128) << "0.12 KB" << "0,12 KB";
    QTest::newRow("384 tie to even") << qint64(384) << "0.38 KB" << "0,38 KB";
    QTest::newRow("1000") << qint64(1000) << "0.98 KB" << "0,98 KB";
    QTest::newRow("1536") << qint64(1536) << "1.5 KB" << "1,5 KB";
    QTest::newRow("2048") << qint64(2048) << "2 KB" << "2 KB";
    QTest::newRow("10 MB, no grouping") << qint64(10 * 1024 * 1024) << "10240 KB" << "10240 KB";
    QTest::newRow("1 GB and a half KB") << qint64(1024) * 1024 * 1024 + 512 << "1048576.5 KB" << "1048576,5 KB";
}

void DocumentCoreTest::sizeText()
{
    QFETCH(qint64, bytes);
    QTEST(SizeText(bytes, QLocale::c()), "c");
    QTEST(SizeText(bytes, QLocale(QLocale::German, QLocale::Germany)), "german");
}

void DocumentCoreTest::recentList_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("moveOnly");
    QTest::addColumn<QStringList>("after");
    const QStringList eight{"1", "2", "3", "4", "5", "6", "7", "8"};
    QTest::newRow("position 5 moves to 1") << eight << "5" << false << QStringList{"5", "1", "2", "3", "4", "6", "7", "8"};
    QTest::newRow("ninth drops the eighth") << eight << "9" << false << QStringList{"9", "1", "2", "3", "4", "5", "6", "7"};
    QTest::newRow("already first") << eight << "1" << false << eight;
    QTest::newRow("case differs") << QStringList{"/a/A.htm"} << "/a/a.htm" << false << QStringList{"/a/a.htm", "/a/A.htm"};
    QTest::newRow("empty path ignored") << QStringList{"a"} << "" << false << QStringList{"a"};
    QTest::newRow("gaps dropped") << QStringList{"a", "", "b"} << "c" << false << QStringList{"c", "a", "b"};
    QTest::newRow("move unknown") << QStringList{"a", "b"} << "x" << true << QStringList{"a", "b"};
    QTest::newRow("move listed") << QStringList{"a", "b"} << "b" << true << QStringList{"b", "a"};
}

void DocumentCoreTest::recentList()
{
    QFETCH(QStringList, before);
    QFETCH(QString, path);
    QFETCH(bool, moveOnly);
    QTEST(moveOnly ? recentListMoveToTop(before, path) : recentListAdd(before, path), "after");
}

void DocumentCoreTest::sortSelection_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("eol");
    QTest::addColumn<QString>("sorted");
    QTest::newRow("with case") << "b\r\na\r\nC" << true << "\r\n" << "C\r\na\r\nb";
    QTest::newRow("without case") << "b\r\na\r\nC" << false << "\r\n" << "a\r\nb\r\nC";
    QTest::newRow("LF only, euro, final break") << "\xe2\x82\xac\nb\na\n" << true << "\n" << "a\nb\n\xe2\x82\xac\n";
    QTest::newRow("one line") << "only" << true << "\n" << "only";
    QTest::newRow("stable without case") << "b\nB\na" << false << "\n" << "a\nb\nB";
    QTest::newRow("mixed ends joined") << "b\r\na\rc\n" << true << "\r\n" << "a\r\nb\r\nc\r\n";
}

void DocumentCoreTest::sortSelection()
{
    QFETCH(QString, selection);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, eol);
    QTEST(::sortSelection(selection, caseSensitive, eol), "sorted");
}

void DocumentCoreTest::properCase_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("two words") << "HELLO wORLD" << "Hello World";
    QTest::newRow("comma is no separator") << "one,two" << "One,two";
    QTest::newRow("apostrophe") << "o'neil" << "O'neil";
    QTest::newRow("tag") << "<P>" << "<p>";
    QTest::newRow("tab and line") << "a\tb\nc" << "A\tB\nC";
    QTest::newRow("accented") << "\xc3\xa9t\xc3\xa9 ZOO" << "\xc3\x89t\xc3\xa9 Zoo";
}

void DocumentCoreTest::properCase()
{
    QFETCH(QString, input);
    QTEST(::properCase(input), "output");
}

void DocumentCoreTest::listFromLines()
{
    QCOMPARE(::listFromLines("one\r\n\r\ntwo", "<ul>", "</ul>"),
             QString("<ul>\r\n<li>one</li>\r\n\r\n<li>two</li>\r\n</ul>\r\n"));
    QCOMPARE(::listFromLines("a\nb\n", "<ol>", "</ol>"), QString("<ol>\r\n<li>a</li>\r\n<li>b</li>\r\n</ol>\r\n"));
}

void DocumentCoreTest::insertIntoLines_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("tab");
    QTest::addColumn<QString>("result");
    QTest::newRow("start, empty line kept") << "a\n\nc\n" << "// " << true << false << "// a\n\n// c\n";
    QTest::newRow("start with TAB") << "a\nb" << "x" << true << true << "\txa\n\txb";
    QTest::newRow("end ignores TAB") << "a\nb" << ";" << false << true << "a;\nb;";
}

void DocumentCoreTest::insertIntoLines()
{
    QFETCH(QString, selection);
    QFETCH(QString, text);
    QFETCH(bool, atStart);
    QFETCH(bool, tab);
    QTEST(::insertIntoLines(selection, text, atStart, tab, "\n"), "result");
}

void DocumentCoreTest::replaceText()
{
    QCOMPARE(ReplaceText("a-b-c", "-", "+"), QString("a+b+c"));
    QCOMPARE(ReplaceText("abc", "", "+"), QString("abc"));
    QCOMPARE(ReplaceText("", "a", "b"), QString());
}

void DocumentCoreTest::filterTable()
{
    int count = 0;
    const FileTypeFilter* filters = documentFileFilters(&count);
    QCOMPARE(count, 21);
    QCOMPARE(QString(filters[0].description), QString("HTML (*.htm;*.html;*.hta;*.htc...)"));
    QCOMPARE(QString(filters[20].description), QString("All Files (*.*)"));
    // Every pattern is a well-formed glob: "*.ext" (or "*").
    for (int i = 0; i < count; ++i) {
        for (const QString& p : QString(filters[i].patterns).split(';')) {
            QVERIFY2(p == "*" || (p.startsWith("*.") && !p.contains(' ') && !p.contains(')') && p.count('*') == 1),
                     qPrintable(QString(filters[i].description) + ": " + p));
        }
    }
    QVERIFY(documentFilterPipes().startsWith("HTML (*.htm;*.html;*.hta;*.htc...)|*.htm;*.html;"));
}


void DocumentCoreTest::markupPaths_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("page");   // empty: untitled
    QTest::addColumn<QString>("address");
    const QString page = "/home/u/site/rides/timetable.html";
    QTest::newRow("beside the page") << "/home/u/site/rides/map.gif" << page << "map.gif";
    QTest::newRow("subfolder") << "/home/u/site/rides/img/bg.gif" << page << "img/bg.gif";
    QTest::newRow("parent folder") << "/home/u/site/index.html" << page << "../index.html";
    QTest::newRow("sibling folder") << "/home/u/site/img/bg.gif" << page << "../img/bg.gif";
    QTest::newRow("unclean path") << "/home/u/site/rides/../img/./bg.gif" << page << "../img/bg.gif";
    QTest::newRow("other root") << "/media/usb/bg.gif" << page << "/media/usb/bg.gif";
    QTest::newRow("page at the root") << "/bg.gif" << "/index.html" << "/bg.gif";
    QTest::newRow("untitled") << "/home/u/site/img/bg.gif" << "" << "/home/u/site/img/bg.gif";
    QTest::newRow("blanks and quotes stay") << "/home/u/site/rides/My \"Big\" map.gif" << page
                                            << "My \"Big\" map.gif";
    QTest::newRow("# ? % encoded") << "/home/u/site/rides/a#1?b%20.gif" << page << "a%231%3Fb%2520.gif";
    QTest::newRow("untitled, # encoded") << "/tmp/a#1.gif" << "" << "/tmp/a%231.gif";
    QTest::newRow("colon in the first part") << "/home/u/site/rides/a:b.gif" << page << "./a:b.gif";
    QTest::newRow("colon further on") << "/home/u/site/rides/x/a:b.gif" << page << "x/a:b.gif";
    QTest::newRow("not absolute") << "C:\\Pics\\bg.gif" << page << "C:\\Pics\\bg.gif";
}

void DocumentCoreTest::markupPaths()
{
    QFETCH(QString, file);
    QFETCH(QString, page);
    QTEST(markupPath(file, page), "address");
}

QTEST_GUILESS_MAIN(DocumentCoreTest)
#include "tst_documentcore.moc"
