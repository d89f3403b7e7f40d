#pragma once

#include <QList>
#include <QString>

typedef struct _xmlDoc xmlDoc;

namespace vm::proofing {

// One node of the XML tree view, in adding order; images 1..7 as the view draws them.
struct XmlTreeItem {
    QString parentKey; // empty for the root
    QString key;
    QString text;
    int image = 0;
    bool operator==(const XmlTreeItem&) const = default;
};

enum XmlTreeImage { ImageRoot = 1, ImageTopLevel, ImageNode, ImageAttributeName, ImageAttributeValue, ImageText, ImageFound };

// The document as tree items: the root (key and text `rootName`), one node per top-level node
// (the XML declaration as "xml" when the document has one), then depth first each node's
// attributes (name, value beneath) and children, keys "Key1", "Key2"... Whitespace-only text
// is left out.
QList<XmlTreeItem> buildXmlTree(xmlDoc* doc, const QString& rootName);

}
