#pragma once

#include "document/insertionplan.h"

class EditorControl;

// Replaces the editor's selection with plan.text as one undo step, puts the caret at
// plan.caret inside it, highlights the caret's line and focuses the editor.
void applyInsertion(EditorControl* editor, const InsertionPlan& plan);

// The same, with the caret on line (start + lineOffset) at the column where plan.text ends.
void applyInsertionAtLineOffset(EditorControl* editor, const QString& text, int lineOffset);
