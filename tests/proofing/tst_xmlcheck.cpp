#include "proofingframe.h"
#include "support/pagetext.h"

#include "proofing/xml/frmparse.h"
#include "proofing/xml/frmxmlgrana.h"
#include "proofing/xml/xmlparse.h"
#include "proofing/xml/xmltree.h"
#include "proofing/xml/xmltreemodel.h"
#include "proofing/xml/xmlworker.h"
#include "editor/textcopy.h"
#include "platform/text/memorybudget.h"
#include "platform/windows/paintthread.h"
#include "support/childprocess.h"
#include "support/ownprocess.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "support/threadlimit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTextEdit>
#include <QTreeView>
#include <QTemporaryDir>
#include <QtTest>

#include <libxml/xmlmemory.h>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <fcntl.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

using namespace vm::proofing;

namespace {
QString dataDir() { return vm::test::fixture("proofing"); }

// Twelve lines, the last one broken.
QByteArray brokenOnLine12(const QByteArray& eol)
{
    QByteArray text = "<?xml version=\"1.0\"?>" + eol + "<root>" + eol;
    for (int i = 3; i <= 11; ++i)
        text += "  <item>" + QByteArray::number(i) + "</item>" + eol;
    text += "  <bad></root>" + eol;
    return text;
}

// A file "t.xml" in the folder holding the bytes.
QString writtenFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("t.xml");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Whether the tree window has read its document. A small one is read in the command's own turn
// only when that turn is quick; on a busy machine the rest comes in later turns.
bool treeRead(frmXmlGrana* w)
{
    return QTest::qWaitFor([w] { return !w->isLoading(); }, vm::test::kLongWaitMs);
}

QByteArray utf16(const QString& text, bool bigEndian, bool bom)
{
    return QStringEncoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                          bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default)(text);
}

// One tree node as the view shows it: the node it hangs from (its adding index), text, image.
struct TreeRow {
    int parent = -1;
    QString text;
    int image = 0;
    bool operator==(const TreeRow&) const = default;
};
char* toString(const TreeRow& r)
{
    return QTest::toString(QStringLiteral("(%1, \"%2\", %3)").arg(r.parent).arg(r.text).arg(r.image));
}

QList<TreeRow> rowsOf(const XmlTreeNodes& nodes)
{
    QList<TreeRow> rows;
    for (int i = 0; i < nodes.count(); ++i)
        rows.append({nodes.parent(i), nodes.text(i).toString(), nodes.image(i)});
    return rows;
}

// The editor's selection each time the watched widget is painted.
struct SelectionAtPaint : QObject {
    explicit SelectionAtPaint(DocumentWindow* doc) : doc(doc) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            selections << vm::test::selectionText(*doc->cdm1);
        return false;
    }
    DocumentWindow* doc;
    QStringList selections;
};

// Blocks libxml2 holds, once it allocates through these.
std::atomic<long> g_blocks{0};
long g_blocksBefore = 0;
void countedFree(void* p)
{
    if (p)
        --g_blocks;
    std::free(p);
}
void* countedMalloc(size_t size)
{
    ++g_blocks;
    return std::malloc(size);
}
void* countedRealloc(void* p, size_t size)
{
    if (!p)
        ++g_blocks;
    return std::realloc(p, size);
}
char* countedStrdup(const char* s)
{
    ++g_blocks;
    return strdup(s);
}

QList<TreeRow> treeRows(const QByteArray& text, const QString& baseUrl = "doc.xml")
{
    XmlTreeReader reader(text, baseUrl, "R");
    while (!reader.step(1000)) {
    }
    return rowsOf(reader.take());
}
}

class XmlCheckTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // What runs in a process of its own goes side by side with the rest.
        vm::test::startInOwnProcesses({"checkedTreeFreedBeforeExit", "treeOfAFileTooLargeForMemory:fits",
                                       "treeOfAFileTooLargeForMemory:too large"});
    }

    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("refused");
        const QByteArray dtdDoc = "<!DOCTYPE note SYSTEM \"note.dtd\">\n";
        const QByteArray xsdDoc = "<note xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"note.xsd\">";
        QTest::newRow("well formed") << QByteArray("<a><b/></a>") << false << 0 << "";
        QTest::newRow("empty") << QByteArray() << true << 1 << "";
        QTest::newRow("binary") << QByteArray("\x01\x02\xff", 3) << true << 1 << "";
        QTest::newRow("internal subset valid") << QByteArray("<!DOCTYPE a [<!ELEMENT a EMPTY>]>\n<a/>") << false << 0 << "";
        QTest::newRow("internal subset invalid") << QByteArray("<!DOCTYPE a [<!ELEMENT a EMPTY>]>\n<a>\n<b/></a>") << true << 3 << "";
        QTest::newRow("local dtd valid") << dtdDoc + "<note><to>x</to><body>y</body></note>" << false << 0 << "";
        QTest::newRow("local dtd invalid") << dtdDoc + "<note>\n<body>y</body></note>" << true << 3 << "";
        QTest::newRow("local xsd valid") << xsdDoc + "<to>x</to><body>y</body></note>" << false << 0 << "";
        QTest::newRow("local xsd invalid") << xsdDoc + "\n<body>y</body></note>" << true << 2 << "";
        QTest::newRow("remote dtd not fetched") << QByteArray("<!DOCTYPE a SYSTEM \"http://192.0.2.1/a.dtd\">\n<a/>") << false << 0
                                                << "http://192.0.2.1/a.dtd";
        QTest::newRow("external entity not fetched")
            << QByteArray("<!DOCTYPE a [<!ELEMENT a ANY><!ENTITY e SYSTEM \"http://192.0.2.1/e.xml\">]>\n<a>&e;</a>") << false << 0
            << "http://192.0.2.1/e.xml";
        QTest::newRow("mis-declared encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"bogus-enc\"?>\n<a/>") << true << 1 << "";
        QTest::newRow("latin-1 broken") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\xe9\n<b></a>") << true << 3
                                        << "";
        QTest::newRow("utf-16 broken") << QByteArray("\xff\xfe<\0a\0>\0\n\0<\0b\0>\0<\0/\0a\0>\0", 24) << true << 2 << "";
        // Finished elements are let go while a verdict is read: what comes after them still
        // sees the namespaces, IDs and text it depends on.
        QByteArray records; // lines 2 to 3001
        for (int i = 0; i < 3000; ++i)
            records += "<p:e n=\"" + QByteArray::number(i) + "\">t<i>x</i>&amp;t<!-- c --></p:e>\n";
        const QByteArray top = "<r xmlns:p=\"urn:p\">\n";
        QTest::newRow("many records") << top + records + "<p:last/></r>" << false << 0 << "";
        QTest::newRow("undeclared prefix late") << top + records + "<q:last/></r>" << true << 3002 << "";
        QTest::newRow("broken late") << top + records + "<p:last></r>" << true << 3002 << "";
        // A DOCTYPE makes the one read a validating one: the first problem met is the one shown.
        QByteArray declared; // lines 2 to 3001
        for (int i = 0; i < 3000; ++i)
            declared += "<e n=\"" + QByteArray::number(i) + "\">t<i>x</i>&amp;t<!-- c --></e>\n";
        const QByteArray subset = "<!DOCTYPE r [<!ELEMENT r (e*)><!ELEMENT e (#PCDATA|i)*><!ELEMENT i (#PCDATA)>"
                                  "<!ATTLIST e n CDATA #REQUIRED r IDREF #IMPLIED k ID #IMPLIED>]><r>\n";
        QTest::newRow("declared records") << subset + declared + "</r>" << false << 0 << "";
        QTest::newRow("declared records, undeclared late") << subset + declared + "<i/></r>" << true << 3002 << "";
        QTest::newRow("declared records, attribute missing late") << subset + declared + "<e/></r>" << true << 3002 << "";
        QTest::newRow("declared records, reference to no ID") << subset + declared + "<e n=\"x\" r=\"none\"/></r>" << true << 3002 << "";
        QTest::newRow("invalid before broken")
            << QByteArray("<!DOCTYPE a [<!ELEMENT a (b)*><!ELEMENT b EMPTY>]>\n<a>\n<c/>\n</a") << true << 3 << "";
        // IDs stay known, and elements referring to them stay, while the tree is let go.
        const QByteArray idSubset = "<!DOCTYPE r [<!ELEMENT r (e|g)*><!ELEMENT g (e*)><!ELEMENT e (#PCDATA)>"
                                    "<!ATTLIST e k ID #IMPLIED r IDREF #IMPLIED rs IDREFS #IMPLIED>]><r>\n";
        QByteArray keyed; // lines 2 to 3001, each record with an ID
        for (int i = 0; i < 3000; ++i)
            keyed += "<g><e k=\"k" + QByteArray::number(i) + "\">t</e></g>\n";
        QTest::newRow("IDs, references to early ones")
            << idSubset + "<g><e r=\"k0\" rs=\"k1 k2\"/></g>\n" + keyed + "<e r=\"k2999\"/></r>" << false << 0 << "";
        QTest::newRow("IDs, duplicate late") << idSubset + keyed + "<g><e k=\"k7\"/></g></r>" << true << 3002 << "";
        QTest::newRow("IDs, early reference to no ID") << idSubset + "<g><e r=\"nowhere\">t</e></g>\n" + keyed + "</r>" << true << 2 << "";
        QTest::newRow("IDs, one of references to no ID")
            << idSubset + keyed + "<e rs=\"k1 nowhere\">\n</e>\n<e/></r>" << true << 3002 << "";
        QTest::newRow("duplicate xml:id late")
            << "<r xmlns:p=\"urn:p\"><a xml:id=\"k\"/>\n" + records + "<b xml:id=\"k\"/></r>" << true << 3002 << "";
    }
    void verdicts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, failed);
        QFETCH(int, line);
        QFETCH(QString, refused);
        const XmlParseOutcome outcome = parseXml(text, dataDir() + "/doc.xml", true);
        QCOMPARE(outcome.failed, failed);
        if (failed)
            QCOMPARE(outcome.error.line, line);
        QCOMPARE(outcome.error.file, QString()); // every problem here is the document's own
        QCOMPARE(outcome.refusedFetches.join(' ').contains(refused), true);
        if (refused.isEmpty())
            QVERIFY(outcome.refusedFetches.isEmpty());

        // A check for the verdict alone ends the same way, report included.
        const XmlParseOutcome checked = checkXml(text, dataDir() + "/doc.xml");
        QVERIFY(!checked.doc);
        QCOMPARE(checked.failed, outcome.failed);
        QCOMPARE(checked.error.code, outcome.error.code);
        QCOMPARE(checked.error.reason, outcome.error.reason);
        QCOMPARE(checked.error.line, outcome.error.line);
        QCOMPARE(checked.error.column, outcome.error.column);
        QCOMPARE(checked.error.srcText, outcome.error.srcText);
        QCOMPARE(checked.error.file, outcome.error.file);
        QCOMPARE(checked.refusedFetches, outcome.refusedFetches);
    }

    // The report shows the failing line as the document's text, whatever its encoding.
    void failingLineInTheDocumentsText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("shown");
        const QString brokenCafe = QString::fromUtf8("<a>\r\n<b>caf\u00e9 \u20ac</c>\r\n</a>");
        const QString cafe = QString::fromUtf8("<b>caf\u00e9 \u20ac</c>");
        QTest::newRow("utf-8") << brokenCafe.toUtf8() << false << 2 << cafe;
        QTest::newRow("utf-16le bom") << utf16(brokenCafe, false, true) << false << 2 << cafe;
        QTest::newRow("utf-16be bom") << utf16(brokenCafe, true, true) << false << 2 << cafe;
        QTest::newRow("utf-16le declared, no bom")
            << utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + brokenCafe, false, false) << false << 3 << cafe;
        QTest::newRow("latin-1 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\xe9<b></a>") << false
                                          << 2 << QString::fromUtf8("<a>caf\u00e9<b></a>");
        QTest::newRow("windows-1252 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>\x80 caf\xe9<b></a>")
                                               << false << 2 << QString::fromUtf8("<a>\u20ac caf\u00e9<b></a>");
        QTest::newRow("undeclared latin-1") << QByteArray("<a>\n<b>caf\xe9</b>\n</a>") << false << 2 << QString::fromUtf8("<b>caf\u00e9</b>");
        QTest::newRow("iso-8859-2 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<a>\xb9\xe8<b></a>") << false
                                             << 2 << QString::fromUtf8("<a>\u0161\u010d<b></a>");
        // The parser keeps to UTF-8 where the declaration names what the bytes cannot be.
        QTest::newRow("ascii labelled utf-16") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>\n<b></a>") << false << 1
                                               << QString("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
        QTest::newRow("malformed declaration") << QByteArray("<?xml encoding=\"UTF-16\" version=\"1.0\"?>\n<a/>") << false << 1
                                               << QString("<?xml encoding=\"UTF-16\" version=\"1.0\"?>");
        QTest::newRow("decoded text keeps its utf-8")
            << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\u00e9<b></a>").toUtf8() << true << 2
            << QString::fromUtf8("<a>caf\u00e9<b></a>");
    }
    void failingLineInTheDocumentsText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        QFETCH(int, line);
        QFETCH(QString, shown);
        const XmlParseOutcome outcome = parseXml(bytes, "doc.xml", true, decoded ? XmlBytes::DecodedText : XmlBytes::AsDeclared);
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.error.line, line);
        QCOMPARE(outcome.error.srcText, shown);
        if (!decoded)
            QCOMPARE(checkXml(bytes, "doc.xml").error.srcText, shown);
    }

    void entityBombEndsInAnError()
    {
        QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
        QByteArray previous = "lol";
        for (int i = 1; i <= 9; ++i) {
            bomb += "<!ENTITY lol" + QByteArray::number(i) + " \"";
            for (int j = 0; j < 10; ++j)
                bomb += "&" + previous + ";";
            bomb += "\">\n";
            previous = "lol" + QByteArray::number(i);
        }
        bomb += "]>\n<lolz>&lol9;</lolz>\n";
        QElapsedTimer timer;
        timer.start();
        const XmlParseOutcome outcome = parseXml(bomb, "bomb.xml", true);
        QVERIFY(timer.elapsed() < 20000);
        Q_UNUSED(outcome); // either refused or left unexpanded: never a hang
    }

    void reportRuns()
    {
        const XmlParseOutcome outcome = parseXml(brokenOnLine12("\r\n"), "doc.xml", true);
        QVERIFY(outcome.failed);
        const QList<ReportRun> runs = parseErrorReport(outcome.error);
        QCOMPARE(runs.size(), 9);
        QCOMPARE(runs[0], (ReportRun{"ERROR Found! \r\n", false, {}}));
        QCOMPARE(runs[2], (ReportRun{QString::number(outcome.error.code) + "\r\n", true, {}}));
        QVERIFY(runs[4].bold && runs[4].text.endsWith("\r\n") && !runs[4].text.endsWith("\r\n\r\n"));
        QCOMPARE(runs[5], (ReportRun{"Line: 12\r\n", false, QColor(255, 0, 0)}));
        QCOMPARE(runs[7], (ReportRun{"Error Src: ", false, QColor(0, 0, 0)}));
        QCOMPARE(runs[8], (ReportRun{"  <bad></root>", true, QColor(0, 0, 0)}));
    }

    void parserWindowMarksTheLine_data()
    {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CRLF") << QByteArray("\r\n");
    }
    void parserWindowMarksTheLine()
    {
        QFETCH(QByteArray, eol);
        vm::test::TestHome home;
        ProofingFrame frame;
        DocumentWindow* doc = frame.newDocument(QString::fromUtf8(brokenOnLine12(eol)));
        frmParse* w = frmParse::showFor(doc);
        // The report is painted before the line is marked (which styles every line above it).
        SelectionAtPaint painted(doc);
        w->txtOutput->viewport()->installEventFilter(&painted);
        QTRY_COMPARE(w->lb1->text(), QString("12"));
        QVERIFY(w->txtOutput->toPlainText().startsWith("ERROR Found! \nError Code: "));
        QVERIFY(w->txtOutput->toPlainText().contains("Line: 12\n"));
        QTRY_VERIFY(!painted.selections.isEmpty());
        QCOMPARE(painted.selections.first(), QString());
        QTRY_COMPARE(vm::test::selectionText(*doc->cdm1), QString::fromUtf8("  <bad></root>" + eol));

        doc->cdm1->SetText("<root/>");
        w->Command1->click();
        QTRY_COMPARE(w->txtOutput->toPlainText(), QString("\nNo Errors Found"));
        QCOMPARE(w->lb1->text(), QString());
        delete w;
    }

    // The window validates the bytes the document is saved in, and shows the line as the editor does.
    void parserWindowShowsTheLineAsEdited_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("utf-16") << utf16(QString::fromUtf8("<a>\n<b>caf\u00e9 \u20ac</c>\n</a>\n"), false, true);
        QTest::newRow("windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>\n<b>caf\xe9 \x80</c>\n</a>\n");
    }
    void parserWindowShowsTheLineAsEdited()
    {
        QFETCH(QByteArray, file);
        vm::test::TestHome home;
        ProofingFrame frame;
        QTemporaryDir dir;
        DocumentWindow* doc = OpenFileInNewDocument(writtenFile(dir, file));
        QVERIFY(doc);
        frmParse* w = frmParse::showFor(doc);
        QTRY_VERIFY2(w->txtOutput->toPlainText().endsWith(QString::fromUtf8("Error Src: <b>caf\u00e9 \u20ac</c>")),
                     qPrintable(w->txtOutput->toPlainText()));
        QTRY_COMPARE(vm::test::selectionText(*doc->cdm1).trimmed(), QString::fromUtf8("<b>caf\u00e9 \u20ac</c>"));
        delete w;
    }

    // A byte that is not UTF-8, kept in a page read as UTF-8, is checked as Save writes it back:
    // an encoding error on its line, as browsers find it.
    void strayByteCheckedAsSaved()
    {
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        ProofingFrame frame;
        QTemporaryDir dir;
        dialogs.expectMessage(vm::MsgAnswer::OK, "browsers show an encoding error");
        DocumentWindow* doc = OpenFileInNewDocument(writtenFile(dir, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>\n"
                                                                     "<b>caf\xE9</b>\n</a>\n"));
        QVERIFY(doc);
        frmParse* w = frmParse::showFor(doc);
        QTRY_COMPARE(w->lb1->text(), QString("3"));
        QVERIFY2(w->txtOutput->toPlainText().startsWith("ERROR Found!"), qPrintable(w->txtOutput->toPlainText()));
        delete w;
    }

    // A DTD or schema the document names but that was not read is named in the verdict.
    void unreadGrammarsNamed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("line");
        const QByteArray xsi = "<note xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=";
        QTest::newRow("local dtd read") << QByteArray("<!DOCTYPE note SYSTEM \"note.dtd\">\n<note><to>x</to><body>y</body></note>")
                                        << false << "";
        QTest::newRow("local dtd missing") << QByteArray("<!DOCTYPE note SYSTEM \"gone.dtd\">\n<note/>") << false
                                           << "The DTD \"gone.dtd\" could not be read, so the document was not validated against it.";
        QTest::newRow("remote dtd") << QByteArray("<!DOCTYPE a PUBLIC \"-//X//DTD A//EN\" \"http://192.0.2.1/a.dtd\">\n<a/>") << false
                                    << "The DTD \"http://192.0.2.1/a.dtd\" was not fetched (files on the network are not read), "
                                       "so the document was not validated against it.";
        QTest::newRow("remote dtd, not well-formed") << QByteArray("<!DOCTYPE a SYSTEM \"http://192.0.2.1/a.dtd\">\n<a>") << true << "";
        QTest::newRow("local schema missing") << xsi + "\"gone.xsd\"><to>x</to></note>" << false
                                              << "The schema \"gone.xsd\" could not be read, so the document was not validated against it.";
        QTest::newRow("local schema read") << xsi + "\"note.xsd\"><to>x</to><body>y</body></note>" << false << "";
        QTest::newRow("dtd and schema missing") << "<!DOCTYPE note SYSTEM \"gone.dtd\">\n" + xsi + "\"gone.xsd\"><to>x</to></note>" << false
                                                << "The DTD \"gone.dtd\" could not be read, so the document was not validated against it.|"
                                                   "The schema \"gone.xsd\" could not be read, so the document was not validated against it.";
    }
    void unreadGrammarsNamed()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, failed);
        QFETCH(QString, line);
        const XmlParseOutcome outcome = checkXml(text, dataDir() + "/doc.xml");
        QCOMPARE(outcome.failed, failed);
        QStringList lines;
        for (const UnreadGrammar& grammar : outcome.unreadGrammars)
            lines << unreadGrammarLine(grammar);
        QCOMPARE(lines.join('|'), line);
        if (failed)
            return;

        vm::test::TestHome home;
        ProofingFrame frame;
        QTemporaryDir dir;
        QVERIFY(QFile::copy(dataDir() + "/note.dtd", dir.filePath("note.dtd")));
        QVERIFY(QFile::copy(dataDir() + "/note.xsd", dir.filePath("note.xsd")));
        DocumentWindow* doc = OpenFileInNewDocument(writtenFile(dir, text));
        QVERIFY(doc);
        frmParse* w = frmParse::showFor(doc);
        QTRY_VERIFY(!w->isChecking());
        // A check that left a grammar unread never opens with a pass.
        QCOMPARE(w->txtOutput->toPlainText(), line.isEmpty() ? QString("\nNo Errors Found")
                                                             : "\nValidation Incomplete\n" + QString(line).replace('|', '\n')
                                                                   + "\nThe rest of the check found no errors.");
        QCOMPARE(w->lb1->text(), QString());
        delete w;
    }

    // A DTD or schema that does not itself parse is named with its own line, never taken for
    // the document's.
    void grammarFaultsNamedAsTheGrammars_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("grammar"); // written as g.dtd and g.xsd beside the document
        QTest::addColumn<int>("line");           // in the grammar, for a failed document
        QTest::addColumn<QString>("shown");      // that line of the grammar, or the unread-grammar line
        const QByteArray dtdBroken = "<!ELEMENT note (to, body)>\n<!ELEMENT to (#PCDATA)>\n<!ELEMENT body (#PCDATA)>\n\n"
                                     "<!ELEMENT oops (to,>\n";
        QTest::newRow("dtd not well-formed") << QByteArray("<!DOCTYPE note SYSTEM \"g.dtd\">\n<note><to>x</to><body>y</body></note>")
                                             << dtdBroken << 5 << "<!ELEMENT oops (to,>";
        const QByteArray xsi = "<note xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"g.xsd\">"
                               "<to>x</to></note>";
        QTest::newRow("schema not well-formed")
            << xsi << QByteArray("<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n<xs:element>\n")
            << 0 << "The schema \"g.xsd\" could not be read (g.xsd, line 4: ";
        QTest::newRow("schema not a schema")
            << xsi << QByteArray("<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                                 "<xs:element/>\n</xs:schema>\n")
            << 0 << "The schema \"g.xsd\" could not be read (g.xsd, line 3: ";
    }
    void grammarFaultsNamedAsTheGrammars()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, grammar);
        QFETCH(int, line);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        for (const char* name : {"g.dtd", "g.xsd"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(grammar) == grammar.size());
        }
        const QString path = writtenFile(dir, text);
        for (const XmlParseOutcome& outcome : {parseXml(text, path, true), checkXml(text, path)}) {
            QCOMPARE(outcome.failed, line > 0);
            if (line > 0) {
                QCOMPARE(QFileInfo(outcome.error.file), QFileInfo(dir.filePath("g.dtd")));
                QCOMPARE(outcome.error.line, line);
                QCOMPARE(outcome.error.srcText, shown);
                QVERIFY(outcome.unreadGrammars.isEmpty());
            } else {
                QCOMPARE(outcome.unreadGrammars.size(), 1);
                const QString told = unreadGrammarLine(outcome.unreadGrammars.first());
                QVERIFY2(told.startsWith(shown) && told.endsWith("), so the document was not validated against it."), qPrintable(told));
            }
        }

        // The window names the file, and marks no line of the document.
        vm::test::TestHome home;
        ProofingFrame frame;
        DocumentWindow* doc = OpenFileInNewDocument(path);
        QVERIFY(doc);
        frmParse* w = frmParse::showFor(doc);
        QTRY_VERIFY(!w->isChecking());
        const QString report = w->txtOutput->toPlainText();
        if (line > 0) {
            QVERIFY2(report.contains("File: " + QDir::toNativeSeparators(dir.filePath("g.dtd")) + "\nLine: 5\n"), qPrintable(report));
            QVERIFY2(report.endsWith("Error Src: " + shown), qPrintable(report));
        } else {
            QVERIFY2(report.startsWith("\nValidation Incomplete\n" + shown), qPrintable(report));
        }
        QCOMPARE(w->lb1->text(), QString());
        QTest::qWait(50);
        QCOMPARE(vm::test::selectionText(*doc->cdm1), QString());
        delete w;
    }

    // Another user who can write a grammar's folder may put a pipe in a file's place between
    // any look at it and its open: every check ends, and one that met the pipe names the file.
    void grammarSwappedForAPipe_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("swapped"); // flipped with a pipe while the checks run
        const QByteArray xsi = "<note xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=";
        QTest::newRow("dtd") << QByteArray("<!DOCTYPE note SYSTEM \"g.dtd\">\n<note><to>x</to><body>y</body></note>") << "g.dtd";
        QTest::newRow("schema") << xsi + "\"g.xsd\"><to>x</to><body>y</body></note>" << "g.xsd";
        QTest::newRow("schema's include") << xsi + "\"outer.xsd\"><to>x</to><body>y</body></note>" << "g.xsd";
        QTest::newRow("entity") << QByteArray("<!DOCTYPE note [<!ELEMENT note (#PCDATA)><!ENTITY e SYSTEM \"e.txt\">]>\n<note>&e;</note>")
                                << "e.txt";
    }
    void grammarSwappedForAPipe()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, swapped);
        VM_LIMITED_IN_OWN_PROCESS(vm::test::kLongWaitMs);
        QTemporaryDir dir;
        QVERIFY(QFile::copy(dataDir() + "/note.dtd", dir.filePath("g.dtd")));
        QVERIFY(QFile::copy(dataDir() + "/note.xsd", dir.filePath("g.xsd")));
        const QByteArray outer = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:include schemaLocation=\"g.xsd\"/></xs:schema>";
        for (const auto& [name, bytes] : {std::pair{"outer.xsd", outer}, std::pair{"e.txt", QByteArray("text")}}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        const QByteArray file = QFile::encodeName(dir.filePath(swapped));
        const QByteArray pipe = QFile::encodeName(dir.filePath("pipe"));
        QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
        const QString path = writtenFile(dir, text);
        const auto told = [&] {
            const XmlParseOutcome outcome = checkXml(text, path);
            QString said = outcome.error.file + ' ' + outcome.error.reason;
            for (const UnreadGrammar& grammar : outcome.unreadGrammars)
                said += unreadGrammarLine(grammar);
            return std::pair{said, !outcome.failed && outcome.unreadGrammars.isEmpty()};
        };

        // A pipe there from the start.
        QCOMPARE(renameat2(AT_FDCWD, file.constData(), AT_FDCWD, pipe.constData(), RENAME_EXCHANGE), 0);
        const QString atStart = told().first;
        QVERIFY2(atStart.contains(swapped) && atStart.contains("it is not a regular file"), qPrintable(atStart));
        QCOMPARE(renameat2(AT_FDCWD, file.constData(), AT_FDCWD, pipe.constData(), RENAME_EXCHANGE), 0);

        // A pipe that comes and goes.
        std::atomic<bool> done{false};
        std::thread flipper([&] {
            while (!done)
                renameat2(AT_FDCWD, file.constData(), AT_FDCWD, pipe.constData(), RENAME_EXCHANGE);
        });
        // Until a check has met the pipe after looking at the file, and one has read the file.
        int named = 0;
        int read = 0;
        QElapsedTimer clock;
        clock.start();
        while ((named == 0 || read == 0) && clock.elapsed() < vm::test::kLongWaitMs / 2) {
            const auto [said, validated] = told();
            if (said.contains("it is not a regular file")) {
                QVERIFY2(said.contains(swapped), qPrintable(said));
                ++named;
            } else if (validated) {
                ++read;
            }
        }
        done = true;
        flipper.join();
        QVERIFY2(named > 0 && read > 0, qPrintable(QString("%1 checks met the pipe, %2 read the file").arg(named).arg(read)));
    }

    // A part of a DTD or schema that could not be loaded (a file of rules its entity names, an
    // include, import or redefine, the grammar itself) leaves the check incomplete, naming the
    // part and why; nothing the part would have declared is taken as broken.
    void unreadGrammarPartsNamed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("grammar"); // written as g.dtd and g.xsd beside the document
        QTest::addColumn<QString>("line");       // "" for a pass; DIR/ stands for the folder
        const QByteArray dtdDoc = "<!DOCTYPE note SYSTEM \"g.dtd\">\n<note><to>x</to><body>y</body></note>";
        const QByteArray xsdDoc = "<note xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"g.xsd\">"
                                  "<to>x</to><body>y</body></note>";
        // Every rule the document needs, and more pulled in through an entity.
        const QByteArray rules = "<!ELEMENT note (to, body)>\n<!ELEMENT to (#PCDATA)>\n<!ELEMENT body (#PCDATA)>\n";
        const auto entity = [&](const char* file) { return rules + "<!ENTITY % more SYSTEM \"" + file + "\">\n%more;\n"; };
        const auto schema = [](const QByteArray& body) { return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" + body + "</xs:schema>"; };
        const QByteArray note = "<xs:element name=\"note\"/>";
        const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
        const QString locked = QString::fromLocal8Bit(std::strerror(EACCES));
        const QString pipe = "it is not a regular file";
        const QString dtdPart = "The DTD \"g.dtd\" was not read whole: \"DIR/%1\" could not be read (%2), so the document was not validated against it.";
        const QString xsdPart = "The schema \"g.xsd\" was not read whole: \"DIR/%1\" could not be read (%2), so the document was not validated against it.";
        const QString whole = "The %1 \"%2\" could not be read (%2: %3), so the document was not validated against it.";
        const QString remote = "The %1 was not read whole: \"%2\" was not fetched (files on the network are not read), "
                               "so the document was not validated against it.";

        QTest::newRow("dtd: entity file missing") << dtdDoc << entity("gone.ent") << dtdPart.arg("gone.ent", missing);
        QTest::newRow("dtd: entity file a pipe") << dtdDoc << entity("pipe.ent") << dtdPart.arg("pipe.ent", pipe);
        QTest::newRow("dtd: entity file unreadable") << dtdDoc << entity("locked.ent") << dtdPart.arg("locked.ent", locked);
        QTest::newRow("dtd: entity file on the network")
            << dtdDoc << entity("http://192.0.2.1/more.ent") << remote.arg("DTD \"g.dtd\"", "http://192.0.2.1/more.ent");
        QTest::newRow("dtd: every rule in a missing file") << dtdDoc << QByteArray("<!ENTITY % rules SYSTEM \"gone.ent\">\n%rules;\n")
                                                           << dtdPart.arg("gone.ent", missing);
        QTest::newRow("dtd: entity file named by one read") << dtdDoc << QByteArray("<!ENTITY % rules SYSTEM \"outer.ent\">\n%rules;\n")
                                                            << dtdPart.arg("gone.ent", missing);
        // What the unread part would have declared is not taken as missing.
        QTest::newRow("dtd: entity of a missing file used")
            << QByteArray("<!DOCTYPE note SYSTEM \"g.dtd\">\n<note><to>x</to><body>&sig;</body></note>") << entity("gone.ent")
            << dtdPart.arg("gone.ent", missing);
        QTest::newRow("remote dtd: its entity used")
            << QByteArray("<!DOCTYPE note SYSTEM \"http://192.0.2.1/note.dtd\">\n<note>&nbsp;</note>") << QByteArray()
            << "The DTD \"http://192.0.2.1/note.dtd\" was not fetched (files on the network are not read), "
               "so the document was not validated against it.";
        QTest::newRow("dtd: read whole") << dtdDoc << QByteArray("<!ENTITY % rules SYSTEM \"rules.ent\">\n%rules;\n") << "";
        QTest::newRow("dtd in the document: entity file missing")
            << QByteArray("<!DOCTYPE note [<!ELEMENT note ANY><!ENTITY % more SYSTEM \"gone.ent\">%more;]>\n<note/>") << QByteArray()
            << "The DTD in the document was not read whole: \"DIR/gone.ent\" could not be read (" + missing
                   + "), so the document was not validated against it.";
        QTest::newRow("dtd itself unreadable") << QByteArray("<!DOCTYPE note SYSTEM \"locked.dtd\">\n<note/>") << QByteArray()
                                               << whole.arg("DTD", "locked.dtd", locked);
        QTest::newRow("dtd itself a pipe") << QByteArray("<!DOCTYPE note SYSTEM \"pipe.dtd\">\n<note/>") << QByteArray()
                                           << whole.arg("DTD", "pipe.dtd", pipe);

        QTest::newRow("schema: include missing") << xsdDoc << schema("<xs:include schemaLocation=\"gone.xsd\"/>" + note)
                                                 << xsdPart.arg("gone.xsd", missing);
        QTest::newRow("schema: import missing") << xsdDoc << schema("<xs:import namespace=\"urn:x\" schemaLocation=\"gone.xsd\"/>" + note)
                                                << xsdPart.arg("gone.xsd", missing);
        QTest::newRow("schema: import on the network")
            << xsdDoc << schema("<xs:import namespace=\"urn:x\" schemaLocation=\"http://192.0.2.1/x.xsd\"/>" + note)
            << remote.arg("schema \"g.xsd\"", "http://192.0.2.1/x.xsd");
        QTest::newRow("schema: redefine a pipe") << xsdDoc << schema("<xs:redefine schemaLocation=\"pipe.xsd\"/>" + note)
                                                 << xsdPart.arg("pipe.xsd", pipe);
        QTest::newRow("schema: include unreadable") << xsdDoc << schema("<xs:include schemaLocation=\"locked.xsd\"/>" + note)
                                                    << xsdPart.arg("locked.xsd", locked);
        QTest::newRow("schema: include named by one read") << xsdDoc << schema("<xs:include schemaLocation=\"mid.xsd\"/>")
                                                           << xsdPart.arg("gone.xsd", missing);
        QTest::newRow("schema: read whole") << xsdDoc << schema("<xs:include schemaLocation=\"good.xsd\"/>") << "";
        const QByteArray xsi = "<note xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=";
        QTest::newRow("schema itself unreadable") << xsi + "\"locked.xsd\"/>" << QByteArray() << whole.arg("schema", "locked.xsd", locked);
        QTest::newRow("schema itself a pipe") << xsi + "\"pipe.xsd\"/>" << QByteArray() << whole.arg("schema", "pipe.xsd", pipe);
    }
    void unreadGrammarPartsNamed()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, grammar);
        QFETCH(QString, line);
        // A pipe opened as a file would hang the check: the run is bounded.
        if (!vm::test::inOwnProcess()) {
            const QString failure = vm::test::runInOwnProcess();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QTemporaryDir dir;
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QFile rules(dataDir() + "/note.dtd"), good(dataDir() + "/note.xsd");
        QVERIFY(rules.open(QIODevice::ReadOnly) && good.open(QIODevice::ReadOnly));
        const QByteArray ruleText = rules.readAll();
        const QByteArray schemaHead = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
        const QList<std::pair<QString, QByteArray>> files{
            {"g.dtd", grammar},
            {"g.xsd", grammar},
            {"rules.ent", ruleText},
            {"outer.ent", ruleText + "<!ENTITY % inner SYSTEM \"gone.ent\">\n%inner;\n"},
            {"good.xsd", good.readAll()},
            {"mid.xsd", schemaHead + "<xs:include schemaLocation=\"gone.xsd\"/><xs:element name=\"note\"/></xs:schema>"},
            {"locked.ent", ""},
            {"locked.dtd", ""},
            {"locked.xsd", ""},
        };
        for (const auto& [name, bytes] : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
            if (name.startsWith("locked"))
                QVERIFY(f.setPermissions({}));
        }
        for (const char* name : {"pipe.ent", "pipe.dtd", "pipe.xsd"})
            QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0644), 0);
        const QString path = writtenFile(dir, text);

        // Root reads anything: the file system takes this thread for another user meanwhile.
        const bool root = ::geteuid() == 0;
        if (root)
            ::setfsuid(65534);
        const XmlParseOutcome checked = checkXml(text, path);
        const XmlParseOutcome parsed = parseXml(text, path, true);
        if (root)
            ::setfsuid(0);
        for (const XmlParseOutcome* outcome : {&checked, &parsed}) {
            QVERIFY2(!outcome->failed, qPrintable(outcome->error.file + ": " + outcome->error.reason));
            QStringList lines;
            for (const UnreadGrammar& unread : outcome->unreadGrammars)
                lines << unreadGrammarLine(unread);
            QCOMPARE(lines.join('|'), QString(line).replace("DIR/", dir.path() + '/'));
        }
    }

    // A DTD read in part still proves what its read declarations alone decide: a content model
    // (an element is declared once), an attribute type or a required attribute declared ahead
    // of the unread part. What the unread part may declare, or declare first, is no error.
    void dtdReadInPartProves_data()
    {
        QTest::addColumn<QByteArray>("dtd");      // g.dtd; %more; refers to a file that is not there
        QTest::addColumn<QByteArray>("document"); // after <!DOCTYPE r SYSTEM "g.dtd"> and a line break
        QTest::addColumn<int>("line");            // of the error; 0 for a pass
        QTest::addColumn<QString>("reason");
        const QByteArray more = "<!ENTITY % more SYSTEM \"gone.ent\">\n%more;\n";
        const QByteArray a = "<!ELEMENT a EMPTY>\n<!ATTLIST a req CDATA #REQUIRED n (x|y) #IMPLIED f CDATA #FIXED \"v\" k ID #IMPLIED"
                             " ref IDREF #IMPLIED>\n";
        const QByteArray r = "<!ELEMENT r (a)>\n";
        const QByteArray any = "<!ELEMENT r ANY>\n<!ELEMENT m (#PCDATA|a)*>\n";
        // Proved by the read part.
        QTest::newRow("content model") << r + a + more << QByteArray("<r>\n<a req=\"1\"/><a req=\"1\"/></r>") << 3
                                       << "Element r content does not follow the DTD, expecting (a), got (a a)";
        QTest::newRow("content model after the unread part") << more + r + a << QByteArray("<r>\n<a req=\"1\"/><a req=\"1\"/></r>") << 3
                                                              << "Element r content does not follow the DTD, expecting (a), got (a a)";
        QTest::newRow("content of an empty element") << any + a + more << QByteArray("<r>\n<a req=\"1\">t</a></r>") << 3
                                                      << "Element a was declared EMPTY this one has content";
        QTest::newRow("child not in mixed content") << any + a + more << QByteArray("<r>\n<m>t<z/></m></r>") << 3
                                                    << "Element z is not declared in m list of possible children";
        QTest::newRow("required attribute missing") << any + a + more << QByteArray("<r>\n<a/></r>") << 3
                                                    << "Element a does not carry attribute req";
        QTest::newRow("value not enumerated") << any + a + more << QByteArray("<r>\n<a req=\"1\" n=\"z\"/></r>") << 3
                                              << "Value \"z\" for attribute n of a is not among the enumerated set";
        QTest::newRow("fixed value differs") << any + a + more << QByteArray("<r>\n<a req=\"1\" f=\"w\"/></r>") << 3
                                             << "Value for attribute f of a is different from default \"v\"";
        QTest::newRow("ID twice") << any + a + more << QByteArray("<r><a req=\"1\" k=\"i\"/>\n<a req=\"1\" k=\"i\"/></r>") << 3
                                  << "ID i already defined";
        QTest::newRow("root not the one named") << any + a + more << QByteArray("<q/>") << 2 << "root and DTD name do not match 'q' and 'r'";
        QTest::newRow("entity read ahead of the unread part")
            << r + a + "<!ENTITY two \"<a req='1'/><a req='1'/>\">\n" + more << QByteArray("<r>\n&two;</r>") << 3
            << "Element r content does not follow the DTD, expecting (a), got (CDATA)";
        // What the unread part may make valid.
        QTest::newRow("element not declared") << any + a + more << QByteArray("<r>\n<b/></r>") << 0 << "";
        QTest::newRow("attribute not declared") << any + a + more << QByteArray("<r>\n<a req=\"1\" q=\"1\"/></r>") << 0 << "";
        QTest::newRow("reference to an element's ID not declared")
            << any + a + more << QByteArray("<r>\n<a req=\"1\" ref=\"x\"/><b id=\"x\"/></r>") << 0 << "";
        QTest::newRow("content holds an entity not declared") << r + a + more << QByteArray("<r>\n&u;</r>") << 0 << "";
        QTest::newRow("content holds an entity declared after the unread part")
            << r + a + more + "<!ENTITY two \"<a req='1'/><a req='1'/>\">\n" << QByteArray("<r>\n&two;</r>") << 0 << "";
        QTest::newRow("value holds an entity not declared") << any + a + more << QByteArray("<r>\n<a req=\"1\" n=\"&u;\"/></r>") << 0 << "";
        QTest::newRow("value holds an entity declared after the unread part")
            << any + a + more + "<!ENTITY z \"z\">\n" << QByteArray("<r>\n<a req=\"1\" n=\"&z;\"/></r>") << 0 << "";
        QTest::newRow("required attribute declared after the unread part")
            << any + "<!ELEMENT a EMPTY>\n" + more + "<!ATTLIST a req CDATA #REQUIRED>\n" << QByteArray("<r>\n<a/></r>") << 0 << "";
        QTest::newRow("ID of an attribute declared after the unread part")
            << any + a + "<!ELEMENT b EMPTY>\n" + more + "<!ATTLIST b k ID #IMPLIED>\n"
            << QByteArray("<r><b k=\"i\"/>\n<a req=\"1\" k=\"i\"/></r>") << 0 << "";
        QTest::newRow("ID repeats one of an entity declared after the unread part")
            << any + a + more + "<!ENTITY e \"<a req='1' k='i'/>\">\n" << QByteArray("<r>&e;\n<a req=\"1\" k=\"i\"/></r>") << 0 << "";
        QTest::newRow("content model of a parameter entity declared after the unread part")
            << more + "<!ENTITY % model \"(a)\">\n<!ELEMENT r %model;>\n" + a << QByteArray("<r>\n<a req=\"1\"/><a req=\"1\"/></r>") << 0 << "";
        QTest::newRow("declaration in a section a parameter entity declared after the unread part keeps")
            << more + "<!ENTITY % keep \"INCLUDE\">\n<![%keep;[\n<!ELEMENT r (a)>\n]]>\n" + a
            << QByteArray("<r>\n<a req=\"1\"/><a req=\"1\"/></r>") << 0 << "";
        QTest::newRow("content model of a parameter entity declared ahead of the unread part")
            << "<!ENTITY % model \"(a)\">\n" + more + "<!ELEMENT r %model;>\n" + a << QByteArray("<r>\n<a req=\"1\"/><a req=\"1\"/></r>")
            << 3 << "Element r content does not follow the DTD, expecting (a), got (a a)";
        QTest::newRow("content model cut by the unread part")
            << "<!ENTITY % more SYSTEM \"gone.ent\">\n<!ELEMENT r (a %more;)>\n" + a << QByteArray("<r>\n<a req=\"1\"/><a req=\"1\"/></r>")
            << 0 << "";
        QTest::newRow("mixed content cut by the unread part")
            << "<!ENTITY % more SYSTEM \"gone.ent\">\n<!ELEMENT r (#PCDATA|a %more;)*>\n" + a << QByteArray("<r>\n<z/></r>") << 0 << "";
    }
    void dtdReadInPartProves()
    {
        QFETCH(QByteArray, dtd);
        QFETCH(QByteArray, document);
        QFETCH(int, line);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile grammar(dir.filePath("g.dtd"));
        QVERIFY(grammar.open(QIODevice::WriteOnly) && grammar.write(dtd) == dtd.size());
        grammar.close();
        const QByteArray text = "<!DOCTYPE r SYSTEM \"g.dtd\">\n" + document;
        const QString path = writtenFile(dir, text);
        for (const XmlParseOutcome& outcome : {parseXml(text, path, true), checkXml(text, path)}) {
            QCOMPARE(outcome.unreadGrammars.size(), 1);
            QVERIFY2(outcome.failed == (line > 0), qPrintable(outcome.error.reason));
            if (line == 0)
                continue;
            QCOMPARE(outcome.error.reason.trimmed(), reason);
            QCOMPARE(outcome.error.line, line);
            QCOMPARE(outcome.error.file, QString());
        }
    }

    // The read part proves what the document declares itself beside a DTD that is not read at
    // all: not there, on the network, or no file.
    void internalSubsetProvesBesideAnUnreadDtd_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::newRow("not there") << QByteArray("gone.dtd");
        QTest::newRow("on the network") << QByteArray("http://192.0.2.1/r.dtd");
        QTest::newRow("a folder") << QByteArray("folder.dtd");
    }
    void internalSubsetProvesBesideAnUnreadDtd()
    {
        QFETCH(QByteArray, system);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.dtd"));
        const QByteArray subset = "<!DOCTYPE r SYSTEM \"" + system + "\" [<!ELEMENT r (a)>]>\n";
        for (const auto& [document, line] : {std::pair{QByteArray("<r>\n<a/><a/></r>"), 3}, std::pair{QByteArray("<r><a/></r>"), 0}}) {
            const QByteArray text = subset + document;
            const QString path = writtenFile(dir, text);
            for (const XmlParseOutcome& outcome : {parseXml(text, path, true), checkXml(text, path)}) {
                QCOMPARE(outcome.unreadGrammars.size(), 1);
                QVERIFY2(outcome.failed == (line > 0), qPrintable(outcome.error.reason));
                QCOMPARE(outcome.error.line, line);
            }
        }
    }

    // After a part of the DTD that was not read, an error is told only when the read part
    // proves it: an entity or a parameter entity the part may declare is no error, in the
    // document or in the DTD's text, while the root's name and the document's form still are.
    void errorsAfterAnUnreadPart_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dtd"); // g.dtd; gone.ent is not there, there.ent declares nothing
        QTest::addColumn<int>("line");       // of the error
        QTest::addColumn<QString>("reason"); // "" for a pass
        QTest::addColumn<QString>("file");   // the error's; "" for the document
        const QByteArray unread = "<!DOCTYPE r [<!ELEMENT r (#PCDATA)> <!ENTITY % ext SYSTEM \"gone.ent\"> %ext;]>\n";
        const QByteArray outside = "<!DOCTYPE r SYSTEM \"g.dtd\">\n";
        const QByteArray more = "<!ENTITY % more SYSTEM \"gone.ent\">\n%more;\n";
        const QByteArray model = more + "<!ELEMENT r (%content;)>\n";
        // What the unread part may make valid.
        QTest::newRow("entity in content") << unread + "<r>&foo;</r>" << QByteArray() << 0 << "" << "";
        QTest::newRow("entity in a value") << unread + "<r a=\"&foo;\"/>" << QByteArray() << 0 << "" << "";
        QTest::newRow("parameter entity as a content model") << outside + "<r/>" << model << 0 << "" << "";
        QTest::newRow("parameter entity as a section's keyword")
            << outside + "<r/>" << more + "<![%draft;[\n<!ELEMENT r EMPTY>\n]]>\n" << 0 << "" << "";
        // What the read part proves.
        QTest::newRow("root not the one named, only parameter entities read")
            << QByteArray("<!DOCTYPE r [<!ENTITY % ext SYSTEM \"gone.ent\"> %ext;]>\n<x/>") << QByteArray() << 2
            << "root and DTD name do not match 'x' and 'r'" << "";
        QTest::newRow("root not the one named, a declaration cut") << outside + "<x/>" << model << 2
                                                                   << "root and DTD name do not match 'x' and 'r'" << "";
        QTest::newRow("entity in a standalone document")
            << "<?xml version=\"1.0\" standalone=\"yes\"?>\n" + unread + "<r>&foo;</r>" << QByteArray() << 3
            << "Entity 'foo' not defined" << "";
        QTest::newRow("entity, every part read")
            << QByteArray("<!DOCTYPE r [<!ELEMENT r (#PCDATA)> <!ENTITY % ext SYSTEM \"there.ent\"> %ext;]>\n<r>&foo;</r>")
            << QByteArray() << 2
            << "Entity 'foo' not defined" << "";
        QTest::newRow("document not well-formed") << unread + "<r>\n</a>" << QByteArray() << 3
                                                  << "Opening and ending tag mismatch: r line 2 and a" << "";
        // A declaration cut lets the outside DTD's own errors go, never the document's.
        QTest::newRow("document not well-formed, a declaration cut")
            << outside + "<r>\n</a>" << model << 3 << "Opening and ending tag mismatch: r line 2 and a" << "";
        QTest::newRow("dtd's text broken where no part is missing")
            << outside + "<r/>" << more + "<!ELEMENT r (a,>\n" << 3 << "ContentDecl : Name or '(' expected" << "g.dtd";
        // Told by the library with no parser at hand, so with no line.
        QTest::newRow("predefined entity redeclared") << outside + "<r/>" << more + "<!ENTITY lt \"x\">\n" << 0
                                                      << "xmlAddEntity: invalid redeclaration of predefined entity" << "";
    }
    void errorsAfterAnUnreadPart()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dtd);
        QFETCH(int, line);
        QFETCH(QString, reason);
        QFETCH(QString, file);
        QTemporaryDir dir;
        for (const auto& [name, bytes] : {std::pair{QString("g.dtd"), dtd}, std::pair{QString("there.ent"), QByteArray()}}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        const QString path = writtenFile(dir, text);
        for (const XmlParseOutcome& outcome : {parseXml(text, path, true), checkXml(text, path)}) {
            QVERIFY2(outcome.failed == !reason.isEmpty(), qPrintable(outcome.error.reason));
            if (reason.isEmpty()) {
                QCOMPARE(outcome.unreadGrammars.size(), 1);
                continue;
            }
            QCOMPARE(outcome.error.reason.trimmed(), reason);
            QCOMPARE(outcome.error.line, line);
            QCOMPARE(outcome.error.file, file.isEmpty() ? file : dir.filePath(file));
        }
    }

    // The window shows the error, marks its line and names what was not read.
    void parserWindowShowsErrorBesideUnreadPart()
    {
        vm::test::TestHome home;
        ProofingFrame frame;
        QTemporaryDir dir;
        QFile grammar(dir.filePath("g.dtd"));
        QVERIFY(grammar.open(QIODevice::WriteOnly) && grammar.write("<!ELEMENT r (a)>\n<!ENTITY % more SYSTEM \"gone.ent\">\n%more;\n") > 0);
        grammar.close();
        DocumentWindow* doc = OpenFileInNewDocument(writtenFile(dir, "<!DOCTYPE r SYSTEM \"g.dtd\">\n<r>\n<a/><a/></r>\n"));
        QVERIFY(doc);
        frmParse* w = frmParse::showFor(doc);
        QTRY_COMPARE(w->lb1->text(), QString("3"));
        const QString report = w->txtOutput->toPlainText();
        QVERIFY2(report.startsWith("ERROR Found! \n") && report.contains("Element r content does not follow the DTD"), qPrintable(report));
        QVERIFY2(report.endsWith("Error Src: <a/><a/></r>\n\nValidation Incomplete\nThe DTD \"g.dtd\" was not read whole: \"" + dir.filePath("gone.ent")
                                 + "\" could not be read (" + QString::fromLocal8Bit(std::strerror(ENOENT))
                                 + "), so the document was not validated against it."),
                 qPrintable(report));
        QTRY_COMPARE(vm::test::selectionText(*doc->cdm1), QString("<a/><a/></r>\n"));
        delete w;
    }

    // The check runs while the window answers, under a busy cursor; a second Validate drops
    // the first check's verdict, and closing the window drops the check.
    void parserWindowAnswersWhileChecking()
    {
        vm::test::TestHome home;
        ProofingFrame frame;
        QByteArray records = "<r>\n";
        for (int i = 0; records.size() < 4 << 20; ++i)
            records += "<e n=\"" + QByteArray::number(i) + "\">text <i>x</i></e>\n";
        DocumentWindow* big = frame.newDocument(QString::fromUtf8(records + "<e></r>\n"));
        DocumentWindow* small = frame.newDocument("<a>\n<b></a>\n");
        frmParse* w = frmParse::showFor(big);
        QVERIFY(w->isChecking());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        bool answered = false;
        QTimer::singleShot(0, [&] { answered = true; });
        QTRY_VERIFY(answered);
        QVERIFY(w->isChecking());

        w->ValidateActiveXml(small);
        QTRY_VERIFY(!w->isChecking());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(w->lb1->text(), QString("2"));
        QTRY_COMPARE(vm::test::selectionText(*small->cdm1), QString("<b></a>\n"));
        QTest::qWait(300); // the first check's verdict never comes
        QCOMPARE(w->lb1->text(), QString("2"));

        w->ValidateActiveXml(big);
        QTRY_COMPARE(w->lb1->text(), QString::number(records.count('\n') + 1));
        QTRY_COMPARE(vm::test::selectionText(*big->cdm1), QString("<e></r>\n"));

        w->ValidateActiveXml(big);
        QVERIFY(w->isChecking());
        delete w;
        QVERIFY(!QApplication::overrideCursor());
    }

    // The text for a check is copied a piece at a time; an edit between two pieces starts the
    // copy again, so the copy is of one version of the text, never of two.
    void textCopyIsOfOneVersion_data()
    {
        QTest::addColumn<int>("at");       // where the edit is made
        QTest::addColumn<int>("removed");
        QTest::addColumn<QByteArray>("inserted");
        QTest::newRow("insert at the start") << 0 << 0 << QByteArray("<");
        QTest::newRow("delete in the copied part") << 100 << 3 << QByteArray();
        QTest::newRow("insert in the part still to copy") << 9000 << 0 << QByteArray("<x/>");
        QTest::newRow("replace across a piece boundary") << 4090 << 10 << QByteArray("0123456789");
    }
    void textCopyIsOfOneVersion()
    {
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(QByteArray, inserted);
        vm::test::TestHome home;
        EditorControl editor;
        QByteArray text;
        for (int i = 0; text.size() < 12 * 1024; ++i)
            text += "<e n=\"" + QByteArray::number(i) + "\"/>\n";
        editor.SetText(QString::fromUtf8(text));
        TextCopyInPieces copy(1024);
        int pieces = 0;
        while (!copy.step(editor, 0)) {
            if (++pieces == 5) {   // half copied: an edit, as typing would make it
                editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, long(at), long(at + removed));
                editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(inserted.size()), inserted.constData());
            }
            QVERIFY(pieces < 100);
        }
        QVERIFY(pieces >= 5);
        const QByteArray edited = text.left(at) + inserted + text.mid(at + removed);
        QCOMPARE(vm::test::pageText(editor).toUtf8(), edited);
        QCOMPARE(copy.version(), editor.textVersion());
        QCOMPARE(copy.take(), edited);
    }

    // A verdict on the text as it was copied is not marked after an edit (the edit has moved
    // the lines): the check starts again, and the line marked is the failing one of the text
    // there is now.
    void staleVerdictNotMarked()
    {
        vm::test::TestHome home;
        ProofingFrame frame;
        DocumentWindow* doc = frame.newDocument(QString::fromUtf8(brokenOnLine12("\n")));
        // The worker waits while the copy is taken and the document edited.
        std::promise<void> gate;
        std::shared_future<void> open = gate.get_future().share();
        QVERIFY(vm::proofing::runOnXmlWorker([open] { open.wait(); }));
        frmParse* w = frmParse::showFor(doc);
        QTRY_VERIFY(!w->isCopying());
        const long line2 = doc->cdm1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL);
        doc->cdm1->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, (unsigned long)line2, "<!-- a -->\n<!-- b -->\n<!-- c -->\n");
        gate.set_value();
        QTRY_COMPARE(w->lb1->text(), QString("15"));
        QTRY_COMPARE(vm::test::selectionText(*doc->cdm1), QString("  <bad></root>\n"));
        QVERIFY(!w->isChecking());
        delete w;
    }

    // At exit every tree freed after a check is freed already, before libxml2 cleans up: the
    // thread that frees is drained and joined first. Run in a process of its own, whose
    // libxml2 counts the blocks it holds.
    void checkedTreeFreedBeforeExit()
    {
        if (!vm::test::inOwnProcess()) {
            const QString failure = vm::test::runInOwnProcess();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QVERIFY(xmlMemSetup(countedFree, countedMalloc, countedRealloc, countedStrdup) == 0);
        // A tree that is not let go as it is read (its root names a schema), large enough to
        // take a while to free.
        QByteArray text = "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"none.xsd\">\n";
        for (int i = 0; i < 200000; ++i)
            text += "<e n=\"" + QByteArray::number(i) + "\">t<i>x</i></e>\n";
        text += "</r>\n";
        QVERIFY(!parseXml("<a/>", "doc.xml", true).failed); // libxml2's own state, kept to the end
        g_blocksBefore = g_blocks.load();
        std::atexit([] { std::_Exit(g_blocks - g_blocksBefore > 1000 ? 3 : 0); });
        QVERIFY(!checkXml(text, "doc.xml").failed);
        std::exit(0);
    }

    void treeItems()
    {
        const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note -->\n"
                                "<a x=\"1\" xmlns:p=\"urn:p\">\n  <p:b>t</p:b>\n  <![CDATA[c]]>\n</a>\n";
        // In adding order: the first attribute's name and value come right after its owner.
        const QList<TreeRow> expected{
            {-1, "R", ImageRoot},
            {0, "xml", ImageTopLevel},
            {1, "version", ImageAttributeName},
            {2, "1.0", ImageAttributeValue},
            {1, "encoding", ImageAttributeName},
            {4, "UTF-8", ImageAttributeValue},
            {0, "#comment", ImageTopLevel},
            {0, "a", ImageTopLevel},
            {7, "xmlns:p", ImageAttributeName},
            {8, "urn:p", ImageAttributeValue},
            {7, "x", ImageAttributeName},
            {10, "1", ImageAttributeValue},
            {7, "p:b", ImageNode},
            {12, "t", ImageText},
            {7, "#cdata-section", ImageNode},
        };
        QCOMPARE(treeRows(text), expected);
    }

    // An outside entity, local or remote, shows as its reference: its text is never read in.
    void treeLeavesEntitiesUnread()
    {
        QTemporaryDir dir;
        QFile local(dir.filePath("e.txt"));
        QVERIFY(local.open(QIODevice::WriteOnly) && local.write("secret") > 0);
        local.close();
        const QByteArray text = "<!DOCTYPE a [<!ENTITY e SYSTEM \"e.txt\"><!ENTITY r SYSTEM \"http://192.0.2.1/r.xml\">]>\n"
                                "<a>&e;&r;</a>\n";
        const QList<TreeRow> expected{
            {-1, "R", ImageRoot},
            {0, "a", ImageTopLevel},
            {0, "a", ImageTopLevel},
            {2, "e", ImageNode},
            {2, "r", ImageNode},
        };
        QCOMPARE(treeRows(text, dir.filePath("doc.xml")), expected);
    }

    // Read a slice at a time (512 nodes each with no time to spare), a document gives the same
    // tree as read at once; one that breaks late still leaves only the root.
    void treeReadInSlices_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("refused");
        QByteArray items = "<?xml version=\"1.0\"?>\n<list>\n";
        for (int i = 0; i < 1500; ++i)
            items += "<item n=\"" + QByteArray::number(i) + "\">entry " + QByteArray::number(i) + "<![CDATA[x]]></item>\n";
        QTest::newRow("well formed") << items + "</list>\n<!-- end -->\n" << false;
        QTest::newRow("broken at the end") << items + "</lost>\n" << true;
        QTest::newRow("empty") << QByteArray() << true;
    }
    void treeReadInSlices()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, refused);
        XmlTreeReader reader(text, "doc.xml", "R");
        int slices = 1;
        while (!reader.step(0))
            ++slices;
        QCOMPARE(reader.refused(), refused);
        QVERIFY(slices > 1 || text.size() < 1000);
        XmlTreeNodes nodes = reader.take();
        const QList<TreeRow> rows = rowsOf(nodes);
        if (refused) {
            QCOMPARE(rows, (QList<TreeRow>{{-1, "R", ImageRoot}}));
            return;
        }
        QCOMPARE(rows, treeRows(text));
        QCOMPARE(rows.size(), 1 + 3 + 1 + 1500 * 5 + 1); // root, declaration, list, items, comment
        QCOMPARE(rows.last(), (TreeRow{0, "#comment", ImageTopLevel}));
        QCOMPARE(std::count_if(rows.begin(), rows.end(), [](const TreeRow& r) { return r.parent == 0; }), 3);

        // Each node is found again among its parent's children, at its row, in adding order.
        nodes.finish();
        std::vector<int> children(size_t(nodes.count()), 0);
        for (int node = 1; node < nodes.count(); ++node) {
            const int parent = nodes.parent(node);
            QCOMPARE(nodes.row(node), children[size_t(parent)]++);
            QCOMPARE(nodes.child(parent, nodes.row(node)), node);
        }
        for (int node = 0; node < nodes.count(); ++node)
            QCOMPARE(nodes.childCount(node), children[size_t(node)]);
    }

    void treeWindow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xe9</a>");
        QTest::newRow("utf8") << QByteArray("<a>caf\xc3\xa9</a>");
    }
    void treeWindow()
    {
        QFETCH(QByteArray, bytes);
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        ProofingFrame frame;
        QTemporaryDir dir;
        const QString path = dir.filePath("t.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        DocumentWindow* doc = OpenFileInNewDocument(path);
        QVERIFY(doc);
        frmXmlGrana* w = frmXmlGrana::showFor(doc, false);
        QVERIFY(treeRead(w));
        XmlTreeModel* model = w->model();
        const int count = model->nodes().count();
        const QModelIndex last = model->indexOfNode(count - 1);
        QCOMPARE(model->indexOfNode(0).data().toString(), path);
        QCOMPARE(last.data().toString(), QString::fromUtf8("caf\u00e9"));
        w->txtSearch->setText("  CAF ");
        w->search();
        QCOMPARE(w->txtSearch->text(), QString("caf"));
        QCOMPARE(model->markedCount(), 1);
        QVERIFY(w->trvXML->isExpanded(last.parent()));
        w->txtSearch->setText("a");
        w->search();
        QVERIFY(model->isMarked(count - 1));
        dialogs.expectMessage(vm::MsgAnswer::OK, "Item not found.");
        w->txtSearch->setText("zzz");
        w->search();
        w->trvXML->setCurrentIndex(model->indexOfNode(1));
        QCOMPARE(w->Label1->text(), QString("Tree Level Selected: 2"));
        delete w;

        doc->cdm1->SetText("<a><b></a>");
        dialogs.expectMessage(vm::MsgAnswer::Cancel, "Do you want to save current document before you continue?");
        w = frmXmlGrana::showFor(doc, true);
        QVERIFY(treeRead(w));
        QCOMPARE(w->model()->nodes().count(), count); // the file as last saved
        QVERIFY(w->isModal());
        delete w;
        QCOMPARE(dialogs.pending(), 0);
    }

    // Under a limit on its address space, the program shows the tree of a file that fits and
    // refuses with a message one that does not; nothing ends it. The limit is taken by a run of
    // this test in a process of its own.
    void treeOfAFileTooLargeForMemory_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<bool>("refused");
        QTest::newRow("fits") << 1 << false;
        QTest::newRow("too large") << 16 << true;
    }
    void treeOfAFileTooLargeForMemory()
    {
        QFETCH(int, megabytes);
        QFETCH(bool, refused);
        if (!vm::test::inOwnProcess()) {
#if defined(__SANITIZE_ADDRESS__)
            QSKIP("the address sanitizer reserves more address space than the limit allows");
#endif
            const QString failure = vm::test::runInOwnProcess();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        // As the program does at start: what paints is running before the limit.
        vm::startPaintThread();
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        ProofingFrame frame;
        QTemporaryDir dir;
        QByteArray text = "<list>\n";
        while (text.size() < megabytes << 20)
            text += "<item n=\"" + QByteArray::number(text.size()) + "\">entry</item>\n";
        text += "</list>\n";
        const QString path = writtenFile(dir, text);
        DocumentWindow* doc = OpenFileInNewDocument(path);
        QVERIFY(doc);
        text.clear();
        QFile status("/proc/self/status");
        QVERIFY(status.open(QIODevice::ReadOnly));
        qint64 used = 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                used = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        // Half the address space left counts as room, less the spare kept aside.
        const rlimit limit{rlim_t(used + (192 << 20)), rlim_t(used + (192 << 20))};
        QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
        if (refused)
            dialogs.expectMessage(vm::MsgAnswer::OK, "There is not enough memory to show this file as a tree: the text holds");
        const QPointer<frmXmlGrana> w = frmXmlGrana::showFor(doc, false);
        if (refused) {
            QTRY_VERIFY_WITH_TIMEOUT(!w, vm::test::kLongWaitMs);
        } else {
            QVERIFY(treeRead(w));
            QVERIFY(w->model()->nodes().count() > 1);
        }
        QCOMPARE(dialogs.pending(), 0);
        delete w;
    }

    // A view refused for memory closes with its message: chosen again once there is room, it
    // reads the document, never showing the empty tree of the refusal.
    void refusedTreeViewReadsWhenChosenAgain()
    {
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        ProofingFrame frame;
        QTemporaryDir dir;
        DocumentWindow* doc = OpenFileInNewDocument(writtenFile(dir, "<list><item>entry</item></list>\n"));
        QVERIFY(doc);
        dialogs.expectMessage(vm::MsgAnswer::OK, "There is not enough memory to show this file as a tree");
        {
            const vm::memorybudget::AvailableForTests none(0);
            const QPointer<frmXmlGrana> refused = frmXmlGrana::showFor(doc, false);
            QTRY_VERIFY_WITH_TIMEOUT(!refused, vm::test::kLongWaitMs);
        }
        QCOMPARE(dialogs.pending(), 0);
        QVERIFY(!frmXmlGrana::instance());
        const vm::memorybudget::AvailableForTests room(qint64(1) << 40);
        const QPointer<frmXmlGrana> w = frmXmlGrana::showFor(doc, false);
        QVERIFY(w && treeRead(w));
        QVERIFY(w->model()->nodes().count() > 1);
        delete w;
    }

    // Validate XML starts its worker with the first check. With no room for the thread's stack
    // (`ulimit -v`) it says so and the document stays; with room again the next check runs.
    void validateWithNoRoomForAThread()
    {
        VM_LIMITED_IN_OWN_PROCESS(45000);
        vm::startPaintThread();   // as the program does at start
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        ProofingFrame frame;
        const QString text = "<root>\n<bad></root>\n";
        DocumentWindow* doc = frame.newDocument(text);
        QVERIFY2(vm::test::leaveNoRoomForThreads(), "the limit leaves room for a thread");
        dialogs.expectMessage(vm::MsgAnswer::OK, "Cannot start Validate XML: Resource temporarily unavailable");
        QPointer<frmParse> w;
        {
            // The memory rule, which would refuse first with so little room, lets it try.
            const vm::memorybudget::AvailableForTests ruleSaysYes(qint64(1) << 40);
            w = frmParse::showFor(doc);
        }
        QTRY_COMPARE(dialogs.pending(), 0);
        QVERIFY(w);
        QCOMPARE(vm::test::pageText(*doc->cdm1), text);

        QVERIFY(vm::test::liftAddressSpaceLimit());
        w->Command1->click();
        QTRY_COMPARE(w->lb1->text(), QString("2"));
        delete w;
    }

    // A large document is read away from the window: the whole tree is in once the worker is
    // through, however long the window's own thread was kept from its event loop meanwhile.
    // A window closed while reading lets the reading go, and nothing of it arrives later.
    void largeTreeReadOffTheWindowsThread()
    {
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        ProofingFrame frame;
        QTemporaryDir dir;
        QByteArray text = "<list>\n";
        int items = 0;
        for (; text.size() < 4 << 20; ++items)
            text += "<item n=\"" + QByteArray::number(items) + "\">entry</item>\n";
        text += "</list>\n";
        DocumentWindow* doc = OpenFileInNewDocument(writtenFile(dir, text));
        QVERIFY(doc);
        // Tasks on the worker run in order: one posted after the reading ends after it.
        const auto workerThrough = [] {
            auto through = std::make_shared<std::atomic<bool>>(false);
            if (!vm::proofing::runOnXmlWorker([through] { *through = true; }))
                return false;
            for (int waited = 0; !*through && waited < 60000; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return bool(*through);
        };
        frmXmlGrana* w = frmXmlGrana::showFor(doc, false);
        QVERIFY(w->isLoading());
        QVERIFY(workerThrough());
        QCoreApplication::processEvents(); // what the worker sent
        QVERIFY(!w->isLoading());
        QCOMPARE(w->model()->nodes().count(), 2 + 4 * items); // the file, the list, each item's four
        delete w;

        w = frmXmlGrana::showFor(doc, false);
        QVERIFY(w->isLoading());
        delete w;
        QVERIFY(workerThrough());
        QCoreApplication::processEvents();
        QVERIFY(!frmXmlGrana::instance());
    }

    // Focus gives the tree a current node without selecting one: the status line waits.
    void statusLineWaitsForASelection()
    {
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        ProofingFrame frame;
        DocumentWindow* doc = frame.newDocument("<a><b/></a>");
        dialogs.expectMessage(vm::MsgAnswer::Cancel, "Do you want to save current document before you continue?");
        frmXmlGrana* w = frmXmlGrana::showFor(doc, false);
        QVERIFY(treeRead(w));
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w->trvXML, &focusIn);
        QVERIFY(w->trvXML->currentIndex().isValid());
        QCOMPARE(w->Label1->text(), QString());
        const QModelIndex top = w->model()->indexOfNode(1);
        w->trvXML->expand(top.parent());
        w->trvXML->expand(top);
        QTest::mouseClick(w->trvXML->viewport(), Qt::LeftButton, {}, w->trvXML->visualRect(top).center());
        QCOMPARE(w->Label1->text(), QString("Tree Level Selected: 2"));
        QTest::keyClick(w->trvXML, Qt::Key_Down);
        QCOMPARE(w->Label1->text(), QString("Tree Level Selected: 3"));
        delete w;
    }
};

QTEST_MAIN(XmlCheckTest)
#include "tst_xmlcheck.moc"
