#pragma once

#include "platform/text/memorybudget.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;
typedef struct _xmlTextReader* xmlTextReaderPtr;

namespace vm::proofing {

enum XmlTreeImage { ImageRoot = 1, ImageTopLevel, ImageNode, ImageAttributeName, ImageAttributeValue, ImageText, ImageFound };

// The tree's nodes in adding order (node 0 is the root), a few flat arrays and one text pool,
// so that a document of a million nodes costs tens of megabytes rather than a widget item each.
// Order: the root, one node per top-level node of the document (the XML declaration as "xml"
// when there is one), and depth first each node's attributes (name, value beneath) and
// children. Whitespace-only text is left out.
class XmlTreeNodes {
public:
    explicit XmlTreeNodes(const QString& rootName = QString());

    int count() const { return int(m_parent.size()); }
    int parent(int node) const { return m_parent[size_t(node)]; } // -1 for the root
    int image(int node) const { return m_image[size_t(node)]; }
    QStringView text(int node) const;

    // Children, once finish() has indexed them.
    int childCount(int node) const { return m_childStart[size_t(node) + 1] - m_childStart[size_t(node)]; }
    int child(int node, int row) const { return m_children[size_t(m_childStart[size_t(node)] + row)]; }
    int row(int node) const { return m_row[size_t(node)]; } // among its parent's children

    // Room for about this many nodes and characters, taken before reading: growing the
    // arrays of a large document later would copy them, a long pause each time.
    void reserve(qsizetype nodes, qsizetype characters);
    int add(int parent, XmlTreeImage image, QStringView text);
    // Indexes the children once all nodes are added. Rows and child counts are kept as the
    // nodes come, and every array has its full length by then, so this is two passes over
    // memory already in use rather than fresh arrays the size of the tree.
    void finish();

private:
    std::vector<int32_t> m_parent;
    std::vector<uint8_t> m_image;
    std::vector<int32_t> m_textStart;
    std::vector<int32_t> m_row;
    std::vector<int32_t> m_childStart; // each node's child count until finish()
    std::vector<int32_t> m_children;   // one slot per child, filled by finish()
    bool m_finished = false;
    QString m_pool;
};

// Reads a document into tree nodes a slice at a time, so that a large file leaves the user
// interface alive: the parser streams, and only the nodes already passed are kept.
class XmlTreeReader {
public:
    XmlTreeReader(const QByteArray& bytes, const QString& baseUrl, const QString& rootName);
    // Reads an open device (a file) from its start, a piece in each slice, so that the whole
    // file is never read in at once.
    XmlTreeReader(std::unique_ptr<QIODevice> source, const QString& baseUrl, const QString& rootName);
    ~XmlTreeReader();
    XmlTreeReader(const XmlTreeReader&) = delete;
    XmlTreeReader& operator=(const XmlTreeReader&) = delete;

    // Reads on for about `budgetMs` milliseconds; true once the document is read or refused.
    bool step(int budgetMs);
    bool refused() const { return m_refused; }
    // Refused because the tree would not fit in memory (its nodes are let go).
    bool tooLarge() const { return m_tooLarge; }
    // Why the memory rule refused it before reading, with the figures; "" otherwise.
    QString memoryRefusal() const { return m_memoryRefusal; }
    int percent() const;
    // The finished nodes; only the root when the document was refused.
    XmlTreeNodes take();

private:
    void addNode(int depth, const xmlNode* node);
    void addAttribute(int owner, const QString& name, const QString& value);
    void addAttributes(int owner, const xmlNode* element);
    void addDeclaration(const xmlDoc* doc);
    void refuseForMemory();

    std::unique_ptr<QIODevice> m_source;
    qint64 m_size = 0;
    QString m_rootName;
    xmlTextReaderPtr m_reader = nullptr;
    XmlTreeNodes m_nodes;
    std::vector<int> m_open; // the node of each open element, by depth
    bool m_started = false;
    bool m_done = false;
    bool m_refused = false;
    bool m_tooLarge = false;
    QString m_memoryRefusal;
    std::unique_ptr<memorybudget::Reservation> m_reading; // what the tree is still to take
};

}
