#pragma once

#include <QString>

// The one road by which generators (menus, tag panel, dialogs, wizards) write into the
// current document. Pass text with CR LF line ends; it is converted to the document's line
// ends, inserted as one undo step, the caret placed, its line highlighted and the editor
// focused. With no document open every routine does nothing.

// Replaces the selection with `text`; the caret goes to the end of the inserted text.
void InsertTextAtCaret(const QString& text);

// Replaces the selection with prefix + selection + suffix. The caret goes to the end of the
// result minus `caretBack` characters of the generated text (CR LF counts 2); a fractional
// back-off takes floor(end - caretBack), so 10.5 lands between "<textarea></textarea>".
// A back-off longer than the suffix counts its rest back from the end of the prefix, so a
// selected word never puts the caret inside the generated tags.
void WrapSelection(const QString& prefix, const QString& suffix, double caretBack = 0);

// Like WrapSelection; the caret goes two lines below the start of the result, at the
// column where the result ends (used for style blocks).
void WrapSelectionBlock(const QString& prefix, const QString& suffix);

// Puts the caret on the fifth line from the end, keeping its column; the text is unchanged.
void CaretNearDocumentEnd();

// Asks for a colour and wraps the selection in a font element, or inserts a color
// attribute when nothing is selected. Cancel inserts nothing.
void InsertFontColor();

// Pads `text` on the left with the start of `pattern`, or keeps its last pattern-length
// characters: PadToPattern("FF", "000000") == "0000FF".
QString PadToPattern(const QString& text, const QString& pattern);

// "#RRGGBB" from a colour number that holds red in its low byte (255 -> "#FF0000").
QString ColorText(quint32 colorNumber);
