/*
 * Checks how a path, and for .vmt templates also the text, is turned into a language name and a
 * status panel caption. The first table uses the path alone; the second adds page text for cases
 * where the ending does not decide. An empty language name means that none was recognised, and the
 * panel then reads "Syntax: None".
 */
#include "syntax/languageforfile.h"

#include <QTest>

class TestLanguageForFile : public QObject {
    Q_OBJECT
private slots:
    void mapsNames_data();
    void mapsNames();
    void templateLanguage_data();
    void templateLanguage();
};

void TestLanguageForFile::mapsNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("panel");

    QTest::newRow("suffix case ignored") << "C:/web/Index.PHP" << "php" << "Syntax: PHP";
    QTest::newRow("backslash path") << "C:\\web\\Index.PHP" << "php" << "Syntax: PHP";
    // The language name keeps its mixed case, while the panel shows it in capitals.
    QTest::newRow("javascript keeps capitals") << "script.js" << "JavaScript" << "Syntax: JAVASCRIPT";
    QTest::newRow("c# is c/c++") << "style.cs" << "c/c++" << "Syntax: C/C++";
    QTest::newRow("css") << "style.css" << "css" << "Syntax: CSS";
    QTest::newRow("two chars") << "main.c" << "c/c++" << "Syntax: C/C++";
    QTest::newRow("five chars") << "page.html" << "html" << "Syntax: HTML";
    QTest::newRow("six chars") << "page.shtml" << "html" << "Syntax: HTML";
    QTest::newRow("cfml") << "site.cfml" << "cfml" << "Syntax: CFML";
    QTest::newRow("cfc") << "comp.cfc" << "cfml" << "Syntax: CFML";
    QTest::newRow("digit suffix") << "world.3dml" << "xml" << "Syntax: XML";
    QTest::newRow("tilde suffix") << "unit1.~pa" << "pascal" << "Syntax: PASCAL";
    QTest::newRow("pascal not delphi") << "unit1.pas" << "pascal" << "Syntax: PASCAL";
    QTest::newRow("php3") << "old.php3" << "php" << "Syntax: PHP";
    QTest::newRow("latex") << "paper.tex" << "latex" << "Syntax: LATEX";
    QTest::newRow("perl module") << "Lib.pm" << "perl" << "Syntax: PERL";
    QTest::newRow("wml") << "deck.wml" << "wml" << "Syntax: WML";
    QTest::newRow("wap") << "deck.wap" << "wml" << "Syntax: WML";
    QTest::newRow("plain text suffix") << "notes.txt" << "" << "Syntax: None";
    QTest::newRow("long plain text suffix") << "readme.text" << "" << "Syntax: None";
    QTest::newRow("no dot") << "Makefile" << "" << "Syntax: None";
    QTest::newRow("dot only in folder") << "/a.b/Makefile" << "" << "Syntax: None";
    // The last dot belongs to a folder, so the file name has no suffix. Both slash and backslash
    // must end a folder name for this, whatever the platform.
    QTest::newRow("dot only in windows folder") << "C:\\x.php\\Makefile" << "" << "Syntax: None";
    QTest::newRow("hidden file") << ".bashrc" << "" << "Syntax: None";
    // A dot that starts the file name marks a hidden file and begins no suffix, even where the
    // rest would be a known one.
    QTest::newRow("hidden file in folder") << "/home/u/.php" << "" << "Syntax: None";
    QTest::newRow("last dot only") << "archive.tar.gz" << "" << "Syntax: None";
    // The last suffix alone counts: "bak" is unknown, and the search does not go back to "php".
    QTest::newRow("earlier known suffix ignored") << "page.php.bak" << "" << "Syntax: None";
    QTest::newRow("untitled caption") << "Untitled:3" << "" << "Syntax: None";
    QTest::newRow("trailing dot") << "page." << "" << "Syntax: None";
    QTest::newRow("empty") << "" << "" << "Syntax: None";
}

void TestLanguageForFile::mapsNames()
{
    QFETCH(QString, path);
    QFETCH(QString, language);
    QFETCH(QString, panel);
    // The panel text is made from the returned name and not from the expected one, so the two
    // functions are tested as a chain.
    const QString got = LanguageForFile(path);
    QCOMPARE(got, language);
    QCOMPARE(SyntaxPanelText(got), panel);
}

void TestLanguageForFile::templateLanguage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");
    QTest::newRow("html page") << "/t/page.vmt" << "<!DOCTYPE html>\r\n<html><body></body></html>" << "html";
    QTest::newRow("blank lines first") << "/t/page.VMT" << "\r\n  <p>x</p>" << "html";
    // An XML declaration does not settle the matter: with an HTML doctype after it the result is
    // html, while the next row, with an rss element, stays xml.
    QTest::newRow("xhtml page") << "/t/x.vmt" << "<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<html xmlns=\"x\">" << "html";
    QTest::newRow("xml") << "/t/feed.vmt" << "<?xml version=\"1.0\"?>\n<rss/>" << "xml";
    QTest::newRow("php") << "/t/p.vmt" << "<?php echo 1; ?>" << "php";
    // A known ending in front of .vmt decides the language here. In the next row ".page" names
    // none, so the text is looked at and gives html.
    QTest::newRow("ending before .vmt") << "/t/style.css.vmt" << "body { color: red }" << "css";
    QTest::newRow("ending before .vmt names none") << "/t/my.page.vmt" << "<p>x</p>" << "html";
    QTest::newRow("plain text") << "/t/letter.vmt" << "Dear reader," << "";
    QTest::newRow("empty") << "/t/empty.vmt" << "" << "";
}

void TestLanguageForFile::templateLanguage()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QString, language);
    QCOMPARE(LanguageForTemplate(path, text), language);
}

QTEST_APPLESS_MAIN(TestLanguageForFile)
#include "tst_languageforfile.moc"
