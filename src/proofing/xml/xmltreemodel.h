#pragma once

#include "proofing/xml/xmltree.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>
#include <vector>

namespace vm::proofing {

// The XML tree view's nodes as an item model: rows are read from the flat node arrays as the
// view asks for them, so a large document costs no item objects. Node n is at position n + 1.
class XmlTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit XmlTreeModel(QObject* parent = nullptr);

    // Where the icons of images 1..7 come from; each is made the first time a row shows it.
    void setIcons(std::function<QIcon(int image)> iconOf);
    void setNodes(XmlTreeNodes nodes);
    const XmlTreeNodes& nodes() const { return m_nodes; }

    QModelIndex indexOfNode(int node) const;
    static int nodeOf(const QModelIndex& index) { return index.isValid() ? int(index.internalId()) : -1; }

    // Marks (image 7) every node whose text contains `wanted`, case ignored; returns them in
    // adding order. Marks last until the nodes are replaced.
    QList<int> mark(const QString& wanted);
    bool isMarked(int node) const { return m_marked[size_t(node)]; }
    int markedCount() const { return m_markedCount; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    XmlTreeNodes m_nodes;
    std::vector<bool> m_marked;
    int m_markedCount = 0;
    std::function<QIcon(int)> m_iconOf;
    mutable QList<QIcon> m_icons; // made so far, by image - 1
};

}
