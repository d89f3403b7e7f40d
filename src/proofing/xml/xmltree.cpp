/*
 * Reads an XML document through libxml2's streaming reader into a compact tree for display, a time
 * slice at a time. The nodes live in parallel arrays indexed by node number, with all their text
 * in one pool. The caller repeats step() until it returns true, then take() hands the nodes over;
 * finish() must come after the last add(), because it turns the child counts gathered so far into
 * positions. A parse error, an empty source or a lack of memory marks the read as refused, and
 * take() then gives a tree holding just the root.
 */
#include "proofing/xml/xmltree.h"

#include "platform/text/memorybudget.h"
#include "proofing/xml/xmlparse.h"
#include "proofing/xml/xmlworker.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <new>
#include <sys/mman.h>
#include <utility>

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
    // Missing content counts as whitespace too, and only XML's own four whitespace characters are
    // skipped.
    for (const xmlChar* p = node->content; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    return true;
}

// Errors end the read through the reader's result; they are not printed.
void ignoreError(void*, xmlErrorPtr) {}

int readDevice(void* device, char* buffer, int length)
{
    return int(static_cast<QIODevice*>(device)->read(buffer, length));
}

std::unique_ptr<QIODevice> openBuffer(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// Files up to this size have their room taken before reading, larger ones grow it.
constexpr qint64 kReservedFileBytes = qint64(16) << 20;

// Asks for the room in large pages: a large tree then fills a few pages rather than
// thousands, each a fault of its own.
void largePages(void* start, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    // Only whole 2 MiB pages inside the block are advised, so the start is rounded up and the end
    // down: 6 MiB starting at 3 MiB gives 4 to 8 MiB. A block without a whole page is left alone.
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(kLarge - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(start);
    Q_UNUSED(bytes);
#endif
}

template <typename T>
void largePages(std::vector<T>& v)
{
    // Goes by capacity, not size: reserve() calls this while the new room is still unused.
    largePages(v.data(), v.capacity() * sizeof(T));
}

} // namespace

// ---- nodes ---------------------------------------------------------------------------------

XmlTreeNodes::XmlTreeNodes(const QString& rootName)
{
    // One more entry than there are nodes, so node i's text always runs from entry i to entry i +
    // 1. The root then becomes node 0.
    m_textStart.push_back(0);
    add(-1, ImageRoot, rootName);
}

void XmlTreeNodes::reserve(qsizetype nodes, qsizetype characters)
{
    m_parent.reserve(size_t(nodes));
    m_image.reserve(size_t(nodes));
    m_textStart.reserve(size_t(nodes) + 1);
    m_row.reserve(size_t(nodes));
    m_childStart.reserve(size_t(nodes) + 1);
    m_children.reserve(size_t(nodes));
    m_pool.reserve(characters);
    largePages(m_parent);
    largePages(m_image);
    largePages(m_textStart);
    largePages(m_row);
    largePages(m_childStart);
    largePages(m_children);
    largePages(m_pool.data(), size_t(m_pool.capacity()) * sizeof(QChar));
}

int XmlTreeNodes::add(int parent, XmlTreeImage image, QStringView text)
{
    Q_ASSERT(!m_finished);
    m_parent.push_back(parent);
    m_image.push_back(uint8_t(image));
    m_pool.append(text);
    m_textStart.push_back(int32_t(m_pool.size()));
    m_childStart.push_back(0);
    if (parent >= 0) {
        // Until finish(), m_childStart holds how many children each node has so far, and that
        // count is the new child's row. The parent must therefore be added before its children.
        // The zero in m_children only keeps a place for finish() to fill.
        m_row.push_back(m_childStart[size_t(parent)]++);
        m_children.push_back(0);
    } else {
        m_row.push_back(0);
    }
    return count() - 1;
}

QStringView XmlTreeNodes::text(int node) const
{
    // The view points into the pool, so it must not be kept across add() or finish(), which may
    // move the pool.
    const int32_t start = m_textStart[size_t(node)];
    return QStringView(m_pool).mid(start, m_textStart[size_t(node) + 1] - start);
}

void XmlTreeNodes::finish()
{
    // A second pass would take the starts for counts and ruin them.
    if (m_finished)
        return;
    m_finished = true;
    // Counts become starts: each node's children begin where its predecessors' end.
    int32_t start = 0;
    for (int32_t& slot : m_childStart)
        start += std::exchange(slot, start);
    m_childStart.push_back(start);
    // With the root as 0, its children 1 and 3, and 2 under 1, the counts 2, 1, 0, 0 have become
    // the starts 0, 2, 3, 3 and the closing 3. Start plus row then places each node, giving
    // m_children 1, 3, 2.
    const size_t n = m_parent.size();
    for (size_t i = 0; i < n; ++i)
        if (m_parent[i] >= 0)
            m_children[size_t(m_childStart[size_t(m_parent[i])] + m_row[i])] = int32_t(i);
    m_pool.squeeze();
}

// ---- reading -------------------------------------------------------------------------------

XmlTreeReader::XmlTreeReader(const QByteArray& bytes, const QString& baseUrl, const QString& rootName)
    : XmlTreeReader(openBuffer(bytes), baseUrl, rootName)
{
}

XmlTreeReader::XmlTreeReader(std::unique_ptr<QIODevice> source, const QString& baseUrl, const QString& rootName)
    : m_source(std::move(source)), m_size(m_source ? m_source->size() : 0), m_rootName(rootName), m_nodes(rootName)
{
    readyLibxml();
    // No close callback is passed, because m_source owns the device. The device must outlive the
    // reader, so the reader is freed first wherever both are let go.
    if (m_size > 0)
        m_reader = xmlReaderForIO(readDevice, nullptr, m_source.get(), QFile::encodeName(baseUrl).constData(), nullptr,
                                  baseParseOptions());
    if (!m_reader) {
        m_done = m_refused = true;
        m_source.reset();
        return;
    }
    xmlTextReaderSetStructuredErrorHandler(m_reader, ignoreError, nullptr);
    // The tree stays while its window is open: it leaves the open pages' later steps their room,
    // and what it is still to take is kept from other steps while it reads.
    if (m_memoryRefusal = memorybudget::stepRefusal(memorybudget::Step::TreeView, m_size, 0, 0); !m_memoryRefusal.isEmpty()) {
        refuseForMemory();
        return;
    }
    m_reading = std::make_unique<memorybudget::Reservation>(memorybudget::stepBytes(memorybudget::Step::TreeView, m_size, 0, 0));
    // A node takes four bytes of markup or more, and its text no more than its markup.
    // Untouched room costs address space only, but that too runs out: a larger file grows
    // the arrays as it goes.
    const qint64 planned = std::min(m_size, kReservedFileBytes);
    try {
        // A 1 MiB file reserves room for 262,160 nodes and 1,049,600 characters.
        m_nodes.reserve(planned / 4 + 16, planned + 1024);
    } catch (const std::bad_alloc&) {
        refuseForMemory();
    }
}

void XmlTreeReader::refuseForMemory()
{
    if (m_reader)
        xmlFreeTextReader(m_reader);
    m_reader = nullptr;
    m_source.reset();
    {
        const XmlTreeNodes dropped = std::move(m_nodes); // let go before anything new is taken
    }
    m_nodes = XmlTreeNodes(m_rootName);
    m_open = {};
    m_reading.reset();
    // Being done keeps later step() calls from touching the freed reader, and m_tooLarge tells
    // this refusal from a parse error.
    m_done = m_refused = m_tooLarge = true;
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
    try {
        for (int reads = 1; !m_done; ++reads) {
            const int result = xmlTextReaderRead(m_reader);
            // The reader returns 1 for a node, 0 at the end and a negative value on an error,
            // after which the nodes read so far are not handed out.
            if (result != 1) {
                m_done = true;
                m_refused = result < 0;
                break;
            }
            const int type = xmlTextReaderNodeType(m_reader);
            if (type != XML_READER_TYPE_END_ELEMENT && type != XML_READER_TYPE_END_ENTITY)
                addNode(xmlTextReaderDepth(m_reader), xmlTextReaderCurrentNode(m_reader));
            // The clock is looked at once in 512 reads, so each slice gets at least that far, even
            // on a budget of 0, unless the document ends first.
            if (reads % 512 == 0 && clock.elapsed() >= budgetMs)
                break;
        }
    } catch (const std::bad_alloc&) {
        refuseForMemory();
    }
    if (m_done && m_reader) {
        xmlFreeTextReader(m_reader);
        m_reader = nullptr;
        m_source.reset();
    }
    if (m_done)
        m_reading.reset(); // the tree is held now, missing from what is measured free
    return m_done;
}

int XmlTreeReader::percent() const
{
    if (m_done || m_size <= 0)
        return 100;
    // Held at 99 until the read is done, as the input can be used up before its last nodes are
    // added.
    return int(std::clamp<qint64>(qint64(xmlTextReaderByteConsumed(m_reader)) * 100 / m_size, 0, 99));
}

XmlTreeNodes XmlTreeReader::take()
{
    // The nodes leave here without finish(), so their child lists are not in place yet.
    XmlTreeNodes out = m_refused ? XmlTreeNodes(m_rootName) : std::move(m_nodes);
    m_nodes = XmlTreeNodes(m_rootName);
    return out;
}

void XmlTreeReader::addNode(int depth, const xmlNode* node)
{
    if (!node || depth < 0)
        return;
    if (!m_started) {
        // The declaration is no node of its own in the reader, so it is added ahead of the first
        // one to become the root's first child.
        m_started = true;
        addDeclaration(node->doc);
    }
    if (node->type == XML_TEXT_NODE && whitespaceOnly(node))
        return;
    if (size_t(depth) > m_open.size())
        return; // its parent was not shown
    // m_open[d] is the tree node of the latest element at depth d. In <a><b/>text</a>, a makes it
    // [a] and b makes it [a, b]; the text at depth 1 then finds its parent in m_open[0], which is
    // a.
    const int parent = depth == 0 ? 0 : m_open[size_t(depth) - 1];
    int added;
    if (depth == 0)
        added = m_nodes.add(parent, ImageTopLevel, nodeName(node));
    else if (node->type == XML_TEXT_NODE)
        added = m_nodes.add(parent, ImageText, str(node->content));
    else
        added = m_nodes.add(parent, ImageNode, nodeName(node));
    // Only elements carry the namespace and attribute lists read next; a DOCTYPE, for one, is a
    // different struct behind the same pointer.
    if (node->type != XML_ELEMENT_NODE)
        return;
    addAttributes(added, node);
    m_open.resize(size_t(depth));
    m_open.push_back(added);
}

void XmlTreeReader::addAttribute(int owner, const QString& name, const QString& value)
{
    // The inner add() runs first, and its result makes the value a child of the name.
    m_nodes.add(m_nodes.add(owner, ImageAttributeName, name), ImageAttributeValue, value);
}

void XmlTreeReader::addAttributes(int owner, const xmlNode* node)
{
    // libxml2 keeps namespace declarations apart from the attributes, so they come first wherever
    // they stood in the tag.
    for (const xmlNs* ns = node->nsDef; ns; ns = ns->next)
        addAttribute(owner, ns->prefix ? QStringLiteral("xmlns:") + str(ns->prefix) : QStringLiteral("xmlns"), str(ns->href));
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        // The string is allocated for the caller, so it is freed once str() has copied it. An
        // empty attribute may give null, which str() turns into empty text.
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
    // A declaration that leaves standalone out is stored as -2, so it passes the check above but
    // gets no attribute here.
    if (doc->standalone >= 0)
        addAttribute(declaration, QStringLiteral("standalone"), doc->standalone ? QStringLiteral("yes") : QStringLiteral("no"));
}

}
