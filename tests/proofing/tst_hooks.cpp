/*
 * Tests the document hooks with real widgets: the check of file endings, mailing a document,
 * wrapping a selection in tags, and counting words in the whole text or a selection. Before a test
 * function runs, a new frame and a new script of dialog answers are made. A test first names the
 * message it expects and then calls the hook; cleanup fails the test if an expected message is
 * still outstanding. Mailing runs a helper program in the background, so those checks wait for its
 * result.
 */
#include "proofingframe.h"
#include "support/pagetext.h"

#include "platform/files/paths.h"
#include "platform/system/mail.h"
#include "proofing/hooks/documenthooks.h"
#include "proofing/wordcount/frmwordcountscript.h"
#include "proofing/wordcount/wordcount.h"
#include "support/mailerenvironment.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using vm::MsgAnswer;
using vm::test::ScriptedDialogs;
using namespace vm::proofing;

class HooksTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_frame = std::make_unique<ProofingFrame>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        // The count is read while the script still exists but compared last: a failing QCOMPARE
        // returns at once and would skip the release of the dialogs and the frame.
        const int pending = m_dialogs->pending();
        m_dialogs.reset();
        m_frame.reset();
        vm::setMailProgram(QString());
        QCOMPARE(pending, 0);
    }

    void endings_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("html");
        QTest::addColumn<bool>("xml");
        QTest::newRow("shtml") << "/p/a.shtml" << true << false;
        QTest::newRow("xhtml") << "/p/a.XHTML" << true << false;
        QTest::newRow("htm") << "/p/a.htm" << true << false;
        QTest::newRow("php") << "/p/a.php" << false << false;
        QTest::newRow("xml") << "/p/a.xml" << false << true;
        QTest::newRow("xsd") << "/p/a.xsd" << false << true;
        // Neither kind, although such a file holds XML; questionForOtherEndings relies on this to
        // make CH2 ask.
        QTest::newRow("xslt") << "/p/a.xslt" << false << false;
        QTest::newRow("sgml") << "/p/a.sgml" << false << true;
    }
    void endings()
    {
        QFETCH(QString, caption);
        QFETCH(bool, html);
        QFETCH(bool, xml);
        QCOMPARE(hasDocumentEnding(caption, DocumentKind::Html), html);
        QCOMPARE(hasDocumentEnding(caption, DocumentKind::Xml), xml);
    }

    void questionForOtherEndings()
    {
        DocumentWindow* doc = m_frame->newDocument("<a/>");
        doc->setCaption("/tmp/page.xslt");
        m_dialogs->expectMessage(MsgAnswer::Cancel, "Active document is not valid XML file. Continue?");
        CH2(doc);
        QCOMPARE(vm::test::pageText(*doc->cdm1), QString("<a/>"));
        DocumentWindow* untitled = m_frame->newDocument("<a/>");
        CH2(untitled); // never asked; clean XML is tidied at once
        QVERIFY(vm::test::pageText(*untitled->cdm1).startsWith("<?xml"));
    }

    void mailTheDocument()
    {
        vm::test::MailerEnvironment mailer;
        QVERIFY(mailer.ready());
        DocumentWindow* untitled = m_frame->newDocument("x");
        // Without a file there is nothing to attach, so mailing stops at this message and the mail
        // program records nothing.
        m_dialogs->expectMessage(MsgAnswer::OK, "Save document before you proceed.");
        mnuFileMail(untitled);
        QVERIFY(mailer.recorded().isEmpty());

        DocumentWindow* doc = m_frame->newDocument("changed");
        doc->setCaption(mailer.page());
        doc->state().Dirty = true;
        mnuFileMail(doc);
        // The helper may still be running when mnuFileMail returns, hence the wait.
        QVERIFY(QTest::qWaitFor([&] { return !mailer.recorded().isEmpty(); }, 60000));
        QCOMPARE(QUrlQuery(QUrl(mailer.recorded())).queryItemValue("attach", QUrl::FullyDecoded), mailer.page());
        // Mailing passes on the path of the file and does not save the document, so the changed
        // mark stays set.
        QVERIFY(doc->state().Dirty);

        // Each failure is shown when the helper has ended.
        const auto failsWith = [&](const QString& words) {
            // The answer is scripted before the call, because the box can open as soon as the
            // helper ends. A pending count of 0 means that it has been shown.
            m_dialogs->expectMessage(MsgAnswer::OK, words);
            mnuFileMail(doc);
            return QTest::qWaitFor([&] { return m_dialogs->pending() == 0; }, 60000);
        };
        // The mail program fails: its own words are shown.
        qputenv("MAILEXIT", "1");
        QVERIFY(failsWith("no account is set up"));
        QCOMPARE(m_dialogs->requests().last().icon, vm::MsgIcon::Critical);

        // No mail program at all: xdg-email's message says what it could not open.
        qunsetenv("MAILER");
        QVERIFY(failsWith("no mail program is set up"));
        QVERIFY2(m_dialogs->requests().last().text.contains("xdg-email: no method available for opening 'mailto:"),
                 qPrintable(m_dialogs->requests().last().text));

        // The file is gone from disk.
        QFile::remove(mailer.page());
        // This case comes last, since the ones above need the page on disk.
        QVERIFY(failsWith("does not exist"));
    }

    void wrapSelectionWith()
    {
        DocumentWindow* doc = m_frame->newDocument("ab\ncd\nef");
        doc->cdm1->SetSel({0, 1, 1, 1});
        QVERIFY(doc->WrapSelectionWith("<b>", "</b>").isNull());
        QCOMPARE(vm::test::pageText(*doc->cdm1), QString("a<b>b\nc</b>d\nef"));
        int line = -1, column = -1;
        doc->cdm1->getCursorPosition(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 1);
        // A single Undo must take back both tags, so the two insertions have to form one undo
        // step.
        doc->cdm1->Undo();
        QCOMPARE(vm::test::pageText(*doc->cdm1), QString("ab\ncd\nef"));
    }

    void saveTextForMail()
    {
        vm::test::TestHome home;
        DocumentWindow* doc = m_frame->newDocument("<p>mail me</p>");
        const QString path = doc->SaveTextForMail(doc->cdm1);
        QCOMPARE(QFileInfo(path).fileName(), QString("Emailtmp.html"));
        QVERIFY(path.startsWith(vm::paths::tempDir()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<p>mail me</p>"));
    }

    void counts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("words");
        QTest::addColumn<qint64>("withSpaces");
        QTest::addColumn<qint64>("noSpaces");
        QTest::newRow("empty") << "" << 0ll << 0ll << 0ll;
        // "one two" gives 7 characters and "three" 5, so 12: the line break separates words but is
        // not counted. Without the one space 11 remain.
        QTest::newRow("crlf") << "one two\r\nthree" << 3ll << 12ll << 11ll;
        QTest::newRow("tab separates, still a character") << "a\tb" << 2ll << 3ll << 3ll;
        // Three spaces, a tab and four letters make 8. The last count drops the spaces but keeps
        // the tab, which leaves 5.
        QTest::newRow("leading blanks") << "   \tword" << 1ll << 8ll << 5ll;
        QTest::newRow("no-break space is no blank") << QString::fromUtf8("a\u00a0b") << 2ll << 3ll << 3ll;
        // The emoji takes two UTF-16 units in a QString yet counts as one character: 4 + 1 + 1 =
        // 6, or 5 without the space.
        QTest::newRow("non-ascii") << QString::fromUtf8("caf\u00e9 \U0001F600") << 2ll << 6ll << 5ll;
    }
    void counts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, words);
        QFETCH(qint64, withSpaces);
        QFETCH(qint64, noSpaces);
        QCOMPARE(countText(text), (TextCounts{words, withSpaces, noSpaces}));
    }

    void wordCountDialog()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("w.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Byte E9 is an accented e in Windows-1252. The file has 8 + 2 + 9 + 2 = 21 bytes, and 21
        // / 1024 rounds to the 0.02 KB expected below.
        f.write("caf\xe9 one\r\ntwo three\r\n");
        f.close();
        DocumentWindow* doc = OpenFileInNewDocument(path);
        QVERIFY(doc);
        const std::optional<TextStatistics> page = measureText(doc, false);
        QVERIFY(page);
        frmWordCountScript whole(doc, *page);
        QCOMPARE(whole.windowTitle(), doc->Caption());
        QCOMPARE(whole.lblWordCnt->text(), QString("4"));
        QCOMPARE(whole.lblPageCnt->text(), QLocale::system().toString(0.02) + " KB");
        // The closing line break starts a third, empty line.
        QCOMPARE(whole.lblLineCnt->text(), QString("3"));
        QCOMPARE(whole.Kopir(), QString("Size: %1 KB\r\nWords: 4\r\nCharacters (with spaces): 17\r\nCharacters (no spaces): 15\r\nLines: 3")
                                    .arg(QLocale::system().toString(0.02)));
        QCOMPARE(QApplication::clipboard()->text(), whole.Kopir());

        doc->cdm1->SetSel({0, 0, 0, 4});
        const std::optional<TextStatistics> selected = measureText(doc, false);
        QVERIFY(selected);
        frmWordCountScript selection(doc, *selected);
        QCOMPARE(selection.lblWordCnt->text(), QString("1"));
        QCOMPARE(selection.lblPageCnt->text(), QString("0 KB")); // four bytes in Windows-1252
        // The line count stays that of the whole document, though the selection covers four
        // characters of its first line.
        QCOMPARE(selection.lblLineCnt->text(), QString("3"));
    }

private:
    std::unique_ptr<ProofingFrame> m_frame;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    vm::test::TestHome m_home;
};

QTEST_MAIN(HooksTest)
#include "tst_hooks.moc"
