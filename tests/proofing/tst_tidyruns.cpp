/*
 * Drives HTML Tidy through real document windows: clean-ups that replace the page, reports that
 * list findings in frmWar, and splitting a page into slide files. A test fills a DocumentWindow,
 * calls a run and then compares the editor text, undo state, language, dirty flag or saved bytes.
 * Tidy options come from the stored settings, so a test that needs its own writes them before the
 * run. Message boxes are answered by ScriptedDialogs, whose expected messages must be queued
 * before the call that raises them; one left over fails the test in cleanup(). The helpers at the
 * top read saved pages by their own declared character set.
 */
#include "proofingframe.h"
#include "support/pagetext.h"
#include "support/progresscancel.h"

#include "platform/text/textfile.h"
#include "proofing/tidy/frmwar.h"
#include "proofing/tidy/tidyruns.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "platform/windows/workprogress.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

using vm::MsgAnswer;
using vm::test::ScriptedDialogs;
using namespace vm::proofing;

using Stored = QHash<QString, QString>;
namespace {
// Must stay free of Tidy findings: reportWithoutFindingsCleansAtOnce relies on no report window
// opening for it.
const QString kClean = "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>hello</p>\n</body>\n</html>\n";

// Replaces the stored Tidy settings instead of adding to them, so a key from an earlier row cannot
// affect the next run; init() passes an empty hash just to clear them.
void store(const Stored& values)
{
    vm::DeleteRegSetting(vm::reg::App, vm::reg::SectionTidy, QString());
    for (auto it = values.begin(); it != values.end(); ++it)
        vm::SaveRegSetting(vm::reg::App, vm::reg::SectionTidy, it.key(), it.value());
}

// Parsing the HTML resolves character references and drops tags, so a page holding &eacute; and
// one holding the letter itself compare equal.
QString plain(const QString& html) { return QTextDocumentFragment::fromHtml(html).toPlainText(); }

// A file that cannot be opened gives the same empty array as an empty file; callers notice because
// the text they look for is then absent.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The character sets a page declares (XML declaration, meta), lower case.
QSet<QString> declaredCharsets(const QByteArray& page)
{
    // Both branches stop at the tag's closing bracket. The quote before the name is optional
    // because in content="text/html; charset=iso-8859-1" the name follows the equals sign
    // directly, while charset="gbk" has a quote there.
    static const QRegularExpression declaration(
        R"((?:<\?xml[^>]*?\bencoding|<meta\b[^>]*?\bcharset)\s*=\s*["']?([A-Za-z0-9._:-]+))",
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    // Latin-1 gives a character for any byte, so the page can be searched before its real encoding
    // is known. Lower-casing into a set makes two declarations of the same name count once.
    for (auto it = declaration.globalMatch(QString::fromLatin1(page)); it.hasNext();)
        names.insert(it.next().captured(1).toLower());
    return names;
}

// The page's bytes read as the one character set it declares, as a browser reads them.
QString shownText(const QByteArray& page)
{
    const QSet<QString> names = declaredCharsets(page);
    // No declaration, or two that disagree, yields an empty string, so a caller's contains() check
    // also fails on contradictory declarations.
    if (names.size() != 1)
        return QString();
    const QString name = *names.begin();
    if (name == "utf-8") {
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoder does its work when its result is converted to QString, so this line must
        // come before hasError() is asked.
        const QString text = utf8(page);
        return utf8.hasError() ? QString() : plain(text);
    }
    // Browsers read a page labelled iso-8859-1 as Windows-1252, so both names share one decoder.
    if (name == "iso-8859-1" || name == "windows-1252")
        return plain(vm::textfile::fromWindows1252(page));
    // A byte of 0x80 or above contradicts the declaration, so the page counts as unreadable
    // instead of being shown with a guessed character.
    if (name == "us-ascii")
        return std::all_of(page.begin(), page.end(), [](char c) { return uchar(c) < 0x80; }) ? plain(QString::fromLatin1(page)) : QString();
    return QString();
}

// An XHTML page as New > HTML writes it, with a word typed into its body.
const QString kXhtmlPage = QString::fromUtf8(
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />\r\n"
    "<title>Untitled Document</title>\r\n</head>\r\n\r\n<body>\r\ncaf\xc3\xa9\r\n</body>\r\n</html>\r\n");
}

// Qt Test calls init() and cleanup() around each data row, so rows get their own frame and dialogs
// and may run alone or in any order.
class TidyRunsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        store({});
        m_frame = std::make_unique<ProofingFrame>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        // The report window is reached through a static instance and can outlive the test that
        // opened it. It goes first, while the frame and its documents still exist.
        if (frmWar::instance())
            delete frmWar::instance();
        // The count is read before the dialogs are destroyed but compared last: a failing QCOMPARE
        // returns at once and would skip the resets, leaking this row's state into the next.
        const int pending = m_dialogs->pending();
        m_dialogs.reset();
        m_frame.reset();
        QCOMPARE(pending, 0);
    }

    // The expected language depends on the run and, for XHTML, on the caption: /tmp/page.php gives
    // php, while an untitled page ends with no language.
    void cleanUpReplaces_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("language");
        QTest::newRow("html") << int(TidyRun::Html) << "" << "html";
        QTest::newRow("xml") << int(TidyRun::Xml) << "" << "xml";
        QTest::newRow("xhtml untitled") << int(TidyRun::Xhtml) << "" << "";
        QTest::newRow("xhtml by name") << int(TidyRun::Xhtml) << "/tmp/page.php" << "php";
    }
    void cleanUpReplaces()
    {
        QFETCH(int, run);
        QFETCH(QString, caption);
        QFETCH(QString, language);
        // The unclosed paragraphs guarantee that Tidy has something to repair, so an unchanged
        // text means the run did nothing.
        const QString original = "<p>one<p>two";
        DocumentWindow* doc = m_frame->newDocument(original);
        if (!caption.isEmpty())
            doc->setCaption(caption);
        // None of the rows expects css, so the later comparison proves that the run itself set the
        // language.
        doc->cdm1->SetLanguage("css");
        runTidyCleanup(TidyRun(run), doc);
        QVERIFY(vm::test::pageText(*doc->cdm1) != original);
        QVERIFY(vm::test::pageText(*doc->cdm1).contains("two"));
        QVERIFY(doc->state().Dirty);
        QCOMPARE(doc->cdm1->Language().toLower(), language);
        // A single Undo must bring back the whole original, so the replacement has to stay one
        // undo step.
        doc->cdm1->Undo();
        QCOMPARE(vm::test::pageText(*doc->cdm1), original);
    }

    void errorsKeepTheText()
    {
        // Tidy treats an unknown element as an error, not a warning, and the run must then leave
        // text, language and dirty flag alone.
        const QString original = "<p>x</p><xyz>";
        DocumentWindow* doc = m_frame->newDocument(original);
        doc->cdm1->SetLanguage("css");
        m_dialogs->expectMessage(MsgAnswer::OK, "is not recognized");
        RunHtmlTidy(doc);
        QCOMPARE(vm::test::pageText(*doc->cdm1), original);
        QCOMPARE(doc->cdm1->Language().toLower(), QString("css"));
        QVERIFY(!doc->state().Dirty);
        QCOMPARE(m_dialogs->requests().last().title, QString("Tidy HTML Error"));
    }

    void refusedInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QString>("message");
        // The message column holds just a fragment of the expected text: the first row looks for
        // the name of the refused key, the second for the word doctype.
        QTest::newRow("switch abc") << "<p>a</p>" << Stored{{"t21", "0"}, {"t5", "abc"}} << "t5";
        QTest::newRow("doctype refused") << "<p>a</p>" << Stored{{"t21", "0"}, {"t16", "\"bogus\""}} << "doctype";
    }
    void refusedInput()
    {
        QFETCH(QString, text);
        QFETCH(Stored, stored);
        QFETCH(QString, message);
        store(stored);
        DocumentWindow* doc = m_frame->newDocument(text);
        m_dialogs->expectMessage(MsgAnswer::OK, message);
        RunXmlTidy(doc);
        QCOMPARE(vm::test::pageText(*doc->cdm1), text);
    }

    void nonAsciiSurvivesEveryEncoding_data()
    {
        QTest::addColumn<QString>("encoding");
        // Two of these names end in a space, which is stored as it stands, so the run has to cope
        // with it.
        for (const char* e : {"ascii", "iso2022 ", "latin1", "macroman", "raw", "utf8 "})
            QTest::newRow(e) << QString(e);
    }
    void nonAsciiSurvivesEveryEncoding()
    {
        QFETCH(QString, encoding);
        store({{"t21", "0"}, {"t17", encoding}});
        // The sample climbs through the ranges: a Latin-1 letter, the euro sign (in Windows-1252
        // but not Latin-1), two Japanese characters, and an emoji that takes a surrogate pair in
        // UTF-16. For ascii, none of them has a byte of its own.
        const QString words = QString::fromUtf8("caf\u00e9 \u20ac \u65e5\u672c \U0001F600");
        DocumentWindow* doc = m_frame->newDocument("<title>x</title><p>" + words + "</p>");
        RunHtmlTidy(doc);
        // Compared through plain(), since an encoding without bytes for these characters may write
        // them as references.
        QVERIFY2(plain(vm::test::pageText(*doc->cdm1)).contains(words), qPrintable(vm::test::pageText(*doc->cdm1)));
    }

    void lineEndsStay()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        QFile f(path);
        // Opened without the Text flag, so the CRLF pairs reach the disk exactly as written.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<title>x</title>\r\n<p>a\r\n<p>b\r\n");
        f.close();
        DocumentWindow* doc = OpenFileInNewDocument(path);
        QVERIFY(doc);
        RunHtmlTidy(doc);
        const QString text = vm::test::pageText(*doc->cdm1);
        // The file has three CRLF pairs, so more than three shows that lines Tidy added are
        // counted too. Equal counts on the next line then mean that no line feed stands without
        // its carriage return.
        QVERIFY(text.count("\r\n") > 3);
        QCOMPARE(text.count("\n"), text.count("\r\n"));
    }

    // Tidy reads and cleans the page on a worker under the progress window: the window answers
    // all along, however long Tidy takes.
    void runsAnswerUnderTheirProgress_data()
    {
        // The number is the index into runs[] in the test, so rows and array entries must keep the
        // same order.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("page");
        QTest::newRow("HTML Tidy's clean-up") << 0 << "<p>one<p>two";
        QTest::newRow("Convert to XHTML's clean-up") << 1 << "<p>one<p>two";
        QTest::newRow("XML Tidy's clean-up") << 2 << "<a><b>one</b></a>";
        QTest::newRow("HTML Tidy's report") << 3 << "<p>one<p>two";
        QTest::newRow("XML Tidy's report") << 4 << "<a><b>one</a>";
        QTest::newRow("slides") << 5 << "<h2>A</h2><p>a</p><h2>B</h2>";
    }
    void runsAnswerUnderTheirProgress()
    {
        QFETCH(int, which);
        QFETCH(QString, page);
        QTemporaryDir dir;
        DocumentWindow* doc = m_frame->newDocument(page);
        // The slides row calls the same clean-up as row 0; the stored t20 and a caption with a
        // folder turn it into a split, which asks first and reports at the end.
        if (which == 5) {
            store({{"t21", "0"}, {"t20", "1"}});
            doc->setCaption(dir.filePath("page.html"));
            m_dialogs->expectMessage(MsgAnswer::OK, "Continue?");
            m_dialogs->expectMessage(MsgAnswer::OK, "Splitting successfully done");
        }
        // Both objects must exist before the run starts and stay alive through it: the pages are
        // tiny, yet the progress window has to appear and be observed.
        const vm::WorkProgress::ShownAtOnceForTests atOnce;
        const vm::test::ProgressWatch watch;
        // A failing QCOMPARE inside a lambda leaves just the lambda; the test is marked failed but
        // still goes on to the checks below.
        const std::function<void()> runs[] = {
            [&] { runTidyCleanup(TidyRun::Html, doc); },     [&] { runTidyCleanup(TidyRun::Xhtml, doc); },
            [&] { runTidyCleanup(TidyRun::Xml, doc); },      [&] { TidHTMLErr(doc); },
            [&] { QCOMPARE(TidXMLErr(doc), QString()); },    [&] { runTidyCleanup(TidyRun::Html, doc); },
        };
        runs[which]();
        QVERIFY(watch.shown());
        QVERIFY(watch.turns() > 0);
        // Each kind of run leaves its own trace: 0 to 2 change the page, 3 and 4 open the report
        // window, and 5 writes a file for the second heading.
        if (which < 3)
            QVERIFY(vm::test::pageText(*doc->cdm1) != page);
        else if (which < 5)
            QVERIFY(frmWar::instance() && frmWar::instance()->isVisible());
        else
            QVERIFY(QFile::exists(dir.filePath("slide2.html")));
    }

    // Cancel in the progress window leaves the page as it was: a clean-up changes nothing until
    // Tidy has made the whole page.
    void cancelledCleanUpLeavesThePage_data()
    {
        QTest::addColumn<int>("run");
        QTest::newRow("HTML Tidy") << int(TidyRun::Html);
        QTest::newRow("Convert to XHTML") << int(TidyRun::Xhtml);
        QTest::newRow("XML Tidy") << int(TidyRun::Xml);
    }
    void cancelledCleanUpLeavesThePage()
    {
        QFETCH(int, run);
        const QString original = "<p>one<p>two";
        DocumentWindow* doc = m_frame->newDocument(original);
        doc->cdm1->SetLanguage("css");
        const vm::WorkProgress::ShownAtOnceForTests atOnce;
        const vm::test::ProgressWatch cancelling(true);
        runTidyCleanup(TidyRun(run), doc);
        QVERIFY(cancelling.shown());
        QCOMPARE(vm::test::pageText(*doc->cdm1), original);
        // Comparing the text alone would miss a page that was replaced and then put back; an empty
        // undo history rules that out.
        QVERIFY(!doc->cdm1->CanUndo());
        QVERIFY(!doc->state().Dirty);
        QCOMPARE(doc->cdm1->Language().toLower(), QString("css"));
    }

    void reportListsFindings()
    {
        // The markup mixes faults that Tidy merely warns about with one unknown element, which is
        // the single error counted below. The report must leave the page itself untouched.
        const QString original = "<p>unclosed <b>bold</p><xyz><p>x</p>";
        DocumentWindow* doc = m_frame->newDocument(original);
        TidHTMLErr(doc);
        frmWar* w = frmWar::instance();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QString("Tidy HTML Warnings"));
        const QString list = w->List1->toPlainText();
        QVERIFY(list.startsWith("1. line 1 column"));
        QVERIFY(list.contains("Error: <xyz> is not recognized!"));
        QVERIFY(w->Label1->text().startsWith("Total Warnings: "));
        QVERIFY(w->Label1->text() != "Total Warnings: 0");
        QCOMPARE(w->Label2->text(), QString("Total Errors: 1"));
        QCOMPARE(vm::test::pageText(*doc->cdm1), original);
        QVERIFY(w->windowFlags() & Qt::Tool);
    }

    // Findings that fill megabytes go into the window a piece at a time: every one of them, in
    // order, each once, with its blank line.
    void longReportListsEveryFinding()
    {
        QString page = "<html><head><title>t</title></head><body><pre>\n";
        for (int n = 0; n < 12000; ++n)
            page += QStringLiteral("<p id=\"%1\">line %1 caf\u00e9 \u65e5\u672c</p>\n").arg(n);
        DocumentWindow* doc = m_frame->newDocument(page + "</pre></body></html>\n");
        TidhtoMLErr(doc);
        frmWar* w = frmWar::instance();
        QVERIFY(w && w->isVisible());
        const QString list = w->List1->toPlainText();
        // The bound is 1,572,864 characters, which keeps the list long enough to need several
        // pieces.
        QVERIFY(list.size() > 3 * (1 << 20) / 2);
        const QStringList lines = list.split(u'\n');
        // Takes what follows the last space of the label, so "Total Errors: 1" gives 1.
        const int warnings = w->Label1->text().section(u' ', -1).toInt();
        const int errors = w->Label2->text().section(u' ', -1).toInt();
        QVERIFY(warnings > 20000);
        // Each finding, then a blank line; the last blank line ends the text.
        QCOMPARE(lines.size(), 2 * (warnings + errors) + 1);
        // Finding n + 1 stands at index 2n with its blank line after it. Three findings would
        // split into 7 parts: findings at 0, 2 and 4, blanks at 1, 3 and 5, and an empty part
        // after the final line break.
        for (int n = 0; n < warnings + errors; ++n) {
            QVERIFY2(lines[2 * n].startsWith(QStringLiteral("%1. line ").arg(n + 1)), qPrintable(lines[2 * n]));
            QVERIFY(lines[2 * n + 1].isEmpty());
        }
    }

    // With nothing to list, the report call goes straight on to the XHTML conversion. The xmlns
    // attribute, absent from kClean, proves that it ran.
    void reportWithoutFindingsCleansAtOnce()
    {
        DocumentWindow* doc = m_frame->newDocument(kClean);
        TidhtoMLErr(doc);
        QVERIFY(!frmWar::instance());
        QVERIFY(vm::test::pageText(*doc->cdm1).contains("xmlns=\"http://www.w3.org/1999/xhtml\""));
    }

    void applyCleansTheReportedDocument()
    {
        DocumentWindow* reported = m_frame->newDocument("<p>one<p>two");
        TidHTMLErr(reported);
        // Opening a second document makes it the active one, so a button that worked on the active
        // window instead of the reported document would change the wrong page.
        DocumentWindow* other = m_frame->newDocument("<p>other");
        QCOMPARE(m_frame->host->ActiveForm(), other);
        // The QPointer turns null when the window is destroyed, which may happen only once the
        // event loop runs; hence the retrying check at the end.
        QPointer<frmWar> w = frmWar::instance();
        w->Command2->click();
        QVERIFY(vm::test::pageText(*reported->cdm1).contains("<html>"));
        QCOMPARE(vm::test::pageText(*other->cdm1), QString("<p>other"));
        QCOMPARE(m_frame->host->ActiveForm(), reported);
        QTRY_VERIFY(!w);
    }

    void applyDisabledOnceTheDocumentIsGone()
    {
        DocumentWindow* reported = m_frame->newDocument("<p>one<p>two");
        TidHTMLErr(reported);
        reported->setCloseConfirmed(true);
        // The reported document is the only one open here, so the current subwindow is its own.
        m_frame->area->currentSubWindow()->close();
        QTRY_VERIFY(!frmWar::instance()->Command2->isEnabled());
    }

    // The last column is the number of slide files expected in the folder: one for each of the
    // three h2 headings, or none when the split is cancelled or the page has no file name.
    void split_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("slides");
        QTest::newRow("three") << false << MsgAnswer::OK << 3;
        QTest::newRow("cancel") << false << MsgAnswer::Cancel << 0;
        QTest::newRow("untitled") << true << MsgAnswer::OK << 0;
    }
    void split()
    {
        QFETCH(bool, untitled);
        QFETCH(MsgAnswer, answer);
        QFETCH(int, slides);
        store({{"t21", "0"}, {"t20", "1"}});
        QTemporaryDir dir;
        // There is text ahead of the first heading, and the last two headings have nothing below
        // them, which covers both a preamble and empty sections.
        const QString original = "<title>Deck</title><p>intro</p><h2>A</h2><p>a</p><h2>B</h2><h2>C</h2>";
        DocumentWindow* doc = m_frame->newDocument(original);
        if (!untitled)
            doc->setCaption(dir.filePath("deck.html"));
        // An untitled page gets one message and stops there. A named one is asked first, and the
        // success message follows only if the answer is OK, so expecting it after Cancel would
        // leave it pending and fail cleanup().
        if (untitled) {
            m_dialogs->expectMessage(MsgAnswer::OK, "Before you proceed with HTML Tidy, save current document.");
        } else {
            m_dialogs->expectMessage(answer, "in Tidy options selected. Continue?");
            if (answer == MsgAnswer::OK)
                m_dialogs->expectMessage(MsgAnswer::OK, "Splitting successfully done.");
        }
        RunHtmlTidy(doc);
        // Holds for all three rows: a split puts its result in files and leaves the editor's page
        // as it was.
        QCOMPARE(vm::test::pageText(*doc->cdm1), original);
        QCOMPARE(QDir(dir.path()).entryList({"slide*.html"}).size(), slides);
        if (slides) {
            QString first;
            QVERIFY(vm::textfile::readText(dir.filePath("slide1.html"), &first));
            // The first slide takes the text ahead of the first heading along with that heading's
            // section, and ends before the second heading.
            QVERIFY(first.contains("intro") && first.contains(">A</h2>") && !first.contains(">B</h2>"));
            QVERIFY(first.contains("<title>Deck</title>"));
        }
    }

    void splitFailureNamesTheFile()
    {
        store({{"t21", "0"}, {"t20", "1"}});
        QTemporaryDir dir;
        // A folder occupying the name makes the write fail whatever rights the user running the
        // test has, which a read-only file would not do for root.
        QVERIFY(QDir(dir.path()).mkdir("slide2.html"));
        DocumentWindow* doc = m_frame->newDocument("<title>D</title><h2>A</h2><h2>B</h2>");
        doc->setCaption(dir.filePath("deck.html"));
        m_dialogs->expectMessage(MsgAnswer::OK, "Continue?");
        m_dialogs->expectMessage(MsgAnswer::OK, "slide2.html could not be written");
        RunHtmlTidy(doc);
        QVERIFY(!m_dialogs->messageTexts().join(' ').contains("successfully"));
    }

    // After a clean-up and a save, the page's declarations all name the character set its bytes
    // are in, so a browser shows what was typed.
    void savedPageAgreesWithItsDeclarations_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("encoding");  // the stored Tidy encoding; empty: the fixed defaults
        QTest::addColumn<bool>("fromFile");     // the page was read from a Windows-1252 file
        QTest::newRow("HTML run, new page") << int(TidyRun::Html) << "" << false;
        QTest::newRow("XHTML run, new page") << int(TidyRun::Xhtml) << "" << false;
        QTest::newRow("HTML run, page read from a file") << int(TidyRun::Html) << "" << true;
        QTest::newRow("stored latin1") << int(TidyRun::Html) << "latin1" << false;
        QTest::newRow("stored ascii") << int(TidyRun::Html) << "ascii" << false;
        QTest::newRow("stored utf8, page read from a file") << int(TidyRun::Xhtml) << "utf8" << true;
    }
    void savedPageAgreesWithItsDeclarations()
    {
        QFETCH(int, run);
        QFETCH(QString, encoding);
        QFETCH(bool, fromFile);
        if (!encoding.isEmpty())
            store({{"t21", "0"}, {"t17", encoding}});
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        DocumentWindow* doc = nullptr;
        if (fromFile) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Encoded this way the accented letter is a single byte, matching the iso-8859-1 that
            // the page declares.
            f.write(vm::textfile::toWindows1252(kXhtmlPage));
            f.close();
            doc = OpenFileInNewDocument(path);
        } else {
            doc = m_frame->newDocument(kXhtmlPage);
            // A new page has no path, so its first save asks for one. The later save reuses it and
            // therefore needs no second expectation.
            m_dialogs->expectSaveFile(path);
            QVERIFY(doc->mnuFileSave());
        }
        QVERIFY(doc);
        // Checked before the clean-up as well, so a failure after it can be put down to the run
        // and not to the way the page was first written.
        QVERIFY(shownText(readBytes(path)).contains(QString::fromUtf8("caf\xc3\xa9")));
        runTidyCleanup(TidyRun(run), doc);
        QVERIFY(doc->mnuFileSave());
        const QByteArray saved = readBytes(path);
        // shownText() gives an empty string when declarations conflict or the bytes do not fit
        // them, so this one search covers both agreement and content.
        QVERIFY2(shownText(saved).contains(QString::fromUtf8("caf\xc3\xa9")), saved.constData());
    }

    // A page with a byte its charset gives no character keeps its script through Tidy and a save.
    // Tidy writing another encoding than UTF-8 writes a character it has no byte for as a
    // reference: it is given each box as the U+FFFD the page shows, never the character that
    // holds the byte in the editor.
    void keptByteThroughTidy_data()
    {
        QTest::addColumn<QString>("encoding");   // the stored Tidy encoding; empty: the fixed defaults
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("shift_jis") << QString() << QByteArray("<meta charset=\"shift_jis\"><p>\x93\xFA\x96\x7B\x8C\xEA\xA0\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67")
                                   << QString::fromUtf16(u"\u65E5\u672C\u8A9E\uFFFD\u306E\u30C6\u30AD\u30B9\u30C8");
        // The literal is split before the 5 because a hex escape takes in every hex digit after
        // it, and \x805 would be a single oversized value. The final \x81 is followed by the "<"
        // of the closing tag, so it has no valid second byte and shows as U+FFFD.
        const QByteArray gbk("<meta charset=\"gbk\"><p>\xBC\xDB\xB8\xF1 \x80" "5 \xD6\xD0\xCE\xC4\xFF\xCE\xC4\xB1\xBE\x81");
        const QString gbkShown = QString::fromUtf16(u"\u4EF7\u683C \u20AC5 \u4E2D\u6587\uFFFD\u6587\u672C\uFFFD");
        QTest::newRow("gbk") << QString() << gbk << gbkShown;
        // These rows reuse the gbk page and its expected text: the encoding Tidy writes must not
        // alter what the reader sees.
        for (const char* encoding : {"ascii", "latin1", "macroman"})
            QTest::newRow(qPrintable(QStringLiteral("gbk, Tidy writing %1").arg(encoding))) << QString(encoding) << gbk << gbkShown;
        QTest::newRow("big5") << QString() << QByteArray("<meta charset=\"big5\"><p>\xA4\xA4\xFF\xA4\xE5")
                              << QString::fromUtf16(u"\u4E2D\uFFFD\u6587");
        QTest::newRow("windows-1253") << QString() << QByteArray("<meta charset=\"windows-1253\"><p>\xCA\xE1\xAA")
                                      << QString::fromUtf16(u"\u039A\u03B1\uFFFD");
    }
    void keptByteThroughTidy()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        if (!encoding.isEmpty())
            store({{"t21", "0"}, {"t17", encoding}});
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The body value brings its own meta element and opens the paragraph that is closed here,
        // so the charset is declared after the title and before any non-ASCII byte.
        f.write("<!DOCTYPE html><html><head><title>t</title>" + body + "</p></body></html>");
        f.close();
        DocumentWindow* doc = OpenFileInNewDocument(path);
        QVERIFY(doc);
        runTidyCleanup(TidyRun::Html, doc);
        QVERIFY(doc->mnuFileSave());
        vm::textfile::Decoded saved;
        QVERIFY(vm::textfile::decode(readBytes(path), &saved));
        // The saved file is decoded by its own character set, then encoded as UTF-8, so rows in
        // different charsets can be compared with one expected string.
        const QString text =
            plain(QString::fromUtf8(vm::textfile::encode(saved.utf8, vm::textfile::utf8Instead(saved.format))));
        QVERIFY2(text.contains(shown), qPrintable(text));
        // No character from the last Unicode plane may be left: the editor holds undecodable bytes
        // in such characters, and one here would mean it had leaked into the page.
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[\\x{100000}-\\x{10FFFF}]"))), qPrintable(text));
    }

private:
    // Declared first, so it is built before the other members and destroyed after them, and it
    // spans all tests while the two below are renewed for each row.
    vm::test::TestHome m_home;
    std::unique_ptr<ProofingFrame> m_frame;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// The generated main() creates the application object before the test class. The moc file has to
// be included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TidyRunsTest)
#include "tst_tidyruns.moc"
