/*
 * Presents the editor's text to assistive programs through Qt's accessibility interfaces. Those
 * count in character offsets while the engine counts in byte positions, so a call turns offsets
 * into positions with characterPosition, asks the engine by message, and turns the answer back
 * with characterOffset. Reading ends in text(), and every edit goes through replaceText(), which
 * holds the checks on changing the page. The methods store nothing between calls, so each answer
 * reflects the text and selection of that moment.
 */
#include "editor/editoraccessible.h"

#include "editor/editorcontrol.h"
#include "platform/text/pagetext.h"

#include <algorithm>
#include <vector>

namespace {
using SB = QsciScintillaBase;
}

EditorAccessible::EditorAccessible(EditorControl* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {}

EditorControl* EditorAccessible::editor() const
{
    // The constructor takes nothing but an EditorControl, so the unchecked cast holds.
    return static_cast<EditorControl*>(widget());
}

// In bytes, as positions are; characterCount() is the length in offsets.
long EditorAccessible::length() const
{
    return editor()->SendScintilla(SB::SCI_GETLENGTH);
}

void* EditorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result is a void pointer, so the cast to the very interface asked for has to happen
    // here: each base may lie at another address within the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditorAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.readOnly = editor()->isReadOnly();
    s.editable = !s.readOnly;
    return s;
}

// Turns two offsets into byte positions with from <= to. Only the end is raised: offsets 8 and 3
// both become the position of 8, an empty span there rather than the text between them.
std::pair<long, long> EditorAccessible::positions(int startOffset, int endOffset) const
{
    // -1 stands for the end of the text.
    const long end = length();
    long from = startOffset < 0 ? end : editor()->characterPosition(startOffset);
    long to = endOffset < 0 ? end : editor()->characterPosition(endOffset);
    // A span given backwards holds nothing.
    return {from, std::max(from, to)};
}

// The selections that hold text, in the order of the text. Bare carets are left out, so an index
// here is not the engine's own selection number.
std::vector<std::pair<long, long>> EditorAccessible::selectedSpans() const
{
    EditorControl* e = editor();
    std::vector<std::pair<long, long>> spans;
    const long count = e->SendScintilla(SB::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i) {
        const long start = e->SendScintilla(SB::SCI_GETSELECTIONNSTART, i);
        const long end = e->SendScintilla(SB::SCI_GETSELECTIONNEND, i);
        if (start < end)
            spans.emplace_back(start, end);
    }
    std::sort(spans.begin(), spans.end());
    return spans;
}

void EditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const auto spans = selectedSpans();
    // An unknown index leaves both offsets at 0, an empty selection.
    if (selectionIndex < 0 || std::size_t(selectionIndex) >= spans.size())
        return;
    *startOffset = int(editor()->characterOffset(spans[selectionIndex].first));
    *endOffset = int(editor()->characterOffset(spans[selectionIndex].second));
}

int EditorAccessible::selectionCount() const
{
    return int(selectedSpans().size());
}

void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    // Sets selection 0 instead of putting another beside it.
    setSelection(0, startOffset, endOffset);
}

void EditorAccessible::removeSelection(int selectionIndex)
{
    // The caret stays where it is and the anchor joins it; an index other than 0 is ignored.
    if (selectionIndex == 0)
        editor()->SendScintilla(SB::SCI_SETEMPTYSELECTION, editor()->SendScintilla(SB::SCI_GETCURRENTPOS));
}

// Does not use positions(), because direction matters here: a start behind the end puts the caret
// at the front of the selection. The engine also scrolls the caret into view.
void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const long end = length();
    const long anchor = startOffset < 0 ? end : editor()->characterPosition(startOffset);
    const long caret = endOffset < 0 ? end : editor()->characterPosition(endOffset);
    editor()->SendScintilla(SB::SCI_SETSEL, anchor, caret);
}

int EditorAccessible::cursorPosition() const
{
    return int(editor()->characterOffset(editor()->SendScintilla(SB::SCI_GETCURRENTPOS)));
}

void EditorAccessible::setCursorPosition(int position)
{
    editor()->SendScintilla(SB::SCI_GOTOPOS, position < 0 ? length() : editor()->characterPosition(position));
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    const auto [from, to] = positions(startOffset, endOffset);
    if (from == to)
        return QString();
    // The pointer leads into the engine's own buffer and fromRawData wraps it without a copy, so
    // the bytes have to be used before the text changes.
    const auto* bytes = reinterpret_cast<const char*>(editor()->SendScintilla(SB::SCI_GETRANGEPOINTER, from, to - from));
    // Bytes kept from the file leave the page as boxes, one a character.
    return vm::pagetext::text(editor()->shownInPlace(QByteArray::fromRawData(bytes, to - from)),
                              vm::pagetext::LoneSurrogate::EachByte);
}

int EditorAccessible::characterCount() const
{
    // The offset of the text's end is the number of characters before it.
    return int(editor()->characterOffset(length()));
}

