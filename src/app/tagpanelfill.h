#pragma once

#include "tagpanel/tagtree.h"

#include <QIcon>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace vm::app {

// Item data roles of the panel's trees: the node's picture number and its key (kept, never read).
constexpr int TagImageRole = Qt::UserRole + 1;
constexpr int TagKeyRole = Qt::UserRole + 2;
// The item's 1-based position in fill order, for trees whose handlers dispatch by position.
constexpr int TagIndexRole = Qt::UserRole + 3;

// The panel's picture for a picture number (16 x 16), or a null icon.
QIcon tagNodeIcon(int image);

// Builds the items of the tables detached and attaches them with one call, with updates off,
// so the view repaints once. Appends to what the tree holds. With a first index, the items
// are numbered from it in table order (TagIndexRole).
void attachTagTree(QTreeWidget* tree, const std::vector<vm::tagpanel::TagTree>& parts, int firstIndex = 0);

// Empties the tree with updates off.
void clearTagTree(QTreeWidget* tree);

// The picture number a panel item was given.
int tagNodeImage(const QTreeWidgetItem* item);

} // namespace vm::app
