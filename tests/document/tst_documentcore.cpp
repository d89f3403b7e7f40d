/*
 * Checks the document helpers that work on plain text, numbers and paths, with no window or
 * editor: planned insertions and wraps, padding and colours, sizes, the recent list, line sorting
 * and editing, file filters and markup addresses. Many tests are tables: a _data slot lays out the
 * rows and its partner feeds each row to a function and compares the result. Line sorting is also
 * held against Qt's own ordering over generated lines. No state passes between the tests, so one
 * can run alone.
 */
#include "document/insertion.h"
#include "document/insertionplan.h"
#include "document/linesort.h"
#include "document/markuppath.h"
#include "document/openfilter.h"
#include "document/recentlist.h"
#include "document/selectiontransforms.h"
#include "document/sizetext.h"

#include <QCollator>
#include <QtTest>

#include <algorithm>
#include <random>

class DocumentCoreTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: it calls the slot ending in _data first, then
    // the other one once for each row. Rename both together, or QFETCH finds no columns.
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
    void sortLines_data();
    void sortLines();
    void sortLinesOrdersAsQt_data();
    void sortLinesOrdersAsQt();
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
    // The caret is counted in the converted text: a, LF and b make 3 here, while the next row
    // keeps CR LF and so ends at 4.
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
    // QTEST fetches the named column as the expected value, so text and caret need no QFETCH; the
    // names must match those given to addColumn.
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
    // The caret is the whole length less the back-off: 8 + 4 + 9 = 21, less 9, gives 12, just
    // after the word.
    QTest::newRow("strong") << "<strong>" << "word" << "</strong>" << 9.0 << "\n" << "<strong>word</strong>" << 12;
    QTest::newRow("attribute") << " name=" << "" << "\"\"" << 1.0 << "\n" << " name=\"\"" << 7;
    // Halves go down here: 21 - 10.5 = 10.5 must give 10, and in the next row 17 - 8.5 = 8.5 must
    // give 8, both between the opening and closing tags. Rounding them up would put the caret
    // inside the closing tag.
    QTest::newRow("textarea half") << "<textarea></textarea>" << "" << "" << 10.5 << "\n" << "<textarea></textarea>" << 10;
    QTest::newRow("select half") << "<select></select>" << "" << "" << 8.5 << "\n" << "<select></select>" << 8;
    QTest::newRow("no back-off") << "<b>" << "x" << "</b>" << 0.0 << "\n" << "<b>x</b>" << 8;
    // The back-off counts CR LF as two even where the document keeps one character.
    QTest::newRow("suffix with CRLF, LF doc") << "<p>" << "x" << "</p>\r\n" << 6.0 << "\n" << "<p>x</p>\n" << 4;
    // Here and in the LF row above, 10 characters as given less 6 is 4, just after x. Counting the
    // 9 characters of the LF result instead would give 3, before it.
    QTest::newRow("suffix with CRLF, CRLF doc") << "<p>" << "x" << "</p>\r\n" << 6.0 << "\r\n" << "<p>x</p>\r\n" << 4;
    // The back-off of 7 covers the whole suffix with its CR LF, so the caret lands just after b.
    // That is 9 in the text as given but 8 in the result, because the prefix's break has shrunk to
    // one character.
    QTest::newRow("multi-line wrap") << "<ul>\r\n" << "a\nb" << "\r\n</ul>" << 7.0 << "\n" << "<ul>\na\nb\n</ul>" << 8;
    // 7 - 50 is negative, and the caret must stop at 0 instead of leaving the text.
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
    // The functions under test run while the rows are built, so this column already holds their
    // output and the test slot only compares.
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pad short") << PadToPattern("ABC", "000000") << "000ABC";
    // The pattern's length fixes the width: a longer value loses characters from its front, a
    // shorter one is filled from the pattern.
    QTest::newRow("keep last six") << PadToPattern("1234567", "000000") << "234567";
    QTest::newRow("empty") << PadToPattern("", "000000") << "000000";
    QTest::newRow("red") << ColorText(255) << "#FF0000";
    // Red sits in the lowest byte and blue in the third, the reverse of the order in the text:
    // 171, 205 and 239 are AB, CD and EF. The single-colour rows on either side would catch a
    // swap.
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
    // 128 / 1024 = 0.125 lies exactly between two results and goes to the even digit, 0.12; in the
    // next row 0.375 goes to 0.38. Rounding halves up would fail the first, cutting digits off the
    // second.
    QTest::newRow("128 tie to even") << qint64(128) << "0.12 KB" << "0,12 KB";
    QTest::newRow("384 tie to even") << qint64(384) << "0.38 KB" << "0,38 KB";
    QTest::newRow("1000") << qint64(1000) << "0.98 KB" << "0,98 KB";
    // Trailing zeros are dropped: 1.5 and not 1.50, and in the next row 2 with no decimal point at
    // all.
    QTest::newRow("1536") << qint64(1536) << "1.5 KB" << "1,5 KB";
    QTest::newRow("2048") << qint64(2048) << "2 KB" << "2 KB";
    QTest::newRow("10 MB, no grouping") << qint64(10 * 1024 * 1024) << "10240 KB" << "10240 KB";
    QTest::newRow("1 GB and a half KB") << qint64(1024) * 1024 * 1024 + 512 << "1048576.5 KB" << "1048576,5 KB";
}

