#pragma once

namespace vm {

// A combo box is spoken by its label (its buddy) or its accessible name, and its value as its
// value. Qt's own interface on this platform speaks a combo box by its current text alone, so a
// box reads "A4" or "http://" whatever it is for. A box with neither label nor name is still
// spoken by its value. Installed once, at start-up; installing again does nothing.
void installComboBoxNames();

}
