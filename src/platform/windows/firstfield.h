#pragma once

class QWidget;

namespace vm {

// Where the keyboard starts when a dialog opens: what the user types first lands in its first
// field, never on a button or nowhere.

// The field `window` opens on: the one set by setFirstField, else the first enabled control in
// the Tab order that is not a push or tool button nor a read-only line; null when there is none.
QWidget* firstField(QWidget* window);
// Opens `window` on `field` rather than on the first box (a box the user fills first though a
// choice comes before it).
void setFirstField(QWidget* window, QWidget* field);
// Gives the first field the focus, its text selected so that typing replaces it.
void focusFirstField(QWidget* window);
// Every dialog of the program opens on its first field unless it put the focus in a field of
// its own. Qt's standard dialogs keep theirs. Installed once; later calls do nothing.
void installFirstFieldFocus();

}
