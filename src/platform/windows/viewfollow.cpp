#include "platform/windows/viewfollow.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPointer>

namespace vm {

namespace {

// `update`, run only while neither the view nor the context is being destroyed: a window's
// destructor deletes its views, and a view its model, which signals on the way out. An object
// under destruction answers with the class whose destructor runs, no longer its own. A model
// the view does not own may outlive it and signal on: then the view is gone altogether.
std::function<void()> whileBothLive(QAbstractItemView* view, QObject* context, std::function<void()> update)
{
    const QMetaObject* viewType = view->metaObject();
    const QMetaObject* contextType = context->metaObject();
    return [view = QPointer<QAbstractItemView>(view), context, viewType, contextType, update = std::move(update)] {
        if (view && view->metaObject()->inherits(viewType) && context->metaObject()->inherits(contextType))
            update();
    };
}

}

void followCurrentItem(QAbstractItemView* view, QObject* context, std::function<void()> update)
{
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return;
    QObject::connect(selection, &QItemSelectionModel::currentChanged, context, whileBothLive(view, context, std::move(update)));
}

void followSelection(QAbstractItemView* view, QObject* context, std::function<void()> update)
{
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return;
    const std::function<void()> run = whileBothLive(view, context, std::move(update));
    QObject::connect(selection, &QItemSelectionModel::currentChanged, context, run);
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, context, run);
    // Removed rows leave the selection without a change signal of its own.
    const QAbstractItemModel* model = selection->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, context, run);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context, run);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, run);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, context, run);
}

}
