#pragma once

#include <QByteArray>

// About `bytes` of XML: records of a few elements, attributes, text and a comment; with
// `internalSubset`, a DOCTYPE whose internal subset declares them (the records valid).
inline QByteArray xmlOfSize(qint64 bytes, bool internalSubset = false)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (internalSubset)
        out += "<!DOCTYPE catalog [\n<!ELEMENT catalog (book*)>\n<!ELEMENT book (title, price)>\n"
               "<!ATTLIST book id ID #REQUIRED lang CDATA #IMPLIED>\n<!ELEMENT title (#PCDATA)>\n"
               "<!ELEMENT price (#PCDATA)>\n]>\n";
    out += "<catalog>\n";
    for (int i = 0; out.size() < bytes; ++i)
        out += "  <book id=\"b" + QByteArray::number(i) + "\" lang=\"en\">\n    <title>Title number "
               + QByteArray::number(i) + " caf\xc3\xa9</title>\n    <!-- note -->\n    <price>"
               + QByteArray::number(i % 97) + ".50</price>\n  </book>\n";
    return out + "</catalog>\n";
}
