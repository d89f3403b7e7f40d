#pragma once

class QAbstractItemView;

namespace vm {

// Empties what a view shows and leaves its model with at least one column. A screen reader keeps
// reading a list while it is emptied and filled again, and Qt's item-view accessibility divides
// by the model's column count: QStandardItemModel::clear() (or no columns at all) ends the
// program with a division by zero. Rows are removed instead, so columns and headers stay.
void emptyView(QAbstractItemView* view);

}
