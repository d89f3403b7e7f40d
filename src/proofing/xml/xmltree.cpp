#include "proofing/xml/xmltree.h"

#include <libxml/tree.h>

namespace vm::proofing {

namespace {

QString str(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

QString qualified(const xmlChar* name, const xmlNs* ns)
{
    return ns && ns->prefix ? str(ns->prefix) + QLatin1Char(':') + str(name) : str(name);
}

QString nodeName(const xmlNode* node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: return qualified(node->name, node->ns);
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_TEXT_NODE: return QStringLiteral("#text");
    default: return str(node->name); // processing instruction target, DOCTYPE name, entity name
    }
}

bool whitespaceOnly(const xmlNode* node)
{
    for (const xmlChar* p = node->content; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    return true;
}

class Builder {
public:
    explicit Builder(QList<XmlTreeItem>& items) : m_items(items) {}

    QString nextKey() { return QStringLiteral("Key%1").arg(++m_counter); }

    void attribute(const QString& parent, const QString& name, const QString& value)
    {
        const QString nameKey = nextKey();
        m_items.append({parent, nameKey, name, ImageAttributeName});
        m_items.append({nameKey, nextKey(), value, ImageAttributeValue});
    }

    void build(const xmlNode* node, const QString& parent)
    {
        if (node->type == XML_ELEMENT_NODE) {
            for (const xmlNs* ns = node->nsDef; ns; ns = ns->next)
                attribute(parent, ns->prefix ? QStringLiteral("xmlns:") + str(ns->prefix) : QStringLiteral("xmlns"), str(ns->href));
            for (const xmlAttr* a = node->properties; a; a = a->next) {
                xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
                attribute(parent, qualified(a->name, a->ns), str(value));
                xmlFree(value);
            }
        }
        if (node->type != XML_ELEMENT_NODE)
            return;
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (child->type == XML_TEXT_NODE) {
                if (!whitespaceOnly(child))
                    m_items.append({parent, nextKey(), str(child->content), ImageText});
                continue;
            }
            const QString key = nextKey();
            m_items.append({parent, key, nodeName(child), ImageNode});
            build(child, key);
        }
    }

private:
    QList<XmlTreeItem>& m_items;
    int m_counter = 0;
};

} // namespace

QList<XmlTreeItem> buildXmlTree(xmlDoc* doc, const QString& rootName)
{
    QList<XmlTreeItem> items{{QString(), rootName, rootName, ImageRoot}};
    if (!doc)
        return items;
    Builder builder(items);
    int index = 0;
    // libxml2 keeps the declaration as document fields: -1 means there was none.
    if (doc->standalone != -1) {
        const QString key = rootName + QString::number(index++);
        items.append({rootName, key, QStringLiteral("xml"), ImageTopLevel});
        if (doc->version)
            builder.attribute(key, QStringLiteral("version"), str(doc->version));
        if (doc->encoding)
            builder.attribute(key, QStringLiteral("encoding"), str(doc->encoding));
        if (doc->standalone >= 0)
            builder.attribute(key, QStringLiteral("standalone"), doc->standalone ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    for (const xmlNode* child = doc->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE && whitespaceOnly(child))
            continue;
        const QString key = rootName + QString::number(index++);
        items.append({rootName, key, nodeName(child), ImageTopLevel});
        builder.build(child, key);
    }
    return items;
}

}
