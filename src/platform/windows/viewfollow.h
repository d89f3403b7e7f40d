#pragma once

#include <functional>

class QAbstractItemView;
class QObject;

namespace vm {

// What depends on a view's current item or selection (a command's state, a panel showing the
// chosen entry) follows the view's own signals, never the mouse: arrows, Shift+arrows, Ctrl+A,
// type-ahead, a refill and the program itself move them as well as a click does. `update` runs
// while `context` lives. Call once the view has its model: a new model brings a new selection.

// Runs `update` whenever the current item changes.
void followCurrentItem(QAbstractItemView* view, QObject* context, std::function<void()> update);

// Runs `update` whenever what the view's commands act on may have changed: the current item,
// the selection, or the rows themselves (emptied, filled, removed, sorted).
void followSelection(QAbstractItemView* view, QObject* context, std::function<void()> update);

}
