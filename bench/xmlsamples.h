#pragma once

#include <QByteArray>

// About `bytes` of XML: records of a few elements, attributes, text and a comment.
inline QByteArray xmlOfSize(qint64 bytes)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n";
    for (int i = 0; out.size() < bytes; ++i)
        out += "  <book id=\"b" + QByteArray::number(i) + "\" lang=\"en\">\n    <title>Title number "
               + QByteArray::number(i) + " caf\xc3\xa9</title>\n    <!-- note -->\n    <price>"
               + QByteArray::number(i % 97) + ".50</price>\n  </book>\n";
    return out + "</catalog>\n";
}
