#include "platform/windows/viewfollow.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace vm {

namespace {

// The receiver of a view's follow-ups, gone as soon as the view or the context starts going.
// A widget says `destroyed` before it deletes its children, and a view's own model is one of
// them, which signals on the way out: by then the view is no view any more. A model the view
// does not own may outlive it and signal on, reaching nothing. No parent: as a child its end
// would be told to the half-destroyed view.
QObject* followGuard(QAbstractItemView* view, QObject* context)
{
    auto* guard = new QObject;
    const auto drop = [guard] { delete guard; };
    QObject::connect(view, &QObject::destroyed, guard, drop);
    if (context != view)
        QObject::connect(context, &QObject::destroyed, guard, drop);
    return guard;
}

}

void followCurrentItem(QAbstractItemView* view, QObject* context, std::function<void()> update)
{
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return;
    QObject::connect(selection, &QItemSelectionModel::currentChanged, followGuard(view, context), std::move(update));
}

void followSelection(QAbstractItemView* view, QObject* context, std::function<void()> update)
{
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return;
    QObject* guard = followGuard(view, context);
    const std::function<void()> run = std::move(update);
    QObject::connect(selection, &QItemSelectionModel::currentChanged, guard, run);
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, guard, run);
    // Removed rows leave the selection without a change signal of its own.
    const QAbstractItemModel* model = selection->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, guard, run);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, guard, run);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, guard, run);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, guard, run);
}

}
