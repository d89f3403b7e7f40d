#pragma once

// Keys for tool bars, which Qt leaves to the mouse.

class QEvent;
class QObject;
class QToolBar;
class QToolButton;
class QWidget;

namespace vm {

// The buttons of `bar` take the focus by Tab, never by a click (which leaves it where the user
// works), so that a keyboard that enters the bar (F6) walks it; buttons the bar makes later too.
void letKeysIntoToolBar(QToolBar* bar);

// Qt's extension button (») of a bar too narrow for its items, which it makes for every bar.
QToolButton* toolBarExtension(const QToolBar* bar);
// The last of the bar's items that takes the focus by Tab, shown or not.
QWidget* lastFocusableItem(const QToolBar* bar);
// The extension takes the focus by Tab only while it shows, after the bar's items.
void reachExtensionWhileShown(QToolBar* bar);

// A screen reader hears an extension button as "More" while it shows (nothing while hidden): a
// push button that expands the bar in place (a main window's), or one that opens a menu of the
// folded items, never a check box. Installed once, at start-up; installing again does nothing.
void installToolBarExtensionNames();

// Alt+Down on a tool button with a drop-down opens the drop-down, as on a combo box; Space and
// Enter still run the button's own command. Called for every key press by the window rules;
// true when the key was taken.
bool opensButtonMenu(QObject* watched, const QEvent* event);

}
