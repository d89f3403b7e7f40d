#pragma once

class QWidget;

namespace vm {

// Keep a window above the others, or let it go back among them. Best set before the first
// show; a visible window is shown again in its place (changing the flags hides it). Wayland
// ignores the hint. A missing window shows the failure in a message box titled "Error".
void SetFormOnTop(QWidget* form);
void SetFormNotOnTop(QWidget* form);

// Before a modal dialog shows: while another window of the program is kept on top, the dialog
// is kept on top as well, or it would open hidden under that window and the program would look
// frozen; otherwise it is left as it is. Call it on a hidden dialog.
void keepModalAboveProgram(QWidget* dialog);

}
