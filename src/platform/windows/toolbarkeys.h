#pragma once

// Keys for tool bars, which Qt leaves to the mouse.

class QEvent;
class QObject;
class QToolBar;

namespace vm {

// The buttons of `bar` take the focus by Tab, never by a click (which leaves it where the user
// works), so that a keyboard that enters the bar (F6) walks it; buttons the bar makes later too.
void letKeysIntoToolBar(QToolBar* bar);

// Alt+Down on a tool button with a drop-down opens the drop-down, as on a combo box; Space and
// Enter still run the button's own command. Called for every key press by the window rules;
// true when the key was taken.
bool opensButtonMenu(QObject* watched, const QEvent* event);

}
