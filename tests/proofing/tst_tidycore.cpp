/*
 * Tests the steps of a tidy run without any window. Stored settings are turned into an ordered
 * option list, the engine runs a page with such options, its report is parsed into entries and a
 * numbered list, and a page can have its XML declaration aligned or be split into slides. The
 * cases share no state and may run in any order. Settings come from a small hash through
 * readerOf(), so no stored configuration is read.
 */
#include "proofing/numbertext.h"
#include "proofing/tidy/slides.h"
#include "proofing/tidy/tidycharset.h"
#include "proofing/tidy/tidyengine.h"
#include "proofing/tidy/tidyoptions.h"
#include "proofing/tidy/tidyreport.h"

#include <QHash>
#include <QtTest>

using namespace vm::proofing;

namespace {
using Stored = QHash<QString, QString>;

// The lambda holds its own copy of the hash, so a reader made from a temporary such as
// readerOf({}) stays valid. A missing key gives the caller's fallback, while a stored value comes
// back as it is.
TidySettingReader readerOf(const Stored& stored)
{
    return [stored](const QString& name, const QString& fallback) { return stored.value(name, fallback); };
}

// Gives the first match, or a marker for an option that is absent, so that "not passed to the
// engine" can be told from any real value.
QString valueOf(const TidyOptionList& list, const QString& name)
{
    for (const TidyOptionValue& o : list)
        if (o.name == name)
            return o.value;
    return QStringLiteral("<unset>");
}

QStringList namesOf(const TidyOptionList& list)
{
    QStringList names;
    for (const TidyOptionValue& o : list)
        names << o.name;
    return names;
}
}

class TidyCoreTest : public QObject {
    Q_OBJECT
private slots:
    void fixedDefaultsInOrder()
    {
        // With no stored t21 the fixed defaults apply. The line end is handed in by the caller and
        // comes out as the newline option.
        const TidyRunOptions run = tidyOptionsFor(TidyRun::Xml, readerOf({}), "CRLF");
        QVERIFY(run.error.isEmpty());
        QCOMPARE(namesOf(run.options),
                 QStringList({"input-xml", "output-xml", "add-xml-decl", "add-xml-space", "assume-xml-procins",
                              "new-inline-tags", "new-blocklevel-tags", "new-empty-tags", "literal-attributes",
                              "tab-size", "wrap", "doctype", "char-encoding", "input-encoding", "indent", "newline"}));
        // Compared character for character, including the two places where no blank follows the
        // comma.
        QCOMPARE(valueOf(run.options, "new-inline-tags"),
                 QString("cfif, cfelse, math, mroot, mrow, mi, mn, mo, msqrt, mfrac, msubsup, munderover,munder, mover, "
                         "mmultiscripts, msup, msub, mtext,mprescripts, mtable, mtr, mtd, mth"));
        QCOMPARE(valueOf(run.options, "add-xml-decl"), QString("yes"));
        QCOMPARE(valueOf(run.options, "wrap"), QString("66"));
        QCOMPARE(valueOf(run.options, "char-encoding"), QString("utf8"));
        QCOMPARE(valueOf(run.options, "indent"), QString("no"));
        QCOMPARE(valueOf(run.options, "newline"), QString("CRLF"));
        QVERIFY(!run.split);
    }