void DocumentCoreTest::sizeText()
{
    QFETCH(qint64, bytes);
    QTEST(SizeText(bytes, QLocale::c()), "c");
    // The German locale changes only the decimal sign. It would group thousands by default, so the
    // 10240 and 1048576,5 rows also show that grouping is off.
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
    // The list holds at most eight paths: a new one enters at the front and the last falls off. A
    // path already listed is moved instead, so nothing is lost.
    QTest::newRow("ninth drops the eighth") << eight << "9" << false << QStringList{"9", "1", "2", "3", "4", "5", "6", "7"};
    QTest::newRow("already first") << eight << "1" << false << eight;
    // Paths are compared with case, so these two count as different files and both stay.
    QTest::newRow("case differs") << QStringList{"/a/A.htm"} << "/a/a.htm" << false << QStringList{"/a/a.htm", "/a/A.htm"};
    QTest::newRow("empty path ignored") << QStringList{"a"} << "" << false << QStringList{"a"};
    QTest::newRow("gaps dropped") << QStringList{"a", "", "b"} << "c" << false << QStringList{"c", "a", "b"};
    // With moveOnly set, a path that is not listed leaves the list as it was instead of being
    // added.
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

void DocumentCoreTest::sortLines_data()
{
    QTest::addColumn<QByteArray>("selection");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QByteArray>("eol");
    QTest::addColumn<QByteArray>("sorted");
    // With case, capitals come before small letters, so C leads; the next row sorts the same lines
    // to a, b, C. The last line had no break, and none is added after it.
    QTest::newRow("with case") << QByteArray("b\r\na\r\nC") << true << QByteArray("\r\n") << QByteArray("C\r\na\r\nb");
    QTest::newRow("without case") << QByteArray("b\r\na\r\nC") << false << QByteArray("\r\n") << QByteArray("a\r\nb\r\nC");
    QTest::newRow("LF only, euro, final break")
        << QByteArray("\xe2\x82\xac\nb\na\n") << true << QByteArray("\n") << QByteArray("a\nb\n\xe2\x82\xac\n");
    QTest::newRow("one line") << QByteArray("only") << true << QByteArray("\n") << QByteArray("only");
    // b and B are equal without case and must keep the order they came in.
    QTest::newRow("stable without case") << QByteArray("b\nB\na") << false << QByteArray("\n") << QByteArray("a\nb\nB");
    // CR LF, a lone CR and a lone LF each end a line, and the result is joined with the given eol
    // throughout. The selection ended in a break, so the result does too.
    QTest::newRow("mixed ends joined")
        << QByteArray("b\r\na\rc\n") << true << QByteArray("\r\n") << QByteArray("a\r\nb\r\nc\r\n");
    // A lone surrogate read from UTF-16 is held in its three-byte form, which no QString keeps:
    // it sorts as its code unit (after ASCII, before U+E000) and stays as it is.
    QTest::newRow("lone surrogate kept")
        << QByteArray("\xee\x80\x80\n\xed\xa0\x80\nb\n") << true << QByteArray("\n")
        << QByteArray("b\n\xed\xa0\x80\n\xee\x80\x80\n");
    // The four breaks end four lines: b, empty, a, empty. The final break does not start a fifth,
    // so just two empty lines lead the result.
    QTest::newRow("empty lines first") << QByteArray("b\n\na\n\n") << false << QByteArray("\n") << QByteArray("\n\na\nb\n");
}

void DocumentCoreTest::sortLines()
{
    QFETCH(QByteArray, selection);
    QFETCH(bool, caseSensitive);
    QFETCH(QByteArray, eol);
    // The leading :: is needed: inside the class the plain name finds this test slot, which hides
    // the function under test. The other slots named after their function do the same.
    QTEST(::sortLines(selection, caseSensitive, eol, QLocale::c()), "sorted");
}

void DocumentCoreTest::sortLinesOrdersAsQt_data()
{
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("locale");
    // One locale is enough with case, since the oracle then is QString::compare, which takes no
    // locale.
    QTest::newRow("with case") << true << "C";
    for (const char* locale : {"C", "en_US", "de_DE", "sv_SE", "tr_TR", "ja_JP"})
        QTest::newRow(qPrintable(QStringLiteral("without case, %1").arg(locale))) << false << QString(locale);
}

// Lines made of pieces whose orders part: UTF-8 bytes, code points and UTF-16 units (a pair
// against U+E000..U+FFFF), case folding and lower case (µ, ß, the Kelvin sign, dotted İ), held
// characters, combining marks, letters some collators put after z, characters a collator ignores,
// empty lines and lines that begin others. The order Qt gives the same lines as QStrings, by
// QString::compare or QCollator::compare, is the oracle.
void DocumentCoreTest::sortLinesOrdersAsQt()
{
    QFETCH(bool, caseSensitive);
    QFETCH(QString, locale);
    // For example U+1F600 is the pair D83D DE00, so by UTF-16 units it sorts before U+E000, though
    // its code point and its UTF-8 bytes are greater. A plain byte comparison would therefore fail
    // the row with case.
    const QStringList pieces = {"a", "A", "b", "B", "Z", "z", "_", "[", "`", "{", "~", "0", "9", " ", "\t", "-",
                                "\u00E9", "\u00C9", "e\u0301", "\u00DF", "SS", "ss", "\u00B5", "\u03BC", "\u039C",
                                "\u01C5", "\u01C6", "\u01C4", "K", "k", "\u212A", "\uFB00", "\uFF21", "\uFF41",
                                "\uFFFD", "\uE000", "\u0130", "\u0131", "i", "I", "\u03A9", "\u2126", "\u4E2D",
                                "\u6587", "\u00A0", "\u00E4", "\u00E5", "\u00F6", "\u00E6", "\u200B", "\u0301",
                                QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U00010400"),
                                QString::fromUcs4(U"\U00010428"), QString::fromUcs4(U"\U00100041"),
                                QString::fromUcs4(U"\U00100441")};
    // The fixed seed, with plain remainders in place of a library distribution, gives the same
    // lines on each run, so a failure can be repeated.
    std::mt19937 random(7);
    QStringList lines;
    for (int n = 0; n < 3000; ++n) {
        QString line;
        // A line gets 0 to 5 pieces, so empty lines turn up too.
        for (int count = int(random() % 6); count > 0; --count)
            line += pieces[qsizetype(random() % pieces.size())];
        lines << line;
        // About one line in four is followed by a copy with one more piece, which makes sure that
        // lines beginning others occur.
        if (random() % 4 == 0)
            lines << line + pieces[qsizetype(random() % pieces.size())];
    }
    QStringList expected = lines;
    // The braces matter: with round brackets this would declare a function taking a QLocale.
    QCollator collator{QLocale(locale)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator calls many different lines equal, and only a stable sort gives those a single
    // right order, the one they were generated in.
    std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        return caseSensitive ? QString::compare(a, b, Qt::CaseSensitive) < 0 : collator.compare(a, b) < 0;
    });
    // The added break ends the last line, so that it counts as a line even when empty. Splitting
    // the result then leaves one empty piece after the final break, which takeLast checks and
    // removes before the lists are compared.
    const QByteArray sorted = ::sortLines((lines.join('\n') + '\n').toUtf8(), caseSensitive, "\n", QLocale(locale));
    QStringList got = QString::fromUtf8(sorted).split('\n');
    QCOMPARE(got.takeLast(), QString());
    QCOMPARE(got, expected);
}

