/*
 * Holds one XML document as a libxml2 tree and reads, edits and saves it, finding nodes by XPath
 * query. Opening or checking first drops the document held; take then keeps the new tree if the
 * parse succeeded. With m_version at 0 nothing is parsed, so Initialize must have accepted a
 * version before. Queries go through selectNodes, and those that need a single node through match,
 * which gives the first one. Edits change only the tree in memory until Save writes it out.
 */
#include "proofing/xml/cgoxml.h"
#include "platform/files/regularfile.h"

#include "platform/text/textfile.h"

#include <QFile>

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

namespace vm::proofing {

namespace {

// The pointer is good only while the array lives. A temporary such as query.toUtf8() lasts to the
// end of the full expression, long enough for the call it is passed to.
const xmlChar* xml(const QByteArray& utf8) { return reinterpret_cast<const xmlChar*>(utf8.constData()); }
QString str(const xmlChar* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); }

struct XPathContextFree {
    void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct XPathObjectFree {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};
using XPathObject = std::unique_ptr<xmlXPathObject, XPathObjectFree>;

void ignoreError(void*, xmlErrorPtr) {}

// The node set the query selects from the document element, or null when the query is
// refused or selects something other than nodes.
XPathObject selectNodes(xmlDoc* doc, const QString& query)
{
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root)
        return {};
    std::unique_ptr<xmlXPathContext, XPathContextFree> context(xmlXPathNewContext(doc));
    if (!context)
        return {};
    // A relative query starts at the root element: "item" finds its direct children, while a query
    // starting with "/" starts at the document.
    context->node = root;
    context->error = ignoreError;
    // Makes the prefixes declared on the root element usable in queries. A default namespace has
    // no prefix and is not registered, so a plain name in a query does not match elements in it.
    // The array is ours to free, but the namespaces it points to belong to the tree.
    if (xmlNs** spaces = xmlGetNsList(doc, root)) {
        for (xmlNs** ns = spaces; *ns; ++ns)
            if ((*ns)->prefix)
                xmlXPathRegisterNs(context.get(), (*ns)->prefix, (*ns)->href);
        xmlFree(spaces);
    }
    // A malformed query is an ordinary failure here, answered with null, so libxml2 must not print
    // its message. The handler is taken off again right after the evaluation.
    xmlSetStructuredErrorFunc(nullptr, ignoreError);
    XPathObject result(xmlXPathEvalExpression(xml(query.toUtf8()), context.get()));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!result || result->type != XPATH_NODESET)
        return {};
    return result;
}

// Dumps a document or node as UTF-8 markup, without an XML declaration.
QString markupOf(xmlNode* node)
{
    xmlBuffer* buffer = xmlBufferCreate();
    if (!buffer)
        return QString();
    if (xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL)) {
        if (node->type == XML_DOCUMENT_NODE)
            xmlSaveDoc(save, reinterpret_cast<xmlDoc*>(node));
        else
            xmlSaveTree(save, node);
        // Closing flushes the output, so the buffer may be read only after this.
        xmlSaveClose(save);
    }
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    // libxml2 writes an attribute with a leading space, as it would stand inside a tag.
    return node->type == XML_ATTRIBUTE_NODE ? text.trimmed() : text;
}

QString declarationOf(const xmlDoc* doc)
{
    if (doc->standalone == -1)
        return QString();
    QString text = QStringLiteral("<?xml version=\"%1\"").arg(doc->version ? str(doc->version) : QStringLiteral("1.0"));
    if (doc->encoding)
        text += QStringLiteral(" encoding=\"%1\"").arg(str(doc->encoding));
    // A standalone of -2 means a declaration without that attribute, so only 0 and 1 write it.
    if (doc->standalone >= 0)
        text += QStringLiteral(" standalone=\"%1\"").arg(doc->standalone ? QStringLiteral("yes") : QStringLiteral("no"));
    return text + QStringLiteral("?>\n");
}

QString qualifiedName(const xmlAttr* a)
{
    return a->ns && a->ns->prefix ? str(a->ns->prefix) + QLatin1Char(':') + str(a->name) : str(a->name);
}

