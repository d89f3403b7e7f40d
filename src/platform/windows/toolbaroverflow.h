#pragma once

class QToolBar;

namespace vm {

// A tool bar outside a main window lists the items that do not fit in the menu of its
// extension button (»), but leaves out items added as widgets, and disables the button when
// only such items are folded. Once the bar holds its items and sits in its window, this offers
// them too: a button by its caption and state, a combo box as a sub-menu of its entries. Where
// the bar's items take Tab focus the extension does too while it shows, after them, so the
// keyboard reaches the menu; a folded button's letter (Alt+C for "&Close") still clicks it. A main window's bar,
// which expands in place instead, is left alone.
void keepToolBarItemsReachable(QToolBar* bar);

}
