/*
 * Checks CGoXML by opening small documents, making one call, and reading the outcome back through
 * queries. Most tests start from a fresh copy of one catalog, so an edit in one row never reaches
 * another. Queries start at the document element, and answers keep apart three cases: a match, no
 * match, and a refused query. A parser version has to be chosen with Initialize before a document
 * can be opened, and the tests of failure also cover objects where that was left out.
 */
#include "proofing/xml/cgoxml.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace vm::proofing;

namespace {
// There is no white space between the elements, so child counts and joined text stay predictable.
// The encoding is one in which the accented letter takes a single byte, which the saving test
// relies on.
const QString kCatalog = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<catalog xmlns:p=\"urn:p\">"
    "<book id=\"b1\" lang=\"en\"><title>Caf\u00e9</title><p:note>n</p:note></book>"
    "<book id=\"b2\"><title>Two</title></book>"
    "<empty/><code><![CDATA[old]]></code><mixed>t<i/></mixed><!--c-->"
    "</catalog>");

CGoXML loaded(const QString& text = kCatalog)
{
    CGoXML doc;
    // Must come before opening: without a chosen version the open does nothing.
    doc.Initialize(99);
    doc.OpenFromString(text, true);
    return doc;
}

using Edit = std::function<bool(CGoXML&)>;
// An invalid QVariant, meaning no answer. It differs from QVariant(""), which is the answer for an
// element that exists and is empty.
const QVariant null;
}

// Lets QTest store an Edit in a data column and fetch it again. The macro specialises a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class CGoXmlTest : public QObject {
    Q_OBJECT