void DocumentCoreTest::listFromLines()
{
    // An empty line stays as a bare break and gets no item of its own.
    QCOMPARE(::listFromLines("one\r\n\r\ntwo", "<ul>", "</ul>"),
             QString("<ul>\r\n<li>one</li>\r\n\r\n<li>two</li>\r\n</ul>\r\n"));
    // Breaks come out as CR LF even for LF input, and the final break adds no empty item.
    QCOMPARE(::listFromLines("a\nb\n", "<ol>", "</ol>"), QString("<ol>\r\n<li>a</li>\r\n<li>b</li>\r\n</ol>\r\n"));
}

void DocumentCoreTest::insertIntoLines_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("tab");
    QTest::addColumn<QString>("result");
    // Neither the empty line nor the end after the final break receives the text.
    QTest::newRow("start, empty line kept") << "a\n\nc\n" << "// " << true << false << "// a\n\n// c\n";
    QTest::newRow("start with TAB") << "a\nb" << "x" << true << true << "\txa\n\txb";
    // The TAB goes before the text at the start of a line; at the end of a line the flag has no
    // effect.
    QTest::newRow("end ignores TAB") << "a\nb" << ";" << false << true << "a;\nb;";
    // An empty selection does get the text, unlike an empty line within a longer one.
    QTest::newRow("a row of no width, TAB") << "" << "x" << true << true << "\tx";
    QTest::newRow("a row of no width, end") << "" << ";" << false << true << ";";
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
    // An empty search text matches nothing, where QString::replace would insert at every position.
    QCOMPARE(ReplaceText("abc", "", "+"), QString("abc"));
    QCOMPARE(ReplaceText("", "a", "b"), QString());
}