xmlAttr* findAttribute(xmlNode* element, const QString& name)
{
    // Names are compared as written, prefix included: "xlink:href" does not find a plain "href".
    for (xmlAttr* a = element->properties; a; a = a->next)
        if (qualifiedName(a) == name)
            return a;
    return nullptr;
}

// xmlValidateQName returns 0 for a valid name, and its second argument 0 allows no blanks around
// it. The functions that create nodes and attributes do not check names, so this comes before
// them.
bool isName(const QByteArray& name) { return !name.isEmpty() && xmlValidateQName(xml(name), 0) == 0; }

// Replaces what the node holds with the text, taken literally.
bool setText(xmlNode* node, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    switch (node->type) {
    case XML_ELEMENT_NODE:
        // For an element xmlNodeSetContent would read "&" as the start of an entity reference. So
        // it only empties the element, and the text is added by a call that takes it literally.
        xmlNodeSetContent(node, nullptr);
        xmlNodeAddContentLen(node, xml(utf8), int(utf8.size()));
        return true;
    case XML_ATTRIBUTE_NODE:
        // Set through the owning element, with the attribute's own namespace and name, so the
        // existing value is replaced instead of a second attribute being added.
        return node->parent && xmlSetNsProp(node->parent, node->ns, node->name, xml(utf8));
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        xmlNodeSetContent(node, xml(utf8)); // these hold their text as it stands
        return true;
    default:
        return false;
    }
}

XmlParseError unreadable(const QString& fileName, const QString& reason)
{
    XmlParseError error;
    // A file that cannot be read is reported in the same form as a parse error, so the caller has
    // one kind of report to show.
    error.code = XML_IO_LOAD_ERROR;
    error.reason = QStringLiteral("%1 cannot be read: %2\r\n").arg(fileName, reason);
    return error;
}

} // namespace

QString CGoXML::XML() const
{
    // A document starts with the same fields as a node, so markupOf can look at its type and cast
    // it back. The declaration is put in front here because markupOf leaves it out.
    return m_doc ? declarationOf(m_doc.get()) + markupOf(reinterpret_cast<xmlNode*>(m_doc.get())) : QString();
}

QVariant CGoXML::XMLDocumentInfo(int desiredInfo) const
{
    // libxml2 keeps the declaration as document fields: standalone -1 means there was none.
    if (!m_doc || m_doc->standalone == -1)
        return {};
    switch (desiredInfo) {
    case InfoVersion:
        return m_doc->version ? QVariant(str(m_doc->version)) : QVariant();
    case InfoEncoding:
        return m_doc->encoding ? QVariant(str(m_doc->encoding)) : QVariant();
    case InfoStandalone:
        return m_doc->standalone >= 0 ? QVariant(m_doc->standalone ? QStringLiteral("yes") : QStringLiteral("no")) : QVariant();
    default:
        return {};
    }
}

QString CGoXML::ReadNodeXML(const QString& query) const
{
    xmlNode* node = match(query);
    return node ? markupOf(node) : QString();
}

int CGoXML::Initialize(int desiredVersion)
{
    // 99 gives 3, the values 1 to 3 stay as they are, and others such as 7 give 0, which blocks
    // loading.
    m_version = desiredVersion == 99 ? 3 : (desiredVersion >= 1 && desiredVersion <= 3 ? desiredVersion : 0);
    return m_version;
}

XmlOpenResult CGoXML::OpenFromFile(const QString& fileName, bool verboseError)
{
    // The file is not touched in this case: load drops the old document and returns at once.
    if (m_version == 0)
        return load(QByteArray(), fileName, XmlBytes::AsDeclared, verboseError);
    QByteArray bytes;
    QString why;
    if (vm::regularfile::read(fileName, &bytes, &why))
        return load(bytes, fileName, XmlBytes::AsDeclared, verboseError);
    // load is not reached when the file cannot be read, so the old document is dropped here, as in
    // the other paths.
    m_doc.reset();
    XmlOpenResult result;
    if (verboseError)
        result.report = unreadable(fileName, why);
    return result;
}

XmlOpenResult CGoXML::OpenFromString(const QString& source, bool verboseError)
{
    // These bytes are UTF-8 whatever encoding the text's own declaration names, so they are marked
    // as decoded text.
    return load(source.toUtf8(), QString(), XmlBytes::DecodedText, verboseError);
}

