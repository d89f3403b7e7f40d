#pragma once

class QWidget;

namespace vm {

// Keep a window above the others, or let it go back among them. Best set before the first
// show; a visible window is shown again in its place (changing the flags hides it). Wayland
// ignores the hint. A missing window shows the failure in a message box titled "Error".
void SetFormOnTop(QWidget* form);
void SetFormNotOnTop(QWidget* form);

// A window the program keeps on top for its own sake (SetFormOnTop, or made so), not only to
// stay above another one.
bool floatsOnItsOwn(const QWidget* window);

// For a dialog or tool window about to be mapped: while a window of the program floats on its
// own, it is kept on top as well, or it would open hidden under that window (a modal one
// making the program look frozen). The main window and popups are left alone.
void keepAboveFloatingWindows(QWidget* window);

// Once no window of the program floats on its own, every window kept on top only to stay above
// one goes back among the others at once, shown or not, so that it never covers other programs.
void releaseKeptAboveWindows();

// For a window about to be mapped while another window of the program floats on its own: once
// mapped, it is raised and (unless shown without activating) given the keyboard. A window
// manager that keeps focus where the user worked last (openbox) maps a new window under the
// focused floating one, however it is flagged, unless the program asks for it to be raised.
void raiseAboveFloatingWindowsOnceMapped(QWidget* window);

// For a window about to be mapped: a modeless dialog or tool window without an owner (the
// colour picker) becomes a window of its own. As a dialog the window manager would take it
// for a transient of the whole program and keep it above every other window of the program,
// so that a modal dialog opened while it is up would open hidden under it.
void ownPlaceForOwnerlessWindow(QWidget* window);

// All four are called for every window by the program's window rules (windowrules.h).

}