void DocumentCoreTest::filterTable()
{
    int count = 0;
    const FileTypeFilter* filters = documentFileFilters(&count);
    // A failed QCOMPARE leaves the slot, so the fixed index 20 below is reached only when the
    // table has that many entries.
    QCOMPARE(count, 21);
    QCOMPARE(QString(filters[0].description), QString("HTML (*.htm;*.html;*.hta;*.htc...)"));
    QCOMPARE(QString(filters[20].description), QString("All Files (*.*)"));
    // Every pattern is a well-formed glob: "*.ext" (or "*").
    for (int i = 0; i < count; ++i) {
        for (const QString& p : QString(filters[i].patterns).split(';')) {
            // The tests on blanks and brackets catch a pattern cut out of a description, such as
            // "*.htc...)". The count of stars refuses "*.*", so a filter for all files has to use
            // "*".
            QVERIFY2(p == "*" || (p.startsWith("*.") && !p.contains(' ') && !p.contains(')') && p.count('*') == 1),
                     qPrintable(QString(filters[i].description) + ": " + p));
        }
    }
    // Description and patterns are joined by a pipe; the description shortens its list with dots,
    // the patterns do not.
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
    // The path is cleaned before it is compared: it becomes /home/u/site/img/bg.gif, one folder up
    // from the page's own.
    QTest::newRow("unclean path") << "/home/u/site/rides/../img/./bg.gif" << page << "../img/bg.gif";
    // The two paths share nothing but the root, so the absolute path is kept instead of a climb up
    // to it. The next row keeps it for a page lying in the root itself.
    QTest::newRow("other root") << "/media/usb/bg.gif" << page << "/media/usb/bg.gif";
    QTest::newRow("page at the root") << "/bg.gif" << "/index.html" << "/bg.gif";
    QTest::newRow("untitled") << "/home/u/site/img/bg.gif" << "" << "/home/u/site/img/bg.gif";
    QTest::newRow("blanks and quotes stay") << "/home/u/site/rides/My \"Big\" map.gif" << page
                                            << "My \"Big\" map.gif";
    // The percent sign is encoded as well, so a file name that really contains %20 becomes %2520
    // and decodes back to itself.
    QTest::newRow("# ? % encoded") << "/home/u/site/rides/a#1?b%20.gif" << page << "a%231%3Fb%2520.gif";
    QTest::newRow("untitled, # encoded") << "/tmp/a#1.gif" << "" << "/tmp/a%231.gif";
    // A colon in the first part would make the address read as a scheme named a; the leading ./
    // prevents that. Behind a slash, as in the next row, it does no harm.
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

// The guiless main creates only a QCoreApplication, so the tests need no display, and nothing that
// uses widgets can be tested here.
QTEST_GUILESS_MAIN(DocumentCoreTest)
#include "tst_documentcore.moc"
