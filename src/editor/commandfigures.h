#pragma once

#include "platform/text/memorybudget.h"

#include <optional>

// What a command of the table needs of memory for the text it changes, asked before it runs:
// the rule's figure over the text it rewrites, the selection (all the page for one that works
// on the page when nothing is selected). None for a command that changes no text, that asks the
// rule itself (the clipboard's, Replace All) or that changes the text with what is held already
// (Undo and Redo).
struct EditorCommandFigure {
    vm::memorybudget::Step step;
    bool pageWithoutSelection = false;
};

std::optional<EditorCommandFigure> editorCommandFigure(int command);

// The same for a message of the engine a macro plays (a key's command as the engine recorded
// it, or text typed): the figure of its command, from the one table.
std::optional<EditorCommandFigure> engineMessageFigure(unsigned int message);
