#pragma once

#include "document/insertionplan.h"
#include "platform/text/memorybudget.h"

#include <functional>

class AskedSelection;
class EditorControl;

// Replaces the editor's selection with the text of the plan `make` gives (which may read the
// selection) as one undo step, puts the caret at its caret inside it, highlights the caret's
// line and focuses the editor; once the memory rule lets `step` over the selection, asked
// before `make` runs. False, the refusal shown, when it does not fit.
bool applyInsertion(EditorControl* editor, vm::memorybudget::Step step,
                    const std::function<InsertionPlan(const AskedSelection& selection)>& make);

// The same, with the caret on line (start + lineOffset) at the column where the text ends.
bool applyInsertionAtLineOffset(EditorControl* editor, vm::memorybudget::Step step,
                                const std::function<QString(const AskedSelection& selection)>& make, int lineOffset);

// The caret at (line, column) after an insertion: its line highlighted, the editor's window
// active with the keys.
void placeInsertionCaret(EditorControl* editor, int line, int column);