    void storedMapping_data()
    {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        // A stored t21 of "0" switches from the fixed defaults to the stored values. Without it
        // most rows below would see only the fixed ones: wrap is 66 in the first row and 85 in the
        // second.
        const Stored adv{{"t21", "0"}};
        // Adds one key to a copy of adv, so each row differs from the base in a single setting.
        auto with = [&](const QString& k, const QString& v) { Stored s = adv; s.insert(k, v); return s; };
        QTest::newRow("t21 missing: fixed") << Stored{} << "wrap" << "66";
        QTest::newRow("t21 0: stored default wrap") << adv << "wrap" << "85";
        QTest::newRow("utf8 trailing blank") << with("t17", "utf8 ") << "char-encoding" << "utf8";
        QTest::newRow("iso2022 writes utf8") << with("t17", "iso2022 ") << "char-encoding" << "utf8";
        // A trailing blank is tolerated but case counts: "utf8 " is known, while "UTF8" is not and
        // falls to ascii.
        QTest::newRow("UTF8 other case: ascii") << with("t17", "UTF8") << "char-encoding" << "ascii";
        QTest::newRow("latin1") << with("t17", "latin1") << "char-encoding" << "latin1";
        QTest::newRow("macroman") << with("t17", "macroman") << "char-encoding" << "mac";
        QTest::newRow("input always utf8") << with("t17", "latin1") << "input-encoding" << "utf8";
        QTest::newRow("indent default auto") << adv << "indent" << "auto";
        QTest::newRow("indent blocks") << with("t18", "blocks") << "indent" << "yes";
        QTest::newRow("indent no") << with("t18", "no") << "indent" << "no";
        // Three outcomes for one switch: 1, the default here, takes the width from t23, 0 gives
        // zero, and another number leaves the option out. t7 below follows the same pattern.
        QTest::newRow("t2 1: t23 spaces") << with("t23", "4") << "indent-spaces" << "4";
        QTest::newRow("t2 0: zero") << with("t2", "0") << "indent-spaces" << "0";
        QTest::newRow("t2 2: unset") << with("t2", "2") << "indent-spaces" << "<unset>";
        QTest::newRow("t7 1: literal") << adv << "literal-attributes" << "yes";
        QTest::newRow("t7 0") << with("t7", "0") << "literal-attributes" << "no";
        QTest::newRow("t7 2: unset") << with("t7", "2") << "literal-attributes" << "<unset>";
        QTest::newRow("t14 12abc") << with("t14", "12abc") << "tab-size" << "12";
        // A tie goes to the even neighbour, so 2.5 becomes 2 and not 3.
        QTest::newRow("t15 2.5 half even") << with("t15", "2.5") << "wrap" << "2";
        QTest::newRow("doctype quoted") << adv << "doctype" << "auto";
        QTest::newRow("doctype bare") << with("t16", "strict") << "doctype" << "strict";
        QTest::newRow("switch nonzero on") << with("t3", "2") << "numeric-entities" << "yes";
        // The XML switches are read even while the fixed defaults are in force, since t21 is
        // missing here.
        QTest::newRow("xml switches under defaults") << Stored{{"t12", "1"}} << "add-xml-space" << "yes";
    }
    void storedMapping()
    {
        QFETCH(Stored, stored);
        QFETCH(QString, option);
        QFETCH(QString, expected);
        const TidyRunOptions run = tidyOptionsFor(TidyRun::Xml, readerOf(stored), "LF");
        // Comes first because a failed run has no options, and the comparison would then show only
        // "<unset>" instead of the reason.
        QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
        QCOMPARE(valueOf(run.options, option), expected);
    }

    void modesAndSplit()
    {
        const Stored split{{"t21", "0"}, {"t20", "1"}};
        QVERIFY(tidyOptionsFor(TidyRun::Html, readerOf(split), "LF").split);
        // The same stored values ask for slides, but only an Html run splits.
        QVERIFY(!tidyOptionsFor(TidyRun::Xhtml, readerOf(split), "LF").split);
        QCOMPARE(valueOf(tidyOptionsFor(TidyRun::Xhtml, readerOf({}), "LF").options, "output-xhtml"), QString("yes"));
        QCOMPARE(valueOf(tidyOptionsFor(TidyRun::Html, readerOf({{"t11", "abc"}}), "LF").options, "add-xml-decl"),
                 QString("<unset>"));
    }

