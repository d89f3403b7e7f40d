#pragma once

class QWidget;

namespace vm::proofing {

// The main window, parent of the floating tool windows (null in a bare test).
QWidget* mainFrame();

// Places a floating tool window centred over the main window, its bottom edge twice the
// standard tool bar's height above the main window's bottom.
void placeAboveMainWindowBottom(QWidget* window);

}
