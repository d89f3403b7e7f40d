/*
 * Tests how a chosen file becomes an HTML document: picking the format from the name, converting,
 * adding the marker lines and opening the result in a window. Each test gets a new home folder,
 * document area and host with one open window, and queues the dialog answers before it calls the
 * import, which asks for them while it runs. The page document behind txTemp is state that
 * printing, previews and imports share, so several tests check what is left in it. Failed and
 * cancelled imports are judged by an unchanged number of windows.
 */
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/import.h"
#include "document/printing.h"
#include "editor/editorcontrol.h"
#include "platform/text/pagedocument.h"
#include "platform/windows/workprogress.h"
#include "support/pagetext.h"
#include "support/progresscancel.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/htmlmarks.h"
#include "utilities/pagesettings.h"

#include <QDeadlineTimer>
#include <QMdiArea>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace vm;

class ImportingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choice_data();
    void choice();
    void marks_data();
    void marks();
    void importFixture_data();
    void importFixture();
    void importFailure_data();
    void importFailure();
    void missingConverter();
    void cancelAfterPreview();
    void conversionAnswersAndCancels();
    void openPathComesToFront();
    void openConv_data();
    void openConv();
    void pageRecordFile();

private:
    int documentCount() const { return m_host->documentWindows().size(); }
    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<QMdiArea> m_area;
    // Holds plain pointers to the area, so it has to be destroyed before m_area.
    std::unique_ptr<DocumentHost> m_host;
};

// The area comes before the host, which is handed its pointer. If no window can be opened, the
// failed check makes Qt Test skip the test itself, so tests can count on an active document.
void ImportingTest::init()
{
    m_home = std::make_unique<test::TestHome>();
    m_area = std::make_unique<QMdiArea>();
    m_host = std::make_unique<DocumentHost>(m_area.get(), m_area.get());
    QVERIFY(NewDocumentWindow());
}

// Takes things down in the reverse order of init, so the host never outlives the area it points
// to.
void ImportingTest::cleanup()
{
    m_host.reset();
    m_area.reset();
    m_home.reset();
}

// The last column is the number behind the format value, so these rows also fail if the values are
// renumbered.
void ImportingTest::choice_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    QTest::newRow("doc") << "/d/a.doc" << "/d/a.doc" << 9;
    QTest::newRow("rtf upper") << "/d/A.RTF" << "/d/A.RTF" << 5;
    QTest::newRow("htm") << "/d/a.htm" << "/d/a.htm" << 4;
    QTest::newRow("HTML") << "/d/a.HTML" << "/d/a.HTML" << 4;
    QTest::newRow("txt") << "/d/a.txt" << "/d/a.txt" << 1;
    QTest::newRow("TXM is text") << "/d/a.TXM" << "/d/a.TXM" << 1;
    QTest::newRow("no ending") << "/d/readme" << "/d/readme" << 1;
    // A surrounding pair of quotes is taken off the path; the row below shows that a single one
    // stays part of it, with the ending still recognised.
    QTest::newRow("quoted") << "\"/d/my file.rtf\"" << "/d/my file.rtf" << 5;
    QTest::newRow("one quote kept") << "\"/d/a.doc" << "\"/d/a.doc" << 9;
}

void ImportingTest::choice()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QFETCH(int, format);
    const ImportChoice c = importChoice(chosen);
    QCOMPARE(c.path, path);
    QCOMPARE(int(c.format), format);
}

void ImportingTest::marks_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("marked");
    QTest::newRow("after head") << "<html><head>\n<title>t</title>\n</head>\n"
                                << "<html><head>\nG\nH\n<title>t</title>\n</head>\n";
    // The added lines take over the line ending of the page: after a CR LF line, G and H end in CR
    // LF as well.
    QTest::newRow("head with attributes, CR LF") << "<HTML>\r\n<HEAD lang=\"en\">\r\n<body>\r\n"
                                                 << "<HTML>\r\n<HEAD lang=\"en\">\r\nG\r\nH\r\n<body>\r\n";
    QTest::newRow("no head") << "<p>x</p>\n" << "G\nH\n<p>x</p>\n";
    // A search for "<head" alone would also hit <header>. Here the lines must go to the top, as
    // for a page without a head.
    QTest::newRow("header is not head") << "<header>\n" << "G\nH\n<header>\n";
}