    void notANumberFails_data()
    {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QString>("named");
        // A switch must hold a number. One that does not stops the whole run with an error naming
        // its key, and no partial option list is handed out.
        QTest::newRow("switch") << Stored{{"t21", "0"}, {"t4", "abc"}} << "t4";
        QTest::newRow("use default") << Stored{{"t21", "yes"}} << "t21";
        QTest::newRow("tested t7") << Stored{{"t21", "0"}, {"t7", "x"}} << "t7";
        QTest::newRow("xml switch") << Stored{{"t13", ""}} << "t13";
    }
    void notANumberFails()
    {
        QFETCH(Stored, stored);
        QFETCH(QString, named);
        const TidyRunOptions run = tidyOptionsFor(TidyRun::Xml, readerOf(stored), "LF");
        QVERIFY(run.error.contains(named + " holds"));
        QVERIFY(run.options.isEmpty());
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("leading");
        QTest::newRow("12abc") << "12abc" << 12.0;
        QTest::newRow("blank minus") << " -5x" << -5.0;
        // An exponent counts only when it is complete: "1e2z" reads as 100, while "3e" stops
        // before the letter and gives 3. Text with no number at its start gives 0.
        QTest::newRow("exponent") << "1e2z" << 100.0;
        QTest::newRow("dangling exponent") << "3e" << 3.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("minus only") << "-" << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, leading);
        QCOMPARE(leadingNumber(text), leading);
        // Two ties that both end at 4: 3.5 goes up to the even number and 4.5 goes down to it.
        QCOMPARE(roundHalfEven(3.5), qint64(4));
        QCOMPARE(roundHalfEven(4.5), qint64(4));
    }

    void engineCleansAndCounts()
    {
        const TidyResult clean = TidyEngine::run("<p>caf\u00e9 \u20ac \u65e5\u672c \U0001F600</p>", {{"char-encoding", "latin1"}, {"input-encoding", "utf8"}, {"show-body-only", "yes"}});
        QVERIFY2(clean.ok, qPrintable(clean.error));
        QVERIFY2(clean.output().contains(QString::fromUtf8("caf\u00e9")), qPrintable(clean.output()));
        // Characters latin1 cannot hold come back as references, never as '?'.
        QVERIFY(!clean.output().contains('?'));

        const TidyResult broken = TidyEngine::run("<p>unclosed <b>bold</p><xyz>", tidyReportOptions(TidyRun::Html));
        // ok says that the engine ran, not that the page is good: it is true here beside a count
        // of errors.
        QVERIFY(broken.ok);
        QVERIFY(broken.warnings > 0);
        QVERIFY(broken.errors > 0);
        // Comes from the errors, not from the options: engineStopsWhenAsked uses the same ones on
        // a good page and does get output.
        QVERIFY(broken.output().isEmpty());
        const auto entries = parseTidyReport(broken.report);
        // The engine's own counts and the parsed report must agree, so a message in a form the
        // parser misses shows up here.
        QCOMPARE(entries.size(), broken.warnings + broken.errors);
    }

    void engineRefusals()
    {
        // The NUL is joined on as a QChar because inside a literal it would end the text.
        QVERIFY(TidyEngine::run(QString("<p>a") + QChar(0) + "b</p>", {}).error.contains("NUL"));
        QVERIFY(TidyEngine::run(QString("<p>") + QChar(0xD800) + "</p>", {}).error.contains("surrogate"));
        QVERIFY(TidyEngine::run("<p>x</p>", {{"doctype", "bogus"}}).error.contains("doctype"));
        // Passed no options at all, the engine still puts this line into its configuration.
        QVERIFY(TidyEngine::run("<p>x</p>", {}).configuration.contains("quiet: yes"));
    }

    // A run asked to stop while it reads ends there, says so, and gives nothing to put in a page.
    void engineStopsWhenAsked_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("left to run") << false;
        QTest::newRow("asked to stop") << true;
    }
    void engineStopsWhenAsked()
    {
        QFETCH(bool, stop);
        const QByteArray page = QByteArray("<p>a line of the page</p>\n").repeated(10000);
        // Set before the run starts, so the outcome does not depend on timing.
        const std::atomic<bool> asked = stop;
        const TidyResult result = TidyEngine::runUtf8(page, tidyReportOptions(TidyRun::Html), &asked);
        QCOMPARE(result.ok, !stop);
        QCOMPARE(result.stopped, stop);
        QCOMPARE(result.outputBytes.isEmpty(), stop);
    }

    // The same text as bytes or as a string: an invalid byte is the U+FFFD the string holds.
    void engineTakesBytesAsText()
    {
        // Holds a valid two-byte character, a byte that can never occur in UTF-8, a surrogate
        // encoded as three bytes, and a valid character beyond the first plane. Both routes must
        // treat the bad bytes alike.
        const QByteArray bytes = "<p>caf\xc3\xa9 \xff \xed\xa0\x80 \xf4\x80\x80\x81</p>";
        const TidyOptionList options = {{"char-encoding", "utf8"}, {"show-body-only", "yes"}};
        const TidyResult fromBytes = TidyEngine::runUtf8(bytes, options);
        QVERIFY2(fromBytes.ok, qPrintable(fromBytes.error));
        QCOMPARE(fromBytes.outputBytes, TidyEngine::run(QString::fromUtf8(bytes), options).outputBytes);
        // The length is given because the constructor would otherwise stop at the embedded NUL.
        QVERIFY(TidyEngine::runUtf8(QByteArray("<p>a\0b</p>", 11), {}).error.contains("NUL character on line 1"));
    }

    void declarationAligned_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("aligned");
        const QByteArray meta = "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" /></head>";
        // The charset of a meta that follows wins over the encoding in the declaration. Only the
        // value is exchanged: quotes, letter case and the text around it stay as they were.
        QTest::newRow("to the meta's") << "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n" + meta
                                       << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + meta;
        QTest::newRow("any case, single quotes") << "<?XML version='1.0' Encoding='ISO-8859-1'?>" + meta
                                                 << "<?XML version='1.0' Encoding='utf-8'?>" + meta;
        QTest::newRow("a PHP echo's") << "<?php echo \"<?xml version=\\\"1.0\\\" encoding=\\\"latin1\\\"?>\"; ?>" + meta
                                      << "<?php echo \"<?xml version=\\\"1.0\\\" encoding=\\\"utf-8\\\"?>\"; ?>" + meta;
        // The accented letter is two bytes but one character, so a position counted in one form
        // would be wrong in the other.
        QTest::newRow("text before the name") << "<?xml v=\"caf\xc3\xa9\" encoding=\"latin1\"?>" + meta
                                              << "<?xml v=\"caf\xc3\xa9\" encoding=\"utf-8\"?>" + meta;
        // The names differ only in case and count as equal, so the declaration keeps its own
        // spelling.
        QTest::newRow("the same set") << "<?xml encoding=\"UTF-8\"?>" + meta << "<?xml encoding=\"UTF-8\"?>" + meta;
        QTest::newRow("no encoding in the declaration") << "<?xml version=\"1.0\"?>" + meta << "<?xml version=\"1.0\"?>" + meta;
        // The search stops at the end of the declaration, so an encoding in the text after it is
        // not touched.
        QTest::newRow("encoding past the declaration's end") << "<?xml version=\"1.0\"?> encoding=\"latin1\"" + meta
                                                             << "<?xml version=\"1.0\"?> encoding=\"latin1\"" + meta;
        QTest::newRow("a meta before the declaration") << meta + "<?xml encoding=\"latin1\"?>"
                                                       << meta + "<?xml encoding=\"latin1\"?>";
        QTest::newRow("no meta") << QByteArray("<?xml encoding=\"latin1\"?><p>x</p>") << QByteArray("<?xml encoding=\"latin1\"?><p>x</p>");
        QTest::newRow("no tag ends") << QByteArray("<?xml encoding=\"latin1\" <meta charset=koi8-r")
                                     << QByteArray("<?xml encoding=\"koi8-r\" <meta charset=koi8-r");
    }
    void declarationAligned()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, aligned);
        QCOMPARE(alignXmlDeclaration(page), aligned);
        // The byte and string forms are held to the same result on each row.
        QCOMPARE(alignXmlDeclaration(QString::fromUtf8(page)), QString::fromUtf8(aligned));
    }

    void reportParsing()
    {
        const QString report = "line 1 column 1 - Warning: missing <!DOCTYPE> declaration\n"
                               "line 3 column 5 - Error: <xyz> is not recognized!\r\n"
                               "line 4 column 1 - Info: <head> previously mentioned\n"
                               "Info: Document content looks like HTML5\n"
                               "1 warning, 1 error were found!\n";
        const auto entries = parseTidyReport(report);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1], (TidyReportEntry{3, 5, "Error", "line 3 column 5 - Error: <xyz> is not recognized!"}));
        // Numbers start at 1 and each entry is followed by a blank line, with CRLF ends whatever
        // the report used.
        QCOMPARE(tidyWarningList(entries),
                 QString("1. line 1 column 1 - Warning: missing <!DOCTYPE> declaration\r\n\r\n"
                         "2. line 3 column 5 - Error: <xyz> is not recognized!\r\n\r\n"));
    }

    void slides_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("starts");
        // A cut falls before each h2 directly in the body except the first, which keeps the
        // preamble with it. The h2 inside the div starts nothing, so four headings make three
        // slides.
        QTest::newRow("preamble and three") << "<p>intro</p>\n<h2>A</h2><p>a</p>\n<h2>B</h2>\n<div><h2>nested</h2></div><h2>C</h2>"
                                            << QStringList{"\n<p>intro", "\n<h2>B", "\n<h2>C"};
        QTest::newRow("starts with h2") << "<h2>A</h2><h2>B</h2>" << QStringList{"\n<h2>A", "\n<h2>B"};
        QTest::newRow("no h2") << "<p>only</p>" << QStringList{"\n<p>only"};
    }
    void slides()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, starts);
        const QString page = "<html><head><title>T</title></head><body class=\"x\">" + body + "</body></html>";
        const QStringList slides = splitIntoSlides(page);
        QCOMPARE(slides.size(), starts.size());
        for (int i = 0; i < slides.size(); ++i) {
            QVERIFY(slides[i].startsWith("<html><head><title>T</title></head><body class=\"x\">" + starts[i]));
            QVERIFY(slides[i].endsWith("</body></html>"));
            // Files are numbered from 1 and i from 0, so slide i is file i + 1, its predecessor
            // file i and its successor file i + 2. The first slide has no link back and the last
            // none forward.
            QCOMPARE(slides[i].contains("href=\"" + slideFileName(i) + "\""), i > 0);
            QCOMPARE(slides[i].contains("href=\"" + slideFileName(i + 2) + "\""), i + 1 < slides.size());
        }
    }
};

// Nothing here needs a widget, so the macro creates a QCoreApplication and the test runs without a
// display.
QTEST_GUILESS_MAIN(TidyCoreTest)
#include "tst_tidycore.moc"
