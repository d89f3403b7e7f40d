/*
 * Turns the editor's numbered appearance slots into Scintilla style, margin and marker messages,
 * and supplies the defaults, value checks and labels that go with slots and options. applyColors
 * and applyFonts both take their styles from stylesAndClasses, which pairs each style with a
 * colour class; the class then picks two colour slots or one font-style slot. A colour slot of -1
 * is unset and passes to the next candidate slot, then to a fixed fallback. Nothing here keeps
 * state: the caller brings the slot values to each call.
 */
#include "editor/slotmap.h"

#include "editor/compiledlanguage.h"
#include "editor/editorlanguages.h"
#include "editor/genericlexer.h"

#include <Qsci/qscilexer.h>

#include <QCoreApplication>
#include <QFontDatabase>

namespace slotmap {
namespace {
using SB = QsciScintillaBase;

// Indexed by slot, -1 for unset. Colours have red in the low byte, as Scintilla takes them: slot
// 8, the keyword text, holds 16711680 = 0xFF0000, which is blue.
constexpr std::array<qint32, EditorControl::ColorSlots> kDefaultColors = {
    -1, 16777215, -1, -1, 0, -1, 0, 12632256, 16711680, -1, 255, -1, 16711680, -1, 32896, -1,
    8388736, -1, 0, -1, 255, -1, 8388608, -1, 16711680, -1, 16777215, 12632256, -1, -1, 16776960,
};
// Bits as styledFont reads them, indexed by colour class, with the line numbers last at 11.
constexpr std::array<qint32, EditorControl::FontStyleSlots> kDefaultFontStyles = {0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 0, 0};

constexpr long kMaxLexerStyle = 127;

// The mask would turn -1 into white (0xFFFFFF), so colorOr tests for -1 before it calls this.
long scintillaColor(qint32 c) { return long(c & 0xFFFFFF); }

// A slot's colour, or the fallbacks when it is -1.
long colorOr(const std::function<qint32(int)>& colorOf, std::initializer_list<int> candidates, qint32 fallback)
{
    // The first slot that is set wins, so the order of the candidates matters. With {8, SlotText},
    // an unset slot 8 gives slot 4, and the fallback comes only when both are -1.
    for (const int slot : candidates)
        if (colorOf(slot) != -1)
            return scintillaColor(colorOf(slot));
    return scintillaColor(fallback);
}

// Colours and fonts both walk this list, so they cover the same styles. A style the lexer gives no
// description is left out and gets no message.
QList<std::pair<int, int>> stylesAndClasses(QsciLexer* lexer)
{
    QList<std::pair<int, int>> out;
    if (!lexer) {
        // Plain text alternates between two styles that look alike (see plainstyling.h).
        out.append({0, StyleText});
        out.append({1, StyleText});
        return out;
    }
    for (int style = 0; style <= kMaxLexerStyle; ++style) {
        // Scintilla keeps these numbers for itself, the default and line number styles among them;
        // a lexer style let through here would overwrite what the callers set for those.
        if (style >= SB::STYLE_DEFAULT && style <= SB::STYLE_LASTPREDEFINED)
            continue;
        if (!lexer->description(style).isEmpty())
            out.append({style, classOfStyle(lexer, style)});
    }
    return out;
}

// The font needs a size in points, as baseFont gives it. Scintilla takes hundredths of a point:
// 9.75 becomes 975.5 with the rounding half, cut to 975.
void setStyleFont(QsciScintilla* editor, int style, const QFont& font)
{
    const QByteArray family = font.family().toUtf8();
    editor->SendScintilla(SB::SCI_STYLESETFONT, style, family.constData());
    editor->SendScintilla(SB::SCI_STYLESETSIZEFRACTIONAL, style,
                          long(font.pointSizeF() * double(SB::SC_FONT_SIZE_MULTIPLIER) + 0.5));
    editor->SendScintilla(SB::SCI_STYLESETBOLD, style, long(font.bold()));
    editor->SendScintilla(SB::SCI_STYLESETITALIC, style, long(font.italic()));
    editor->SendScintilla(SB::SCI_STYLESETUNDERLINE, style, long(font.underline()));
}

// Bit 1 is bold, 2 italic, 4 underline, so 3 is bold italic. The font comes by value, and the
// caller's base stays plain for the next style.
QFont styledFont(QFont font, qint32 bits)
{
    font.setBold(bits & 1);
    font.setItalic(bits & 2);
    font.setUnderline(bits & 4);
    return font;
}
}

// A slot out of range reads as unset (-1), which colorOr already handles.
qint32 defaultColor(int slot) { return slot >= 0 && slot < int(kDefaultColors.size()) ? kDefaultColors[slot] : -1; }

qint32 defaultFontStyle(int slot)
{
    return slot >= 0 && slot < int(kDefaultFontStyles.size()) ? kDefaultFontStyles[slot] : 0;
}

int defaultOption(EditorOption option)
{
    switch (option) {
    case EditorOption::AutoIndentMode: return 0;
    case EditorOption::TabSize: return 5;
    // Covers the switches, which start on, and also the line number style and first line number.
    // An option added to the enum gets 1 unless it has its own case.
    default: return 1;
    }
}

// The named cases are the ones optionIsBoolean calls not boolean. A new numeric option belongs in
// both, or it is held to 0 and 1 here.
bool optionValueValid(EditorOption option, int value)
{
    switch (option) {
    case EditorOption::AutoIndentMode: return value >= 0 && value <= 2;
    case EditorOption::TabSize: return value >= 1 && value <= 64;
    case EditorOption::LineNumberStyle: return value >= 0;
    case EditorOption::LineNumberStart: return true;
    default: return value == 0 || value == 1;
    }
}

// Needs a lexer: stylesAndClasses deals with null before it calls. A generic style number past the
// last class falls to StyleText, because the result goes on to index fontStyles and to pick colour
// slots.
int classOfStyle(const QsciLexer* lexer, int style)
{
    if (qobject_cast<const GenericLexer*>(lexer))
        return style < StyleClassCount ? style : int(StyleText);
    return classForStyleDescription(lexer->description(style));
}

QFont baseFont(const EditorFont& font)
{
    QFont f(font.Name);
    f.setStyleHint(QFont::Monospace);
    // The stored name stays; a missing face falls back to the system's fixed font.
    if (!QFontDatabase::hasFamily(font.Name))
        f.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // Qt wants a point size above zero, so an unset or negative size becomes 9.75.
    f.setPointSizeF(font.Size > 0 ? font.Size : 9.75);
    return f;
}

void applyColors(QsciScintilla* editor, QsciLexer* lexer, const std::function<qint32(int)>& colorOf)
{
    const long white = 0xFFFFFF;
    const long text = colorOr(colorOf, {SlotText}, 0);
    const long paper = colorOr(colorOf, {SlotTextBack, SlotWindow}, white);
    editor->SendScintilla(SB::SCI_STYLESETFORE, long(SB::STYLE_DEFAULT), text);
    editor->SendScintilla(SB::SCI_STYLESETBACK, long(SB::STYLE_DEFAULT), paper);
    // Class n owns slots 4 + 2n (text) and 5 + 2n (background): class 2 has 8 and 9, class 10 has
    // 24 and 25, just below SlotLineNumber. Each style is set in full, since setting STYLE_DEFAULT
    // alone does not change the others.
    for (const auto& [style, cls] : stylesAndClasses(lexer)) {
        editor->SendScintilla(SB::SCI_STYLESETFORE, style, colorOr(colorOf, {4 + 2 * cls, SlotText}, 0));
        editor->SendScintilla(SB::SCI_STYLESETBACK, style,
                              colorOr(colorOf, {5 + 2 * cls, SlotTextBack, SlotWindow}, white));
        // Carries the style's background past the last character to the window's edge.
        editor->SendScintilla(SB::SCI_STYLESETEOLFILLED, style, 1L);
    }
    editor->SendScintilla(SB::SCI_SETCARETFORE, text);
    editor->SendScintilla(SB::SCI_STYLESETFORE, long(SB::STYLE_LINENUMBER), colorOr(colorOf, {SlotLineNumber}, 0));
    editor->SendScintilla(SB::SCI_STYLESETBACK, long(SB::STYLE_LINENUMBER),
                          colorOr(colorOf, {SlotLineNumberBack}, 0xC0C0C0));
    editor->SendScintilla(SB::SCI_SETMARGINBACKN, 1L, colorOr(colorOf, {SlotLeftMargin}, 0xF0F0F0));
    editor->SendScintilla(SB::SCI_MARKERSETFORE, long(BookmarkMarker), colorOr(colorOf, {SlotBookmark}, 0));
    // Fallbacks too are blue, green, red from the high byte down: 0xFF8000 is a blue, and 0xC0FFFF
    // below a pale yellow.
    editor->SendScintilla(SB::SCI_MARKERSETBACK, long(BookmarkMarker), colorOr(colorOf, {SlotBookmarkBack}, 0xFF8000));
    editor->SendScintilla(SB::SCI_MARKERSETBACK, long(DividerMarker), colorOr(colorOf, {SlotDivider}, 0x808080));
    editor->SendScintilla(SB::SCI_MARKERSETBACK, long(HighlightMarker), colorOr(colorOf, {SlotHighlight}, 0xC0FFFF));
    editor->SendScintilla(SB::SCI_SETEDGECOLOUR, colorOr(colorOf, {SlotVerticalDivider}, 0xC0C0C0));
}

// `fontStyles` must hold at least LineNumberFontSlot + 1 = 12 entries; no length comes with it.
void applyFonts(QsciScintilla* editor, QsciLexer* lexer, const EditorFont& font, const qint32* fontStyles)
{
    const QFont base = baseFont(font);
    setStyleFont(editor, SB::STYLE_DEFAULT, styledFont(base, fontStyles[StyleText]));
    for (const auto& [style, cls] : stylesAndClasses(lexer))
        setStyleFont(editor, style, styledFont(base, fontStyles[cls]));
    // Set apart because stylesAndClasses skips Scintilla's predefined styles.
    setStyleFont(editor, SB::STYLE_LINENUMBER, styledFont(base, fontStyles[LineNumberFontSlot]));
}

QString colorSlotLabel(int slot)
{
    // In slot order, text before background. The array size stops a label too many at compile
    // time, but one too few leaves a null entry at the end.
    static const char* const names[EditorControl::ColorSlots] = {
        "Window", "Left margin", "Bookmark", "Bookmark background", "Text", "Text background",
        "Number", "Number background", "Keyword", "Keyword background", "Operator", "Operator background",
        "Scope", "Scope background", "Comment", "Comment background", "String", "String background",
        "Tag text", "Tag text background", "Tag entity", "Tag entity background", "Tag element",
        "Tag element background", "Tag attribute", "Tag attribute background", "Line number",
        "Line number background", "Divider", "Vertical divider", "Highlighted line",
    };
    return slot >= 0 && slot < EditorControl::ColorSlots ? QCoreApplication::translate("EditorSlots", names[slot])
                                                         : QString();
}

QString fontStyleSlotLabel(int slot)
{
    static const char* const names[EditorControl::FontStyleSlots] = {
        "Text", "Number", "Keyword", "Operator", "Scope", "Comment", "String",
        "Tag text", "Tag entity", "Tag element", "Tag attribute", "Line number",
    };
    return slot >= 0 && slot < EditorControl::FontStyleSlots
        ? QCoreApplication::translate("EditorSlots", names[slot]) : QString();
}

// Unlike the slot labels, this has no range check: the option must lie below EditorOptionCount.
QString optionLabel(EditorOption option)
{
    static const char* const names[EditorOptionCount] = {
        "Keep the caret within the text", "Line numbers", "Line tool tips", "Line number style",
        "First line number", "Left margin", "Syntax colouring", "Horizontal splitter", "Vertical splitter",
        "Drag and drop", "Smooth scrolling", "Vertical scroll bar", "Horizontal scroll bar",
        "Column selection", "Block caret when overtyping", "Auto-indent (0 off, 1 previous line, 2 scope)",
        "Tab size", "Normalize case", "Preserve case when replacing",
    };
    return QCoreApplication::translate("EditorSlots", names[int(option)]);
}

bool optionIsBoolean(EditorOption option)
{
    switch (option) {
    case EditorOption::LineNumberStyle:
    case EditorOption::LineNumberStart:
    case EditorOption::AutoIndentMode:
    case EditorOption::TabSize:
        return false;
    default:
        return true;
    }
}
}