private slots:
    void versions_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("chosen");
        // 99 asks for the best version and gets 3. It is not an upper limit that gets rounded
        // down, since 5 is answered with 0 like any other unknown number.
        QTest::newRow("best") << 99 << 3;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("5") << 5 << 0;
        QTest::newRow("-1") << -1 << 0;
    }
    void versions()
    {
        QFETCH(int, asked);
        QFETCH(int, chosen);
        CGoXML doc;
        QCOMPARE(doc.Initialize(asked), chosen);
        QCOMPARE(doc.XMLParserVersion(), chosen);
        // A refused version leaves the object unable to open even a correct document.
        QCOMPARE(doc.OpenFromString("<a/>", true).loaded, chosen != 0);
    }

    void queries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QString>("markup");
        // With two matches the count covers both, while text and markup come from the first: its
        // title and note joined without a separator.
        QTest::newRow("elements") << "book" << 2 << QVariant(QString::fromUtf8("Caf\u00e9n"))
                                  << QString::fromUtf8("<book id=\"b1\" lang=\"en\"><title>Caf\u00e9</title><p:note>n</p:note></book>");
        QTest::newRow("path") << "book[2]/title" << 1 << QVariant("Two") << "<title>Two</title>";
        // The text joins all text below the document element in order and leaves the comment out.
        // The empty markup is a placeholder: with a count of 1 it is not compared.
        QTest::newRow("context is the document element") << "." << 1 << QVariant(QString::fromUtf8("Caf\u00e9nTwooldt")) << "";
        // The prefix resolves through the declaration on the document element. One not declared
        // there, as in q:x, makes the whole query count as refused, with -1 and not 0.
        QTest::newRow("prefix of the document element") << "book/p:note" << 1 << QVariant("n") << "<p:note>n</p:note>";
        QTest::newRow("attributes") << "book/@id" << 2 << QVariant("b1") << "id=\"b1\"";
        QTest::newRow("empty element") << "empty" << 1 << QVariant("") << "<empty/>";
        QTest::newRow("no match") << "nothing" << 0 << null << "";
        QTest::newRow("refused query") << "book[" << -1 << null << "";
        QTest::newRow("not a node set") << "count(book)" << -1 << null << "";
        QTest::newRow("unknown prefix") << "q:x" << -1 << null << "";
    }
    void queries()
    {
        QFETCH(QString, query);
        QFETCH(int, count);
        QFETCH(QVariant, text);
        QFETCH(QString, markup);
        const CGoXML doc = loaded();
        QCOMPARE(doc.NodeCount(query), count);
        QCOMPARE(doc.ReadNode(query), text);
        if (!markup.isEmpty() || count <= 0)
            QCOMPARE(doc.ReadNodeXML(query), markup);
    }

    void attributes_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("present") << "book" << "id" << QVariant("b1");
        QTest::newRow("absent") << "book" << "missing" << null;
        QTest::newRow("no match") << "nothing" << "id" << null;
        QTest::newRow("not an element") << "book/title/text()" << "id" << null;
    }
    void attributes()
    {
        QFETCH(QString, query);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QCOMPARE(loaded().ReadAttribute(query, name), value);
    }

    void edits_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("markup");
        // Taking the lambda as an Edit parameter converts it to the column's type; streamed
        // directly, it would keep its own type and not match the column.
        auto row = [](const char* name, Edit edit, bool result, const QString& query, const QString& markup) {
            QTest::newRow(name) << edit << result << query << markup;
        };
        row("delete node", [](CGoXML& d) { return d.DeleteNode("book[2]"); }, true, "book[2]", "");
        row("delete without match", [](CGoXML& d) { return d.DeleteNode("nothing"); }, false, "empty", "<empty/>");
        // Attribute nodes are not removed this way, though WriteNode accepts them, as a later row
        // shows. Removing one is left to DeleteAttribute.
        row("delete an attribute node", [](CGoXML& d) { return d.DeleteNode("book/@lang"); }, false, "book/@lang", "lang=\"en\"");
        // The value is taken as text, never parsed as markup, so it comes back with its special
        // characters escaped.
        row("write text literally", [](CGoXML& d) { return d.WriteNode("book[2]/title", "A & <b>"); }, true,
            "book[2]/title", "<title>A &amp; &lt;b&gt;</title>");
        row("write an attribute node", [](CGoXML& d) { return d.WriteNode("book[2]/@id", "z"); }, true,
            "book[2]", "<book id=\"z\"><title>Two</title></book>");
        row("write with a refused query", [](CGoXML& d) { return d.WriteNode("book[", "x"); }, false, "empty", "<empty/>");
        row("add attribute", [](CGoXML& d) { return d.WriteAttribute("empty", "x", "1\""); }, true, "empty", "<empty x=\"1&quot;\"/>");
        row("replace attribute", [](CGoXML& d) { return d.WriteAttribute("book[2]", "id", "z"); }, true,
            "book[2]", "<book id=\"z\"><title>Two</title></book>");
        row("attribute without a name", [](CGoXML& d) { return d.WriteAttribute("empty", "", "1"); }, false, "empty", "<empty/>");
        row("cdata into an empty element", [](CGoXML& d) { return d.WriteCDataSection("empty", "c<"); }, true,
            "empty", "<empty><![CDATA[c<]]></empty>");
        row("cdata replaces a text child", [](CGoXML& d) { return d.WriteCDataSection("book[2]/title", "c"); }, true,
            "book[2]/title", "<title><![CDATA[c]]></title>");
        row("cdata child rewritten", [](CGoXML& d) { return d.WriteCDataSection("code", "new"); }, true,
            "code", "<code><![CDATA[new]]></code>");
        // A CDATA section is written into an element that is empty or has a single text or CDATA
        // child. This one has two children, a text and an element, and stays as it was.
        row("cdata refused for two children", [](CGoXML& d) { return d.WriteCDataSection("mixed", "c"); }, false,
            "mixed", "<mixed>t<i/></mixed>");
        row("insert into the match", [](CGoXML& d) { return d.InsertNode("empty", "n", QString("v")); }, true,
            "empty", "<empty><n>v</n></empty>");
        // The final 0 places the new element on the level of the match instead of inside it. It
        // becomes the last element of the catalog, after mixed, and not the direct neighbour of
        // empty.
        row("insert beside the match", [](CGoXML& d) { return d.InsertNode("empty", "n", {}, {}, {}, 0); }, true,
            "*[last()]", "<n/>");
        row("insert with attribute", [](CGoXML& d) { return d.InsertNode("empty", "n", {}, "k", QString("v")); }, true,
            "empty", "<empty><n k=\"v\"/></empty>");
        // The element is inserted before the attribute is refused, so false does not mean that the
        // document is unchanged.
        row("insert, attribute without a name", [](CGoXML& d) { return d.InsertNode("empty", "n", {}, "", QString("v")); },
            false, "empty", "<empty><n/></empty>");
        row("insert, unknown relationship", [](CGoXML& d) { return d.InsertNode("empty", "n", {}, {}, {}, 2); }, false,
            "empty", "<empty/>");
        // A document can have only one outermost element. The query steps up to the document node
        // and finds no n there.
        row("insert a second document element", [](CGoXML& d) { return d.InsertNode(".", "n", {}, {}, {}, 0); }, false,
            "../n", "");
        row("insert under a text node", [](CGoXML& d) { return d.InsertNode("mixed/text()", "n"); }, false,
            "mixed", "<mixed>t<i/></mixed>");
        // Two books match and the first is changed. The query reaches that book by stepping back
        // up from its title.
        row("delete attribute", [](CGoXML& d) { return d.DeleteAttribute("book", "lang"); }, true,
            "book[1]/title/..", QString::fromUtf8("<book id=\"b1\"><title>Caf\u00e9</title><p:note>n</p:note></book>"));
        // Deleting something already absent counts as success; only a match that cannot carry
        // attributes gives false.
        row("delete an absent attribute", [](CGoXML& d) { return d.DeleteAttribute("empty", "x"); }, true, "empty", "<empty/>");
        row("delete attribute of a text node", [](CGoXML& d) { return d.DeleteAttribute("mixed/text()", "x"); }, false,
            "mixed", "<mixed>t<i/></mixed>");
    }
    void edits()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, result);
        QFETCH(QString, query);
        QFETCH(QString, markup);
        CGoXML doc = loaded();
        QCOMPARE(edit(doc), result);
        QCOMPARE(doc.ReadNodeXML(query), markup);
        // Runs after refused edits too: whatever the result, the document must still be well
        // formed.
        QVERIFY(doc.Reparse());
    }

    void declaration_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<QVariant>("encoding");
        QTest::addColumn<QVariant>("standalone");
        QTest::newRow("all items") << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a/>" << QVariant("1.0")
                                   << QVariant("UTF-8") << QVariant("yes");
        QTest::newRow("version only") << "<?xml version=\"1.0\"?><a/>" << QVariant("1.0") << null << null;
        // The version attribute of the element must not be taken for that of a declaration.
        QTest::newRow("no declaration") << "<!--c--><a version=\"2\"/>" << null << null << null;
    }
    void declaration()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, version);
        QFETCH(QVariant, encoding);
        QFETCH(QVariant, standalone);
        const CGoXML doc = loaded(text);
        QCOMPARE(doc.XMLDocumentInfo(CGoXML::InfoVersion), version);
        QCOMPARE(doc.XMLDocumentInfo(CGoXML::InfoEncoding), encoding);
        QCOMPARE(doc.XMLDocumentInfo(CGoXML::InfoStandalone), standalone);
        QCOMPARE(doc.XMLDocumentInfo(3), null);
    }

    void textRoundTripsAndSavesInItsEncoding()
    {
        CGoXML doc = loaded();
        // Writing the document out adds one line break at the end that the source text did not
        // have.
        QCOMPARE(doc.XML(), kCatalog + "\n");
        QTemporaryDir dir;
        const QString path = dir.filePath("out.xml");
        QVERIFY(doc.Save(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // In ISO-8859-1 the letter is the single byte E9; UTF-8 would have written C3 A9, so this
        // shows that the declared encoding was used.
        QVERIFY(file.readAll().contains("<title>Caf\xe9</title>"));

        CGoXML again;
        again.Initialize(99);
        QVERIFY(again.OpenFromFile(path, true).loaded);
        QCOMPARE(again.ReadNode("book/title"), QVariant(QString::fromUtf8("Caf\u00e9")));

        QString error;
        QVERIFY(!doc.Save(dir.filePath("missing/out.xml"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!CGoXML().Save(path));
    }

    void reparseSeesBrokenMarkup()
    {
        CGoXML doc = loaded();
        // XML forbids two hyphens in a row inside a comment. The write is accepted all the same,
        // and the fault shows only when the text is parsed again.
        QVERIFY(doc.WriteNode("comment()", "a--b"));
        QVERIFY(!doc.Reparse());
        QVERIFY(!CGoXML().Reparse());
    }

    void failedOpens()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The mismatch is on the third line, where b is closed while c is still open. The line
        // breaks are CR LF, so the reported source line must come without its CR.
        file.write("<a>\r\n<b>\r\n  <c></b>\r\n</a>\r\n");
        file.close();

        CGoXML doc;
        QVERIFY(!doc.OpenFromFile(path, true).report); // no version chosen: nothing done
        doc.Initialize(99);
        const XmlOpenResult result = doc.OpenFromFile(path, true);
        QVERIFY(!result.loaded);
        QVERIFY(result.report);
        QCOMPARE(result.report->line, 3);
        QCOMPARE(result.report->srcText, QString("  <c></b>"));
        QVERIFY(result.report->code != 0);
        QVERIFY(result.report->reason.endsWith("\r\n"));
        // A failed open leaves no document behind: even the query for the context node is refused,
        // and the text is empty.
        QCOMPARE(doc.NodeCount("."), -1);
        QCOMPARE(doc.XML(), QString());

        // The second argument asks for the report; without it the same failure gives none.
        QVERIFY(!doc.OpenFromFile(path, false).report);
        const XmlOpenResult missing = doc.OpenFromFile(dir.filePath("none.xml"), true);
        // A file that cannot be read is reported like a parse error, with its name in the reason.
        QVERIFY(!missing.loaded && missing.report);
        QVERIFY(missing.report->reason.contains("none.xml"));
    }
};

QTEST_MAIN(CGoXmlTest)
#include "tst_cgoxml.moc"