XmlOpenResult CGoXML::OpenFromBytes(const QByteArray& bytes, const QString& baseUrl, bool verboseError)
{
    return load(bytes, baseUrl, XmlBytes::AsDeclared, verboseError);
}

XmlOpenResult CGoXML::CheckBytes(const QByteArray& bytes, const QString& baseUrl, bool verboseError,
                                 const StopRequest& stop)
{
    m_doc.reset();
    if (m_version == 0)
        return {};
    return take(checkXml(bytes, baseUrl, stop), verboseError);
}

XmlOpenResult CGoXML::load(const QByteArray& bytes, const QString& baseUrl, XmlBytes kind, bool verboseError)
{
    m_doc.reset();
    if (m_version == 0)
        return {};
    return take(parseXml(bytes, baseUrl, true, kind), verboseError);
}

XmlOpenResult CGoXML::take(XmlParseOutcome outcome, bool verboseError)
{
    XmlOpenResult result;
    result.loaded = !outcome.failed;
    result.stopped = outcome.stopped;
    result.unreadGrammars = outcome.unreadGrammars;
    // On failure m_doc is left alone; it is already null because each caller resets it before
    // parsing.
    if (result.loaded)
        m_doc = std::move(outcome.doc);
    else if (verboseError)
        result.report = outcome.error;
    return result;
}

xmlNode* CGoXML::match(const QString& query) const
{
    const XPathObject found = selectNodes(m_doc.get(), query);
    // The result set is freed on return, but the nodes in it belong to the document, so the
    // pointer stays good until an edit removes the node.
    if (!found || !found->nodesetval || found->nodesetval->nodeNr == 0)
        return nullptr;
    xmlNode* node = found->nodesetval->nodeTab[0];
    // Namespace nodes in a result are copies that die with it.
    return node->type == XML_NAMESPACE_DECL ? nullptr : node;
}

int CGoXML::NodeCount(const QString& query) const
{
    const XPathObject found = selectNodes(m_doc.get(), query);
    // -1 means no usable answer: no document, a refused query, or one that yields a number, such
    // as "count(//a)". A valid query that finds nothing gives 0.
    if (!found)
        return -1;
    return found->nodesetval ? found->nodesetval->nodeNr : 0;
}

QVariant CGoXML::ReadNode(const QString& query) const
{
    xmlNode* node = match(query);
    // No match gives an invalid QVariant, so the caller can tell a missing node from one without
    // text.
    if (!node)
        return {};
    // This is an allocated copy of the text of the node and all its descendants, so it must be
    // freed.
    xmlChar* text = xmlNodeGetContent(node);
    const QString value = text ? str(text) : QString(QLatin1String(""));
    xmlFree(text);
    return value;
}

QVariant CGoXML::ReadAttribute(const QString& query, const QString& attributeName) const
{
    xmlNode* node = match(query);
    xmlAttr* attribute = node && node->type == XML_ELEMENT_NODE ? findAttribute(node, attributeName) : nullptr;
    if (!attribute)
        return {};
    // The value is held as a list of child nodes; the last argument 1 has entity references in it
    // replaced by their text.
    xmlChar* value = xmlNodeListGetString(m_doc.get(), attribute->children, 1);
    const QString text = value ? str(value) : QString(QLatin1String(""));
    xmlFree(value);
    return text;
}

bool CGoXML::DeleteNode(const QString& query)
{
    xmlNode* node = match(query);
    // The document node has no parent and is refused. The root element has one and can be deleted;
    // selectNodes then finds no root, and later queries give null.
    if (!node || !node->parent || node->type == XML_ATTRIBUTE_NODE)
        return false;
    // Unlinking must come first, or the parent and siblings would keep pointers to freed memory.
    xmlUnlinkNode(node);
    xmlFreeNode(node);
    return true;
}

bool CGoXML::WriteNode(const QString& query, const QString& newValue)
{
    xmlNode* node = match(query);
    return node && setText(node, newValue);
}

bool CGoXML::WriteAttribute(const QString& query, const QString& attributeName, const QString& newValue)
{
    xmlNode* node = match(query);
    const QByteArray name = attributeName.toUtf8();
    return node && node->type == XML_ELEMENT_NODE && isName(name) && xmlSetProp(node, xml(name), xml(newValue.toUtf8()));
}

