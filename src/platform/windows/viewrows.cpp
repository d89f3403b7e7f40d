/*
 * Removes the rows under the view's root index in one call, doing nothing without a view or model.
 */
#include "platform/windows/viewrows.h"

#include <QAbstractItemView>
#include <QStandardItemModel>

namespace vm {

void emptyView(QAbstractItemView* view)
{
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return;
    if (const int rows = model->rowCount(view->rootIndex()); rows > 0)
        model->removeRows(0, rows, view->rootIndex());
    // Other model types keep their column count, even zero.
    if (auto* items = qobject_cast<QStandardItemModel*>(model); items && items->columnCount() == 0)
        items->setColumnCount(1);
}

}
