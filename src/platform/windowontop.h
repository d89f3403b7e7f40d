#pragma once

class QWidget;

namespace vm {

// Keep a window above the others, or let it go back among them. Best set before the first
// show; a visible window is shown again in its place (changing the flags hides it). Wayland
// ignores the hint. A missing window shows the failure in a message box titled "Error".
void SetFormOnTop(QWidget* form);
void SetFormNotOnTop(QWidget* form);

// For a dialog or tool window about to be mapped: while another window of the program is kept
// on top, it is kept on top as well, or it would open hidden under that window (a modal one
// making the program look frozen); once none is, a window kept up this way goes back among
// the others. The main window and popups are left alone. Called for every window by the
// program's window rules (windowrules.h).
void keepAboveFloatingWindows(QWidget* window);

}
