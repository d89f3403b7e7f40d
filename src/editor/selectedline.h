#pragma once

#include <QString>

class EditorControl;

// The selection as something to search for: only a selection within one line is. Both ask the
// engine where it lies, so a selection of a whole large page is never converted to learn that
// it holds a line break.
namespace selectedline {
// Whether the selection is one stretch of text within a line (a block is copied with line ends).
bool isOneLine(const EditorControl& editor);
// The start of such a selection, as much as shows in `limit` characters; empty for any other
// selection. `shown` is as it leaves the page (each box a U+FFFD, as by every way out), `text`
// as the page holds it: what a search for the boxes shown finds them by.
struct Start {
    QString shown;
    QString text;
};
Start start(const EditorControl& editor, qsizetype limit);
inline QString shownStart(const EditorControl& editor, qsizetype limit)
{
    return start(editor, limit).shown;
}
// The whole of such a selection when it shows in `limit` characters or fewer; empty otherwise.
Start whole(const EditorControl& editor, qsizetype limit);
}