void ImportingTest::marks()
{
    QFETCH(QString, html);
    QFETCH(QString, marked);
    QCOMPARE(markConvertedHtml(html, QStringLiteral("G"), QStringLiteral("H")), marked);
    // Does not depend on the row. It fixes the form of the generator line: 2 and 15 are joined by
    // a dot to 2.15.
    QCOMPARE(generatorLine(2, 15), QStringLiteral("<!-- written by Velmorane 2.15 -->"));
}

void ImportingTest::importFixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("text") << "cp1252.txt";
    QTest::newRow("html") << "sample.html";
    QTest::newRow("rtf") << "sample.rtf";
    QTest::newRow("doc") << "sample.doc";
}

// Imports one sample of each format through the menu command and compares the new window with a
// fresh conversion of the same file. The new document has to be untitled and dirty, since its HTML
// has not been saved anywhere.
void ImportingTest::importFixture()
{
    QFETCH(QString, file);
    DocumentWindow* current = ActiveDocument();
    QVERIFY(current);
    // Text left over from a print must not leak into the import.
    txTemp(current).setText(QStringLiteral("LEFTOVER"));
    test::ScriptedDialogs dialogs;
    dialogs.expectOpenFile({test::fixture(QStringLiteral("utilities/") + file)});
    const int before = documentCount();
    mnuFileImport(current);
    QCOMPARE(dialogs.messageTexts(), QStringList());
    QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Import"));
    QCOMPARE(dialogs.requests().at(0).filter, ImportFilter);
    QCOMPARE(documentCount(), before + 1);
    DocumentWindow* doc = ActiveDocument();
    QVERIFY(doc != current);
    QVERIFY(doc->isUntitled());
    QVERIFY(doc->state().Dirty);
    QVERIFY(!doc->cdm1->Language().isEmpty());
    const QString text = vm::test::pageText(*doc->cdm1);
    // An accented letter and the euro sign show that the characters of each source format came
    // through the conversion intact.
    QVERIFY2(text.contains(QString::fromUtf8("caf\xc3\xa9")), qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8("\xe2\x82\xac")));
    QVERIFY(!text.contains(QStringLiteral("LEFTOVER")));
    QCOMPARE(text.count(generatorLine()), 1);
    QCOMPARE(text.count(ImportHintLine), 1);
    // Every line of the converted HTML is still there, in order, around the two new ones.
    QStringList lines = text.split(QLatin1Char('\n'));
    const qsizetype at = lines.indexOf(generatorLine());
    QVERIFY(at >= 0);
    QCOMPARE(lines.at(at + 1), ImportHintLine);
    // The marker has to follow the line with <head>, so it can't be the first line; at - 1 relies
    // on that.
    QVERIFY(lines.at(at - 1).contains(QLatin1String("<head>"), Qt::CaseInsensitive));
    lines.remove(at, 2);
    // With the two added lines taken out, the rest must equal what the page document yields for
    // the same file. The bare file name is enough for importChoice, because the ending picks the
    // format.
    txTemp(current).load(test::fixture(QStringLiteral("utilities/") + file), importChoice(file).format);
    QCOMPARE(lines.join(QLatin1Char('\n')), txTemp(current).toHtml());
    // Lines count from 0, so the new document opens with its selection at the top.
    QCOMPARE(doc->cdm1->GetSel(true).StartLineNo, 0);
    // The page document is left empty.
    txTemp(current).setText(QString());
}

void ImportingTest::importFailure_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("rtf that is not rtf") << "not-rtf.rtf" << "Rich Text";
    QTest::newRow("missing") << "gone.txt" << "";
}

