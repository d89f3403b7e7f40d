#include "editor/commandfigures.h"
#include "editor/editorcontrol.h"

// The one way a command replaces the selection or the page with a text made of it: the rule is
// asked first, since making the text (a copy of the selection, its lines, its rewrite) is most
// of what the command takes.

bool EditorControl::roomToReplace(vm::memorybudget::Step step, qint64 bytes)
{
    return bytes < vm::memorybudget::askedFrom || roomFor(step, bytes);
}

bool EditorControl::ReplaceSelection(vm::memorybudget::Step step, const std::function<QString()>& make)
{
    const qint64 bytes = selectionBytes();
    if (!roomToReplace(step, bytes))
        return false;
    const AskedCopy asked(*this, bytes);
    SetSelText(make());
    return true;
}

qint64 EditorControl::askedForCommand(int command)
{
    const std::optional<EditorCommandFigure> figure = editorCommandFigure(command);
    if (!figure)
        return 0;
    const bool page = figure->pageWithoutSelection && !hasSelectedText();
    const qint64 bytes = page ? SendScintilla(SCI_GETLENGTH) : selectionBytes();
    return roomToReplace(figure->step, bytes) ? bytes : -1;
}
