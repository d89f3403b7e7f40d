/*
 * Compares three stylesheet skeletons with their exact expected text and length, then parses each
 * with libxml2 to show that it is well-formed and has a stylesheet root. The variants differ only
 * in the opening tag and share the same ending.
 */
#include "xmlref/xslskeletons.h"

#include <QtTest>
#include <libxml/parser.h>

class TestXslSkeletons : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("length");
        const QString tail = QStringLiteral(
            "<xsl:template match=\"/\">\r\n\r\n</xsl:template>\r\n</xsl:stylesheet>\r\n");
        // Addition binds tighter than the stream operator, so header and tail are joined into one
        // expected value before the length is added. The header's 104 characters and the tail's 64
        // make 168, with each line break counting as two.
        QTest::newRow("xslt") << XslStylesheetText()
                              << QStringLiteral("<?xml version=\"1.0\"?>\r\n"
                                                "<xsl:stylesheet version=\"1.0\" "
                                                "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n")
                + tail << 168;
        // The second namespace sits on its own line, which adds 47 characters to the 168 above.
        QTest::newRow("msxsl") << XslMsStylesheetText()
                               << QStringLiteral("<?xml version=\"1.0\"?>\r\n"
                                                 "<xsl:stylesheet version=\"1.0\" "
                                                 "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"\r\n"
                                                 " xmlns:msxsl=\"urn:schemas-microsoft-com:xslt\">\r\n")
                + tail << 215;
        // This variant has no version attribute and a shorter namespace address.
        QTest::newRow("working draft") << XslWdStylesheetText()
                                       << QStringLiteral("<?xml version=\"1.0\"?>\r\n"
                                                         "<xsl:stylesheet "
                                                         "xmlns:xsl=\"http://www.w3.org/TR/WD-xsl\">\r\n")
                + tail << 145;
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, length);
        QCOMPARE(text, expected);
        QCOMPARE(text.size(), length);

        const QByteArray bytes = text.toUtf8();
        // The parser gets UTF-8 bytes and their byte count, may not use the network and prints no
        // messages, so a null result is the only sign of failure.
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "skeleton.xsl", nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        QVERIFY2(doc != nullptr, "not well-formed");
        const xmlNode* root = xmlDocGetRootElement(doc);
        // The node name excludes the prefix once its namespace is resolved, hence no xsl: here.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(root->name)), QByteArray("stylesheet"));
        xmlFreeDoc(doc);
    }
};

QTEST_GUILESS_MAIN(TestXslSkeletons)
#include "tst_xslskeletons.moc"
