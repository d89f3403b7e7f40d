#pragma once

class QPlainTextEdit;
class QString;
class QWidget;

namespace vm {
class WorkProgress;
}

namespace vm::proofing {

// The main window, parent of the floating tool windows (null in a bare test).
QWidget* mainFrame();

// Places a floating tool window centred over the main window, its bottom edge twice the
// standard tool bar's height above the main window's bottom.
void placeAboveMainWindowBottom(QWidget* window);

// Puts `text` in the box as setPlainText would, a piece at a time under `progress`: a large
// text takes seconds. False, the box left empty, when the user cancelled.
bool fillBox(QPlainTextEdit* box, const QString& text, WorkProgress& progress);

}
