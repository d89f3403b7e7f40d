/*
 * Pins the starter texts for new documents. PageTemplateText takes an XHTML switch and a page kind
 * from 1 to 9, while otherSkeletonText and three Xsl functions give further texts. Lengths and
 * line counts are checked through tables, and some texts, opening lines and endings are compared
 * literally, so an edit to a skeleton usually means new numbers here as well.
 */
#include "wizards/newdocument/pageskeletons.h"
#include "xmlref/xslskeletons.h"

#include <QtTest>

namespace {

// Lines as an editor counts them: the text after the last CR LF is a line when not empty.
int lineCount(const QString& text)
{
    // A text with two breaks that ends in one has two lines. With a single break between a and b
    // the result is also two, since b is counted too. An empty text counts as one line.
    const int breaks = int(text.count(QStringLiteral("\r\n")));
    return text.endsWith(QStringLiteral("\r\n")) ? breaks : breaks + 1;
}

} // namespace

class TestPageSkeletons : public QObject
{
    Q_OBJECT

private slots:
    void pageSizes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("xhtml");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("characters");
        // The first pair of sizes is for the XHTML version, the second for plain HTML.
        struct Row { int kind, xLines, xChars, hLines, hChars; };
        const Row rows[] = {
            {1, 18, 433, 16, 202}, {2, 13, 476, 11, 269}, {3, 15, 446, 13, 239},
            {4, 12, 370, 11, 228}, {5, 15, 444, 13, 237}, {6, 15, 483, 13, 276},
            {7, 15, 483, 13, 276}, {8, 12, 370, 10, 163}, {9, 14, 489, 7, 248},
        };
        for (const Row& r : rows) {
            QTest::addRow("%d xhtml", r.kind) << r.kind << true << r.xLines << r.xChars;
            QTest::addRow("%d html", r.kind) << r.kind << false << r.hLines << r.hChars;
        }
    }

    void pageSizes()
    {
        QFETCH(int, kind);
        QFETCH(bool, xhtml);
        QFETCH(int, lines);
        QFETCH(int, characters);
        const QString text = PageTemplateText(xhtml, kind);
        QCOMPARE(lineCount(text), lines);
        // CR and LF count as two characters per line end, so a bare LF slipping into a skeleton
        // changes this number.
        QCOMPARE(text.size(), characters);
        QVERIFY(text.endsWith(kind == 9 ? QStringLiteral("</cfcomponent>\r\n") : QStringLiteral("</html>\r\n")));
        // Only one line end may close the text; a stray empty line after it fails here.
        QVERIFY(!text.endsWith(QStringLiteral("\r\n\r\n")));
    }

    void workedExamples()
    {
        // The XML declaration is printed by PHP, because written directly it begins like a PHP
        // short tag and would be read as code where short open tags are on. The quotes inside that
        // echo string are escaped for PHP, and the backslashes are escaped again for C++.
        QCOMPARE(PageTemplateText(true, 1),
                 QStringLiteral(
                     "<?php echo \"<?xml version=\\\"1.0\\\" encoding=\\\"iso-8859-1\\\"?\".\">\"; ?>\r\n"
                     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
                     "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
                     "<head>\r\n"
                     "<title>Untitled Document</title>\r\n"
                     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />\r\n"
                     "</head>\r\n"
                     "\r\n"
                     "<body>\r\n"
                     "\r\n"
                     "<?php\r\n"
                     "\r\n"
                     "echo \"Hello World!\";\r\n"
                     "\r\n"
                     "?>\r\n"
                     "\r\n"
                     "</body>\r\n"
                     "</html>\r\n"));
        // The plain HTML form has no doctype, and its meta tag ends without a slash, unlike the
        // XHTML page above.
        QCOMPARE(PageTemplateText(false, 6),
                 QStringLiteral(
                     "<%@ Page Language=\"C#\" ContentType=\"text/html\" ResponseEncoding=\"iso-8859-1\" %>\r\n"
                     "<html>\r\n"
                     "<head>\r\n"
                     "<title>Untitled Document</title>\r\n"
                     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
                     "</head>\r\n"
                     "<body>\r\n"
                     "\r\n"
                     "<form runat=\"server\">\r\n"
                     "\r\n"
                     "</form>\r\n"
                     "</body>\r\n"
                     "</html>\r\n"));
    }

    void outsideKinds()
    {
        // 0 and 10 lie just outside the valid kinds; an unknown kind gives an empty text.
        for (int kind : {0, 10, -1}) {
            QCOMPARE(PageTemplateText(true, kind), QString());
            QCOMPARE(PageTemplateText(false, kind), QString());
        }
    }

    void firstLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("xhtml");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("startsWith");
        for (int kind : {2, 3, 5, 6, 7}) {
            // Line numbers start at 0: with XHTML two lines come before the directive, while in
            // plain HTML it opens the page.
            QTest::addRow("%d xhtml directive", kind) << kind << true << 2 << QStringLiteral("<%@");
            QTest::addRow("%d html directive", kind) << kind << false << 0 << QStringLiteral("<%@");
        }
        QTest::newRow("1 html") << 1 << false << 0 << QStringLiteral("<html>");
        QTest::newRow("8 html") << 8 << false << 0 << QStringLiteral("<html>");
        QTest::newRow("4 html doctype") << 4 << false << 0 << QStringLiteral("<!DOCTYPE HTML PUBLIC");
        QTest::newRow("9 html") << 9 << false << 0 << QStringLiteral("<cfcomponent>");
        // Seven lines come before the component here. The whole text has 14, which leaves seven,
        // the size of the plain HTML version.
        QTest::newRow("9 xhtml component") << 9 << true << 7 << QStringLiteral("<cfcomponent>");
    }

    void firstLines()
    {
        QFETCH(int, kind);
        QFETCH(bool, xhtml);
        QFETCH(int, line);
        QFETCH(QString, startsWith);
        const QStringList lines = PageTemplateText(xhtml, kind).split(QStringLiteral("\r\n"));
        QVERIFY(lines.at(line).startsWith(startsWith));
        QVERIFY(!lines.at(line).startsWith(QLatin1Char(' ')));
    }

    void htmlAndColdFusionPages()
    {
        QCOMPARE(PageTemplateText(true, 4), PageTemplateText(true, 8));
        // The doctype line is 63 characters and a CR LF, which makes the 65 between 228 and 163 in
        // pageSizes.
        QCOMPARE(PageTemplateText(false, 4),
                 QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n")
                     + PageTemplateText(false, 8));
    }

    void otherTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("finalLineEnd");
        // The texts are built here and the test function sees only finished strings, so results of
        // different functions share one check. Without a final line end the last line still
        // counts: perl has two breaks and three lines.
        QTest::newRow("css") << otherSkeletonText(OtherSkeleton::Css) << 1 << 18 << false;
        QTest::newRow("javascript") << otherSkeletonText(OtherSkeleton::JavaScript) << 1 << 22 << false;
        QTest::newRow("xml") << otherSkeletonText(OtherSkeleton::Xml) << 1 << 43 << false;
        QTest::newRow("xslt") << XslStylesheetText() << 6 << 168 << true;
        QTest::newRow("ms xslt") << XslMsStylesheetText() << 7 << 215 << true;
        QTest::newRow("xsl wd") << XslWdStylesheetText() << 6 << 145 << true;
        QTest::newRow("wml") << otherSkeletonText(OtherSkeleton::Wml) << 7 << 174 << true;
        QTest::newRow("c") << otherSkeletonText(OtherSkeleton::CPlus) << 9 << 110 << false;
        QTest::newRow("perl") << otherSkeletonText(OtherSkeleton::Perl) << 3 << 45 << false;
        QTest::newRow("tex") << otherSkeletonText(OtherSkeleton::Tex) << 11 << 141 << true;
    }

    void otherTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(int, characters);
        QFETCH(bool, finalLineEnd);
        QCOMPARE(lineCount(text), lines);
        QCOMPARE(text.size(), characters);
        QCOMPARE(text.endsWith(QStringLiteral("\r\n")), finalLineEnd);
        QVERIFY(!text.endsWith(QStringLiteral("\r\n\r\n")));
    }

    void perlAndTexRunAsWritten()
    {
        // The Perl string must hold a backslash and an n, not a real line feed, hence the doubled
        // backslash.
        QVERIFY(otherSkeletonText(OtherSkeleton::Perl).endsWith(QStringLiteral("\r\nprint \"Hello, World...\\n\";")));
        // Splitting gives an empty string for the blank fourth line, which compares equal to
        // QString().
        const QStringList tex = otherSkeletonText(OtherSkeleton::Tex).split(QStringLiteral("\r\n"));
        QCOMPARE(tex.mid(0, 5), (QStringList{QStringLiteral("%"), QStringLiteral("% **** TeX template ****"),
                                             QStringLiteral("%"), QString(),
                                             QStringLiteral("\\documentclass{article}")}));
    }
};

QTEST_GUILESS_MAIN(TestPageSkeletons)
#include "tst_pageskeletons.moc"