// A file that can't be loaded must end in one error message with its path, and in no new window.
void ImportingTest::importFailure()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString path = test::fixture(QStringLiteral("utilities/") + file);
    test::ScriptedDialogs dialogs;
    dialogs.expectOpenFile({path});
    dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("Error loading file: ") + path);
    const int before = documentCount();
    mnuFileImport(ActiveDocument());
    // Nothing pending means that both the file dialog and the error message really came up.
    QCOMPARE(dialogs.pending(), 0);
    QVERIFY(dialogs.messageTexts().at(0).contains(reason));
    QCOMPARE(documentCount(), before);
}

void ImportingTest::missingConverter()
{
    const QByteArray path = qgetenv("PATH");
    // With PATH pointing at the test home only, the unrtf program can't be found.
    qputenv("PATH", m_home->path().toUtf8());
    test::ScriptedDialogs dialogs;
    dialogs.expectOpenFile({test::fixture(QStringLiteral("utilities/sample.rtf"))});
    dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("unrtf"));
    const int before = documentCount();
    mnuFileImport(ActiveDocument());
    // Restored before the checks, because a failed QCOMPARE leaves the function at once and later
    // tests would run with the wrong PATH.
    qputenv("PATH", path);
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(documentCount(), before);
}

void ImportingTest::cancelAfterPreview()
{
    DocumentWindow* current = ActiveDocument();
    current->cdm1->SetText(QStringLiteral("document text"));
    dajPP(current); // what a preview or print leaves behind
    test::ScriptedDialogs dialogs;
    // An empty list of files stands for a cancelled dialog. Even then the import has to clear what
    // dajPP left in the page document.
    dialogs.expectOpenFile({});
    const int before = documentCount();
    mnuFileImport(current);
    QCOMPARE(documentCount(), before);
    QVERIFY(txTemp(current).isEmpty());
}

