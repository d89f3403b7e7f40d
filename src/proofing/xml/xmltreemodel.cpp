/*
 * Presents the flat node arrays of an XML tree to Qt's item views, producing indexes, texts and
 * icons only when a view asks. Each index carries its node number as the internal id, so lookups
 * go straight to the arrays. setNodes swaps in another tree under a model reset, and mark flags
 * matching nodes, which data then shows with the found image.
 */
#include "proofing/xml/xmltreemodel.h"

namespace vm::proofing {

XmlTreeModel::XmlTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    // Even the initial tree must be indexed, because childCount and child read arrays that finish
    // completes.
    m_nodes.finish();
    m_marked.assign(size_t(m_nodes.count()), false);
}

void XmlTreeModel::setIcons(std::function<QIcon(int image)> iconOf)
{
    m_iconOf = std::move(iconOf);
    // Seven null slots, image n in slot n - 1; icons made by an earlier function are dropped.
    m_icons = QList<QIcon>(ImageFound);
}

void XmlTreeModel::setNodes(XmlTreeNodes nodes)
{
    // Indexed before the reset, so views never query unindexed children. A reset is needed because
    // old indexes hold node numbers that would now mean other nodes.
    nodes.finish();
    beginResetModel();
    m_nodes = std::move(nodes);
    m_marked.assign(size_t(m_nodes.count()), false);
    m_markedCount = 0;
    endResetModel();
}

QModelIndex XmlTreeModel::indexOfNode(int node) const
{
    if (node < 0 || node >= m_nodes.count())
        return QModelIndex();
    return createIndex(node == 0 ? 0 : m_nodes.row(node), 0, quintptr(node));
}

QList<int> XmlTreeModel::mark(const QString& wanted)
{
    QList<int> matched;
    for (int node = 0; node < m_nodes.count(); ++node) {
        if (!m_nodes.text(node).contains(wanted, Qt::CaseInsensitive))
            continue;
        matched.append(node);
        // Marks add up over searches: if the first finds nodes 2 and 5 and the next 5 and 8, the
        // second returns both its matches but the count becomes 3.
        if (m_marked[size_t(node)])
            continue;
        m_marked[size_t(node)] = true;
        ++m_markedCount;
        const QModelIndex changed = indexOfNode(node);
        emit dataChanged(changed, changed, {Qt::DecorationRole});
    }
    return matched;
}

QModelIndex XmlTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
    const int node = nodeOf(parent);
    if (row >= m_nodes.childCount(node))
        return QModelIndex();
    return createIndex(row, 0, quintptr(m_nodes.child(node, row)));
}

QModelIndex XmlTreeModel::parent(const QModelIndex& child) const
{
    const int node = nodeOf(child);
    // The root is node 0 and an invalid index gives -1; neither has a parent.
    return node > 0 ? indexOfNode(m_nodes.parent(node)) : QModelIndex();
}

int XmlTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 1;
    return parent.column() == 0 ? m_nodes.childCount(nodeOf(parent)) : 0;
}

int XmlTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool XmlTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant XmlTreeModel::data(const QModelIndex& index, int role) const
{
    const int node = nodeOf(index);
    if (node < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_nodes.text(node).toString();
    case Qt::DecorationRole: {
        const int image = m_marked[size_t(node)] ? int(ImageFound) : m_nodes.image(node);
        // Until setIcons has run the list is empty, so rows have no decoration and m_iconOf is not
        // called.
        if (image - 1 >= m_icons.size())
            return QVariant();
        QIcon& icon = m_icons[image - 1];
        if (icon.isNull())
            icon = m_iconOf(image);
        return icon;
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags XmlTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_nodes.childCount(nodeOf(index)) == 0)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

}