bool CGoXML::WriteCDataSection(const QString& query, const QString& newValue)
{
    xmlNode* node = match(query);
    if (!node || node->type != XML_ELEMENT_NODE)
        return false;
    const QByteArray utf8 = newValue.toUtf8();
    int children = 0;
    for (xmlNode* child = node->children; child; child = child->next)
        ++children;
    // Blank text between tags counts as a child too: an element with text, a child element and
    // more text has 3 and is refused, so mixed content is not overwritten.
    if (children > 1)
        return false;
    if (children == 1 && node->children->type == XML_CDATA_SECTION_NODE) {
        xmlNodeSetContent(node->children, xml(utf8));
        return true;
    }
    // A single child of another kind is removed, so that the new section becomes the only content.
    if (children == 1)
        xmlNodeSetContent(node, nullptr);
    return xmlAddChild(node, xmlNewCDataBlock(m_doc.get(), xml(utf8), int(utf8.size()))) != nullptr;
}

bool CGoXML::InsertNode(const QString& query, const QString& newNodeName, const std::optional<QString>& newNodeValue,
                        const QString& newAttributeName, const std::optional<QString>& newAttributeValue, int relationship)
{
    if (relationship != AppendToParent && relationship != AppendToMatch)
        return false;
    xmlNode* node = match(query);
    if (!node || node->type == XML_ATTRIBUTE_NODE)
        return false;
    // A document holds one element; only elements take children.
    xmlNode* target = relationship == AppendToParent ? node->parent : node;
    const QByteArray name = newNodeName.toUtf8();
    if (!target || target->type != XML_ELEMENT_NODE || !isName(name))
        return false;
    xmlNode* element = xmlNewDocNode(m_doc.get(), nullptr, xml(name), nullptr);
    if (!element)
        return false;
    if (newNodeValue) {
        // Added separately because content given to xmlNewDocNode would be read for entity
        // references, while this call takes it literally.
        const QByteArray value = newNodeValue->toUtf8();
        xmlNodeAddContentLen(element, xml(value), int(value.size()));
    }
    // From here the tree owns the element. It goes in before its attribute is set, so that a
    // prefix in the attribute's name can be looked up in the namespaces declared above it.
    xmlAddChild(target, element);
    if (!newAttributeValue)
        return true;
    const QByteArray attribute = newAttributeName.toUtf8();
    return isName(attribute) && xmlSetProp(element, xml(attribute), xml(newAttributeValue->toUtf8()));
}

bool CGoXML::DeleteAttribute(const QString& query, const QString& attributeName)
{
    xmlNode* node = match(query);
    if (!node || node->type != XML_ELEMENT_NODE)
        return false;
    // A missing attribute counts as deleted; false means only that the query gave no element.
    if (xmlAttr* attribute = findAttribute(node, attributeName))
        xmlRemoveProp(attribute);
    return true;
}

bool CGoXML::Reparse() const
{
    // Writes the tree out and parses that text again to see whether it still reads; the new tree
    // is thrown away and m_doc is unchanged.
    return m_doc && !parseXml(XML().toUtf8(), QString(), false, XmlBytes::DecodedText).failed;
}

bool CGoXML::Save(const QString& fileName, QString* error) const
{
    if (!m_doc) {
        if (error)
            *error = QStringLiteral("No document is loaded.");
        return false;
    }
    const char* encoding = m_doc->encoding ? reinterpret_cast<const char*>(m_doc->encoding) : "UTF-8";
    xmlChar* memory = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(m_doc.get(), &memory, &size, encoding);
    // An encoding libxml2 does not know leaves the pointer null.
    if (!memory) {
        if (error)
            *error = QStringLiteral("The document cannot be written in the encoding %1.").arg(QString::fromUtf8(encoding));
        return false;
    }
    // The bytes are copied, so libxml2's buffer can be freed before the write, whatever its
    // outcome.
    const QByteArray bytes(reinterpret_cast<const char*>(memory), size);
    xmlFree(memory);
    return vm::textfile::writeAs(vm::writers::Writer::XmlDocument, fileName, bytes, QString(), error);
}

}