// The unit around a byte position as [first, second). The three offset methods build on it: they
// take this unit, or step from its edges to a neighbour.
std::pair<long, long> EditorAccessible::unitAt(long position, QAccessible::TextBoundaryType type) const
{
    EditorControl* e = editor();
    const long end = length();
    switch (type) {
    case QAccessible::CharBoundary:
        return {position, std::min(end, long(e->SendScintilla(SB::SCI_POSITIONAFTER, position)))};
    case QAccessible::WordBoundary: {
        // A run of word characters, or of the same kind of other characters: the run of the
        // character after the position (the last run at the end). The start is found from the
        // run's end, since from the position it would be the run of the character before it.
        const long to = e->SendScintilla(SB::SCI_WORDENDPOSITION, position, 0L);
        // In "ab  cd" from position 2 the end is 4, and from there the start is 2; asked from 2
        // directly, the start would be 0, that of "ab".
        return {long(e->SendScintilla(SB::SCI_WORDSTARTPOSITION, to, 0L)), to};
    }
    case QAccessible::NoBoundary:
        return {0, end};
    // Sentences and paragraphs are answered as lines. These are lines of the document, so a
    // wrapped one counts whole.
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        break;
    }
    // A line with its line end.
    const long line = e->SendScintilla(SB::SCI_LINEFROMPOSITION, position);
    // The last line has no line after it and ends with the text.
    const long next = line + 1 < e->LineCount() ? long(e->SendScintilla(SB::SCI_POSITIONFROMLINE, line + 1)) : end;
    return {long(e->SendScintilla(SB::SCI_POSITIONFROMLINE, line)), next};
}

QString EditorAccessible::spanText(std::pair<long, long> span, int* startOffset, int* endOffset) const
{
    *startOffset = int(editor()->characterOffset(span.first));
    *endOffset = int(editor()->characterOffset(span.second));
    return text(*startOffset, *endOffset);
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const
{
    const long position = offset < 0 ? length() : editor()->characterPosition(offset);
    return spanText(unitAt(position, boundaryType), startOffset, endOffset);
}

// Gives the unit that holds the character just before the current one. By words in "one two",
// offset 5 lies in 4 to 7, so the answer is the space, 3 to 4, and not "one".
QString EditorAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const
{
    const long position = offset < 0 ? length() : editor()->characterPosition(offset);
    const auto here = unitAt(position, boundaryType);
    // Nothing comes before a unit that starts the text, which is always so without a boundary
    // type.
    if (here.first <= 0) {
        *startOffset = *endOffset = 0;
        return QString();
    }
    return spanText(unitAt(editor()->SendScintilla(SB::SCI_POSITIONBEFORE, here.first), boundaryType), startOffset,
                    endOffset);
}

QString EditorAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const
{
    const long position = offset < 0 ? length() : editor()->characterPosition(offset);
    const auto here = unitAt(position, boundaryType);
    // A unit that reaches the end has none after it; both offsets then stand at the end of the
    // text.
    if (here.second >= length()) {
        *startOffset = *endOffset = characterCount();
        return QString();
    }
    return spanText(unitAt(here.second, boundaryType), startOffset, endOffset);
}

QRect EditorAccessible::characterRect(int offset) const
{
    EditorControl* e = editor();
    const long position = e->characterPosition(offset);
    const int x = int(e->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0L, position));
    const int y = int(e->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0L, position));
    const long line = e->SendScintilla(SB::SCI_LINEFROMPOSITION, position);
    const int height = int(e->SendScintilla(SB::SCI_TEXTHEIGHT, line));
    const long next = e->SendScintilla(SB::SCI_POSITIONAFTER, position);
    // The width is the distance to the next character. At the text's end there is none, and over a
    // line end or a wrap the next one lies further left, so the width of a space stands in.
    int width = next > position ? int(e->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0L, next)) - x : 0;
    if (width <= 0)
        width = int(e->SendScintilla(SB::SCI_TEXTWIDTH, long(SB::STYLE_DEFAULT), " "));
    return QRect(e->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
}

int EditorAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint at = editor()->viewport()->mapFromGlobal(point);
    // This message answers -1 when no character is near the point, and that is passed on instead
    // of an offset.
    const long position = editor()->SendScintilla(SB::SCI_POSITIONFROMPOINTCLOSE, long(at.x()), long(at.y()));
    return position < 0 ? -1 : int(editor()->characterOffset(position));
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const auto [from, to] = positions(startIndex, endIndex);
    // The engine favours the second position when the range does not fit the view, so the start is
    // the one that stays visible.
    editor()->SendScintilla(SB::SCI_SCROLLRANGE, to, from);
}

QString EditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // The text carries no attributes a screen reader reads: one run over all of it.
    Q_UNUSED(offset)
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void EditorAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditorAccessible::insertText(int offset, const QString& text)
{
    // An insertion replaces an empty span; offset -1 makes both ends the text's end and so
    // appends.
    replaceText(offset, offset, text);
}

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    EditorControl* e = editor();
    if (e->isReadOnly() || !e->takesOutside(text))
        return;
    const auto [from, to] = positions(startOffset, endOffset);
    const QByteArray bytes = text.toUtf8();
    // Asked in UTF-8 bytes, with what is added and what is taken away, before the target is set: a
    // refusal leaves the page as it was.
    if (!e->roomToGrow(bytes.size(), to - from, EditorControl::Said::Later))
        return;
    // Works through the target range, so the user's selection need not be moved to the place
    // first. The length is given outright, so an empty text simply deletes the span.
    e->SendScintilla(SB::SCI_SETTARGETRANGE, from, to);
    e->SendScintilla(SB::SCI_REPLACETARGET, long(bytes.size()), bytes.constData());
}
