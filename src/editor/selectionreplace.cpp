#include "editor/commandfigures.h"
#include "editor/editorcontrol.h"

// The one way a command replaces the selection or the page with a text made of it: the rule is
// asked first, since making the text (a copy of the selection, its lines, its rewrite) is most
// of what the command takes.

namespace {
// Below this a command's own need is within the room the rule keeps spare for the rest of the
// program: a key typed over a word is never refused, nor made to read the system's figures.
constexpr qint64 kAskedFrom = qint64(1) << 20;
}

bool EditorControl::roomToReplace(vm::memorybudget::Step step, qint64 bytes)
{
    return bytes < kAskedFrom || roomFor(step, bytes);
}

bool EditorControl::ReplaceSelection(vm::memorybudget::Step step, const std::function<QString()>& make)
{
    if (!roomToReplace(step, selectionBytes()))
        return false;
    SetSelText(make());
    return true;
}

bool EditorControl::roomForCommand(int command)
{
    const std::optional<EditorCommandFigure> figure = editorCommandFigure(command);
    if (!figure)
        return true;
    const bool page = figure->pageWithoutSelection && !hasSelectedText();
    return roomToReplace(figure->step, page ? SendScintilla(SCI_GETLENGTH) : selectionBytes());
}
