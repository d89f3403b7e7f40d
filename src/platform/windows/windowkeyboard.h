#pragma once

class QWidget;
class QWindow;

namespace vm {

// Where the keyboard goes as the program's windows come and go, called for every window by the
// window rules (windowrules.h):
// - a dialog or tool window that is shown is owed the keyboard (unless shown without
//   activating), and asks for it once mapped (exposed) while the program has the keyboard;
// - a window that had the keyboard owes it, as it closes, to the window that opened it;
// - a window owed the keyboard is asked for it again when, within a moment, the window manager
//   hands it to another window of the program. A manager that keeps focus where the user worked
//   last, or falls back to a window of its choice once the closed one is gone (openbox), does so
//   after the first request and refuses a request older than its own choice.
// Nothing is taken from other programs: a debt is asked for only as a window of the program
// takes the keyboard.
void keyboardOnShow(QWidget* window);
void keyboardOnExpose(QWindow* window);
void keyboardOnHide(QWidget* window);
void keyboardOnActivate(QWidget* window);

}
