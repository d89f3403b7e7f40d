#pragma once

#include <QModelIndex>

#include <functional>

class QAbstractItemView;
class QObject;

namespace vm {

// Runs `run` on the entry a view's user opens: a double click (a single one where the desktop
// opens on a single click) or Enter / Return on the current entry. Enter is taken by the view, so
// it does not also press the default button of the window around it. `run` runs while `context`
// lives.
void onItemActivated(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> run);

}
