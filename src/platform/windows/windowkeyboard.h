#pragma once

class QWidget;
class QWindow;

namespace vm {

// Where the keyboard goes as the program's windows come and go, called for every window by the
// window rules (windowrules.h):
// - a dialog or tool window that is shown is owed the keyboard (unless shown without
//   activating), and asks for it once, when first mapped, while the program has the keyboard;
// - a window that had the keyboard owes it, as it closes, to the window that opened it.
// A debt is settled by the first activation of a window, paid or dropped: nothing the user or
// the window manager chooses (Alt+Tab, a click, a pick from a window list) is undone, and a
// window exposed again asks nothing. The one activation that does not settle it is the window
// manager's own fallback once a closed window is gone (openbox picks by its focus order, after
// the program asked): the program asks once more, after it.
// Nothing is taken from other programs.
void keyboardOnShow(QWidget* window);
void keyboardOnExpose(QWindow* window);
void keyboardOnHide(QWidget* window);
void keyboardOnActivate(QWidget* window);

// The window owed the keyboard under the rule above (shown, or closed over, and not yet
// activated since), or none.
QWidget* windowOwedTheKeyboard();

// The keyboard goes back to `window` now that a window over it closed (a modal dialog's exec
// ended), under the rule above.
void keyboardReturnsTo(QWidget* window);

// A window put up over work that another window started (a progress window) owes the keyboard,
// as it closes, to `had` (the window that had it when it opened) rather than to its owner;
// to its owner only once `had` is gone.
void keyboardGoesBackTo(QWidget* window, QWidget* had);

}
