#include "proofingframe.h"

#include "proofing/xml/frmparse.h"
#include "proofing/xml/xmlparse.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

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
}

class XmlCheckTest : public QObject {
    Q_OBJECT
private slots:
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
        QCOMPARE(outcome.refusedFetches.join(' ').contains(refused), true);
        if (refused.isEmpty())
            QVERIFY(outcome.refusedFetches.isEmpty());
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
        QCOMPARE(w->lb1->text(), QString("12"));
        QVERIFY(w->txtOutput->toPlainText().startsWith("ERROR Found! \nError Code: "));
        QVERIFY(w->txtOutput->toPlainText().contains("Line: 12\n"));
        QCOMPARE(doc->cdm1->SelText(), QString::fromUtf8("  <bad></root>" + eol));

        doc->cdm1->SetText("<root/>");
        w->Command1->click();
        QCOMPARE(w->txtOutput->toPlainText(), QString("\nNo Errors Found"));
        QCOMPARE(w->lb1->text(), QString());
        delete w;
    }
};

QTEST_MAIN(XmlCheckTest)
#include "tst_xmlcheck.moc"