// The conversion runs on a thread of its own: the window answers meanwhile, and its Cancel is
// heard while it runs (a cancelled import makes no document). The conversion is held until the
// Cancel is heard, however fast the machine reaches the step that cannot stop.
void ImportingTest::conversionAnswersAndCancels()
{
    // Atomic because the hook writes it on the conversion thread while the test reads it on its
    // own.
    std::atomic<bool> heard = false;
    beforeImportConversionForTests([&heard](const std::function<bool()>& keepGoing) {
        // The limit of 60 seconds turns a Cancel that never arrives into a failed test instead of
        // an endless loop.
        const QDeadlineTimer bound(60'000);
        while (keepGoing() && !bound.hasExpired())
            QThread::msleep(1);
        // Asked again after the loop, so running out of time leaves heard false and only a real
        // Cancel sets it.
        heard = !keepGoing();
    });
    // The hook refers to the local variable heard, so it must be gone before this function
    // returns, also when a check fails halfway. The guard is declared after heard and therefore
    // runs before heard is destroyed.
    const auto unhook = qScopeGuard([] { beforeImportConversionForTests({}); });
    const QString path = m_home->path() + QStringLiteral("/big.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 40,000 paragraphs of 31 bytes make about 1.24 million bytes of HTML.
    QVERIFY(file.write("<html><body>" + QByteArray("<p>a paragraph of the page</p>\n").repeated(40'000) + "</body></html>") > 0);
    file.close();
    test::ScriptedDialogs dialogs;
    dialogs.expectOpenFile({path});
    const WorkProgress::ShownAtOnceForTests atOnce;
    // Has to be in place before the import starts, since mnuFileImport returns only when the
    // import is over.
    const test::ProgressCanceller cancel(QStringLiteral("Converting"));
    const int before = documentCount();
    mnuFileImport(ActiveDocument());
    QVERIFY(cancel.cancelled());
    QVERIFY(heard);
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.messageTexts(), QStringList());
    QCOMPARE(documentCount(), before);
}

// Importing a file that is already open brings its window to the front instead of converting it
// again. The call returns false, asks nothing and leaves the page document of the other window
// empty.
void ImportingTest::openPathComesToFront()
{
    const QString path = test::fixture(QStringLiteral("utilities/sample.html"));
    DocumentWindow* open = OpenFileInNewDocument(path);
    QVERIFY(open);
    QVERIFY(NewDocumentWindow());
    DocumentWindow* other = ActiveDocument();
    QVERIFY(other != open);
    test::ScriptedDialogs dialogs;
    QString chosen = path;
    QVERIFY(!ImportDocumentDialog(other, chosen));
    QCOMPARE(ActiveDocument(), open);
    QCOMPARE(dialogs.requests().size(), 0);
    QVERIFY(txTemp(other).isEmpty());
}

void ImportingTest::openConv_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<bool>("fixture");
    QTest::newRow("the sample page") << QByteArray() << 0 << true;
    // Over a megabyte: the memory rule is asked for the copy the mark is made of.
    QTest::newRow("a page over a megabyte") << QByteArray("<p>a line of the page</p>\n") << 80'000 << false;
}

void ImportingTest::openConv()
{
    QFETCH(QByteArray, body);
    QFETCH(int, repeats);
    QFETCH(bool, fixture);
    QTemporaryDir dir;
    QString path = test::fixture(QStringLiteral("utilities/sample.html"));
    // What has to follow the two added lines. For the sample only this beginning is compared,
    // while the generated page is compared to its last character.
    QByteArray rest = "<title>Sample</title>";
    if (!fixture) {
        path = dir.filePath(QStringLiteral("big.html"));
        rest = "<title>Big</title>\n</head>\n<body>\n" + body.repeated(repeats) + "</body>\n</html>\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("<html>\n<head>\n" + rest) > 0);
    }
    DocumentWindow* current = ActiveDocument();
    // Unlike the menu import, this fills the window it is given, so the text is read back from the
    // same one.
    QVERIFY(OpenConv(current, path));
    const QString page = test::pageText(*current->cdm1);
    // The page gets the generator line as in an import, but ConvHintLine as its second line in
    // place of ImportHintLine.
    const QString marked = QStringLiteral("<html>\n<head>\n") + generatorLine() + u'\n' + ConvHintLine + u'\n';
    QVERIFY(page.startsWith(marked));
    if (fixture)
        QVERIFY(page.mid(marked.size()).startsWith(QString::fromLatin1(rest)));
    else
        QVERIFY(page.mid(marked.size()) == QString::fromLatin1(rest));
}

void ImportingTest::pageRecordFile()
{
    const QString path = m_home->path() + QStringLiteral("/page.txm");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    // QDataStream writes big-endian unless told otherwise, and the record is read as
    // little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    // The casts fix the size of each field: seven of 4 bytes and one of 2 put 30 bytes before the
    // HTML. A plain 4 at the end would take 4 bytes and shift the text.
    out << qint32(23) << qint32(100) << qint32(200) << qint32(300) << qint32(400) << qint32(20160) << qint32(12240)
        << qint16(4);
    // Written to the file directly, because the stream operator would put a length before the text
    // and a zero byte after it.
    f.write("<p>record</p>");
    f.close();
    DocumentWindow* window = ActiveDocument();
    // The HTML is the return value, while the numbers of the record go into pageSettings(): the
    // second becomes the left margin, the sixth the paper height and the last the paper size
    // index.
    const std::optional<QByteArray> html = LoadImportFile(window, path, PageLoadFormat::PageRecord);
    QVERIFY(html && html->contains(">record<"));
    QCOMPARE(pageSettings().PageMarginLeft, 100);
    QCOMPARE(pageSettings().PaperHeight, 20160);
    QCOMPARE(pageSettings().PaperSizeIndex, qint16(4));

    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\x07\0\0\0rest");
    f.close();
    test::ScriptedDialogs dialogs;
    dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("Error Opening File: ") + path);
    // A refused file gives an empty result after the message.
    QVERIFY(!LoadImportFile(window, path, PageLoadFormat::PageRecord));
    QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Wrong file type"));
}

QTEST_MAIN(ImportingTest)
#include "tst_importing.moc"
