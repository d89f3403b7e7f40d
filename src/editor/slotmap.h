#pragma once

#include "editor/editorcontrol.h"

#include <functional>

class QsciLexer;

// How the appearance slots reach Scintilla: colour slots 0-30, font-style slots 0-11, the
// markers that draw bookmarks, dividers and the highlighted line, and option defaults.
namespace slotmap {
enum Marker : int { BookmarkMarker = 8, DividerMarker = 9, HighlightMarker = 10 };
inline constexpr int MarginMarkerMask = 0x3FF; // line marks 0-7, bookmark, divider

enum ColorSlot : int {
    SlotWindow = 0,
    SlotLeftMargin = 1,
    SlotBookmark = 2,
    SlotBookmarkBack = 3,
    SlotText = 4,
    SlotTextBack = 5,
    SlotLineNumber = 26,
    SlotLineNumberBack = 27,
    SlotDivider = 28,
    SlotVerticalDivider = 29,
    SlotHighlight = 30,
};
inline constexpr int LineNumberFontSlot = 11;

qint32 defaultColor(int slot);
qint32 defaultFontStyle(int slot);
int defaultOption(EditorOption option);
bool optionValueValid(EditorOption option, int value);

// The colour class of each style of a lexer (the generic lexer's styles are the classes).
int classOfStyle(const QsciLexer* lexer, int style);

void applyColors(QsciScintilla* editor, QsciLexer* lexer, const std::function<qint32(int)>& colorOf);
void applyFonts(QsciScintilla* editor, QsciLexer* lexer, const EditorFont& font, const qint32* fontStyles);
QFont baseFont(const EditorFont& font);

// Labels for the properties dialog.
QString colorSlotLabel(int slot);
QString fontStyleSlotLabel(int slot);
QString optionLabel(EditorOption option);
bool optionIsBoolean(EditorOption option);
}
