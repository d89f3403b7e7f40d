#pragma once

// Keys that move the focus, by the desktop's conventions, where Qt leaves them out.

#include <QList>

#include <functional>

class QWidget;

namespace vm {

// Ctrl+Tab and Ctrl+Shift+Tab move the focus on from a text box, in every window of the
// program: a box that takes Tab as a character is no trap. The document editors keep
// Ctrl+Tab for changing document. Installed once for the whole program; later calls do nothing.
void installTextBoxFocusKeys();
// A box whose Ctrl+Tab moves the focus.
bool movesFocusOnCtrlTab(const QWidget* widget);

// Tab and Shift+Tab leave a table or list for the window's next or previous control, as they
// leave any other control; the arrow keys walk its cells. Called for every widget as it is
// polished, by the window rules.
void tabLeavesItemView(QWidget* widget);

// F6 and Shift+F6 take the focus round a window's panes, in the order `panes` gives them now
// (hidden ones skipped). A tool bar is entered at its first shown item; another pane where its
// focus last was, else at its focus proxy, else at its first control.
void installPaneCycle(QWidget* window, std::function<QList<QWidget*>()> panes);
// One step round the panes; false when the focus stayed.
bool cyclePaneFocus(const QList<QWidget*>& panes, bool forward);

}
