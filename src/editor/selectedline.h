#pragma once

#include <QString>

class EditorControl;

// The selection as something to search for: only a selection within one line is. Both ask the
// engine where it lies, so a selection of a whole large page is never converted to learn that
// it holds a line break.
namespace selectedline {
// Whether the selection is one stretch of text within a line (a block is copied with line ends).
bool isOneLine(const EditorControl& editor);
// The first `limit` characters of such a selection as it leaves the page (held bytes as U+FFFD,
// as by every way out); "" for any other selection.
QString shownStart(const EditorControl& editor, qsizetype limit);
}
