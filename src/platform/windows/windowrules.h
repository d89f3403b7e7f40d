#pragma once

class QWidget;

namespace vm {

// The rules every window of the program follows, applied by one application-wide event
// filter so that no window has to remember them:
// - a dialog or tool window comes up above the program's stay-on-top windows
//   (keepAboveFloatingWindows), is raised there and takes the keyboard once mapped
//   (raiseAboveFloatingWindowsOnceMapped), and goes back among the others once none is up
//   (releaseKeptAboveWindows); a modeless one without an owner is a window of its own
//   (ownPlaceForOwnerlessWindow);
// - every window opens inside the available screen area (keepInsideAvailableScreen);
// - the keyboard goes to a new dialog or tool window and back to the opener of one that closes
//   (windowkeyboard.h);
// - a form row's label names the row's box (buddyFormLabels), a combo box is spoken by its label
//   (installComboBoxNames), and a screen reader's questions about the text of a line edit or a
//   spin box are answered without freezing it (installTextBoxAccessibility);
// - Esc that no control of a tool window took closes the window, as it closes a dialog;
// - Tab leaves a table (tabLeavesItemView) and Alt+Down opens a tool button's drop-down
//   (opensButtonMenu); a tool bar's extension button is a push button named "More" while it
//   shows (installToolBarExtensionNames).
// Installed once, at start-up; installing again does nothing.
void installWindowRules();

// A floating tool window of the program: a top-level window with an owner that is not a
// dialog (which has its own Esc); an owned main window is one too.
bool isToolWindow(const QWidget* window);

}
