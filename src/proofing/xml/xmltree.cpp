#include "proofing/xml/xmltree.h"

#include "proofing/xml/xmlparse.h"

#include <QElapsedTimer>
#include <QFile>

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>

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

// Errors end the read through the reader's result; they are not printed.
void ignoreError(void*, xmlErrorPtr) {}

} // namespace

// ---- nodes ---------------------------------------------------------------------------------

XmlTreeNodes::XmlTreeNodes(const QString& rootName)
{
    m_textStart.push_back(0);
    add(-1, ImageRoot, rootName);
}

void XmlTreeNodes::reserve(qsizetype nodes, qsizetype characters)
{
    m_parent.reserve(size_t(nodes));
    m_image.reserve(size_t(nodes));
    m_textStart.reserve(size_t(nodes) + 1);
    m_pool.reserve(characters);
}

int XmlTreeNodes::add(int parent, XmlTreeImage image, QStringView text)
{
    m_parent.push_back(parent);
    m_image.push_back(uint8_t(image));
    m_pool.append(text);
    m_textStart.push_back(int32_t(m_pool.size()));
    return count() - 1;
}

QStringView XmlTreeNodes::text(int node) const
{
    const int32_t start = m_textStart[size_t(node)];
    return QStringView(m_pool).mid(start, m_textStart[size_t(node) + 1] - start);
}

void XmlTreeNodes::finish()
{
    const size_t n = m_parent.size();
    if (m_childStart.size() == n + 1)
        return;
    m_childStart.assign(n + 1, 0);
    for (size_t i = 1; i < n; ++i)
        ++m_childStart[size_t(m_parent[i]) + 1];
    for (size_t i = 1; i <= n; ++i)
        m_childStart[i] += m_childStart[i - 1];
    m_children.resize(n ? n - 1 : 0);
    m_row.assign(n, 0);
    std::vector<int32_t> filled(n, 0);
    for (size_t i = 1; i < n; ++i) {
        const size_t p = size_t(m_parent[i]);
        m_row[i] = filled[p]++;
        m_children[size_t(m_childStart[p] + m_row[i])] = int32_t(i);
    }
    m_pool.squeeze();
}

// ---- reading -------------------------------------------------------------------------------

XmlTreeReader::XmlTreeReader(const QByteArray& bytes, const QString& baseUrl, const QString& rootName)
    : m_bytes(bytes), m_rootName(rootName), m_nodes(rootName)
{
    if (!m_bytes.isEmpty())
        m_reader = xmlReaderForMemory(m_bytes.constData(), int(m_bytes.size()), QFile::encodeName(baseUrl).constData(), nullptr,
                                      baseParseOptions());
    if (!m_reader) {
        m_done = m_refused = true;
        return;
    }
    xmlTextReaderSetStructuredErrorHandler(m_reader, ignoreError, nullptr);
    // A node takes four bytes of markup or more, and its text no more than its markup.
    // Untouched room costs address space only.
    m_nodes.reserve(m_bytes.size() / 4 + 16, m_bytes.size() + 1024);
}

XmlTreeReader::~XmlTreeReader()
{
    if (m_reader)
        xmlFreeTextReader(m_reader);
}

bool XmlTreeReader::step(int budgetMs)
{
    const LocalOnlyEntities localOnly;
    QElapsedTimer clock;
    clock.start();
    for (int reads = 1; !m_done; ++reads) {
        const int result = xmlTextReaderRead(m_reader);
        if (result != 1) {
            m_done = true;
            m_refused = result < 0;
            break;
        }
        const int type = xmlTextReaderNodeType(m_reader);
        if (type != XML_READER_TYPE_END_ELEMENT && type != XML_READER_TYPE_END_ENTITY)
            addNode(xmlTextReaderDepth(m_reader), xmlTextReaderCurrentNode(m_reader));
        if (reads % 512 == 0 && clock.elapsed() >= budgetMs)
            break;
    }
    if (m_done && m_reader) {
        xmlFreeTextReader(m_reader);
        m_reader = nullptr;
        m_bytes.clear();
    }
    return m_done;
}

int XmlTreeReader::percent() const
{
    if (m_done || m_bytes.isEmpty())
        return 100;
    return int(std::clamp<qint64>(qint64(xmlTextReaderByteConsumed(m_reader)) * 100 / m_bytes.size(), 0, 99));
}

XmlTreeNodes XmlTreeReader::take()
{
    XmlTreeNodes out = m_refused ? XmlTreeNodes(m_rootName) : std::move(m_nodes);
    m_nodes = XmlTreeNodes(m_rootName);
    return out;
}

void XmlTreeReader::addNode(int depth, const xmlNode* node)
{
    if (!node || depth < 0)
        return;
    if (!m_started) {
        m_started = true;
        addDeclaration(node->doc);
    }
    if (node->type == XML_TEXT_NODE && whitespaceOnly(node))
        return;
    if (size_t(depth) > m_open.size())
        return; // its parent was not shown
    const int parent = depth == 0 ? 0 : m_open[size_t(depth) - 1];
    int added;
    if (depth == 0)
        added = m_nodes.add(parent, ImageTopLevel, nodeName(node));
    else if (node->type == XML_TEXT_NODE)
        added = m_nodes.add(parent, ImageText, str(node->content));
    else
        added = m_nodes.add(parent, ImageNode, nodeName(node));
    if (node->type != XML_ELEMENT_NODE)
        return;
    addAttributes(added, node);
    m_open.resize(size_t(depth));
    m_open.push_back(added);
}

void XmlTreeReader::addAttribute(int owner, const QString& name, const QString& value)
{
    m_nodes.add(m_nodes.add(owner, ImageAttributeName, name), ImageAttributeValue, value);
}

void XmlTreeReader::addAttributes(int owner, const xmlNode* node)
{
    for (const xmlNs* ns = node->nsDef; ns; ns = ns->next)
        addAttribute(owner, ns->prefix ? QStringLiteral("xmlns:") + str(ns->prefix) : QStringLiteral("xmlns"), str(ns->href));
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        addAttribute(owner, qualified(a->name, a->ns), str(value));
        xmlFree(value);
    }
}

void XmlTreeReader::addDeclaration(const xmlDoc* doc)
{
    // libxml2 keeps the declaration as document fields: -1 means there was none.
    if (!doc || doc->standalone == -1)
        return;
    const int declaration = m_nodes.add(0, ImageTopLevel, QStringLiteral("xml"));
    if (doc->version)
        addAttribute(declaration, QStringLiteral("version"), str(doc->version));
    if (doc->encoding)
        addAttribute(declaration, QStringLiteral("encoding"), str(doc->encoding));
    if (doc->standalone >= 0)
        addAttribute(declaration, QStringLiteral("standalone"), doc->standalone ? QStringLiteral("yes") : QStringLiteral("no"));
}

}
