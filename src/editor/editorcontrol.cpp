#include "editor/editorcontrol.h"

#include "editor/accessibleevents.h"
#include "editor/editoraccessible.h"
#include "editor/editorglobals.h"
#include "editor/editorlanguages.h"
#include "editor/genericlexer.h"
#include "editor/heldbytesform.h"
#include "editor/macrorecorder.h"
#include "editor/pastedtext.h"
#include "editor/plainstyling.h"
#include "editor/selectionoffer.h"
#include "editor/slotmap.h"
#include "editor/watchedwork.h"
#include "platform/text/charsets.h"
#include "platform/text/pagetext.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <atomic>
#include <cstdint>
#include <memory>
#include <cstring>

namespace {
using SB = QsciScintillaBase;

// Qt creates an editor's accessible interface when it is shown even with no screen reader, and
// the full one answers from the text, so until one is active the editor gets a plain one; when
// one becomes active the plain ones are dropped and the full ones made anew. The full one is our
// own, not QScintilla's: its answers to offsets past the end (which a screen reader asks after a
// deletion) write outside its buffer, and its caret is the one of the last repaint.
class DormantEditorAccessible : public QAccessibleWidget {
public:
    explicit DormantEditorAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}
};

QAccessibleInterface* editorAccessibleFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(EditorControl::staticMetaObject.className()) || !object
        || !object->isWidgetType())
        return nullptr;
    if (QAccessible::isActive())
        return new EditorAccessible(static_cast<EditorControl*>(object));
    return new DormantEditorAccessible(static_cast<QWidget*>(object));
}

class AccessibilityWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        const auto widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets)
            if (auto* editor = qobject_cast<EditorControl*>(widget))
                editor->setScreenReaderActive(active);
    }
};

void installEditorAccessibility()
{
    // One watcher for the program's life; static so that nothing is left unfreed at exit.
    static AccessibilityWatch watch;
    static const bool installed = [] {
        QAccessible::installFactory(editorAccessibleFactory);
        QAccessible::installActivationObserver(&watch);
        return true;
    }();
    Q_UNUSED(installed)
}

// Character counts along a line as Scintilla makes them, without its walk of one call per
// character, which made every caret move on a long line cost as much as the line: ASCII bytes
// eight at a time, other bytes by the rules Scintilla steps over them by.
const unsigned char* bytesOf(SB& editor, long from, long to)
{
    return reinterpret_cast<const unsigned char*>(editor.SendScintilla(SB::SCI_GETRANGEPOINTER, from, to - from));
}

// Where the ASCII bytes from `at` end, eight at a time.
long asciiEnd(const unsigned char* text, long at, long size)
{
    for (std::uint64_t word; at + 8 <= size; at += 8) {
        std::memcpy(&word, text + at, 8);
        if (word & 0x8080808080808080u)
            break;
    }
    while (at < size && text[at] < 0x80)
        ++at;
    return at;
}

// The bytes the editor steps over as one character at text[0], `available` bytes on: a valid
// UTF-8 sequence whole; a stray, cut, overlong or surrogate sequence, or a non-character, one
// byte at a time.
int stepBytes(const unsigned char* text, long available)
{
    const unsigned char lead = text[0];
    const int length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    if (length == 1 || length > available)
        return 1;
    for (int k = 1; k < length; ++k)
        if ((text[k] & 0xC0) != 0x80)
            return 1;
    if (length == 3) {
        const bool overlong = lead == 0xE0 && (text[1] & 0xE0) == 0x80;
        const bool surrogate = lead == 0xED && (text[1] & 0xE0) == 0xA0;
        const bool nonCharacter = lead == 0xEF
            && ((text[1] == 0xBF && text[2] >= 0xBE) || (text[1] == 0xB7 && text[2] >= 0x90 && text[2] <= 0xAF));
        return overlong || surrogate || nonCharacter ? 1 : 3;
    }
    if (length == 4) {
        const bool nonCharacter = (text[1] & 0x0F) == 0x0F && text[2] == 0xBF && text[3] >= 0xBE;
        const bool beyond = lead == 0xF4 && text[1] > 0x8F;
        const bool overlong = lead == 0xF0 && (text[1] & 0xF0) == 0x80;
        return nonCharacter || beyond || overlong ? 1 : 4;
    }
    return length;
}

// Eight bytes at a time where they hold only ASCII and valid two-byte sequences (most Latin,
// Greek, Cyrillic, Hebrew and Arabic text): sets the characters they hold and the bytes they
// take (nine when the eighth starts a sequence), or returns false.
bool countWord(const unsigned char* text, long available, long* count, long* bytes)
{
    if (available < 9)
        return false;
    std::uint64_t word;
    std::memcpy(&word, text, 8);
    constexpr std::uint64_t high = 0x8080808080808080u;
    const std::uint64_t top = word & high;
    const std::uint64_t bit6 = (word << 1) & high;
    const std::uint64_t bit5 = (word << 2) & high;
    if (top & bit6 & bit5)
        return false; // a lead of three or four bytes
    const std::uint64_t trail = top & ~bit6;
    const std::uint64_t lead = top & bit6;
    // 0xC0 and 0xC1 lead overlong forms.
    const std::uint64_t overlong = (word & 0xFEFEFEFEFEFEFEFEu) ^ 0xC0C0C0C0C0C0C0C0u;
    if ((overlong - 0x0101010101010101u) & ~overlong & high)
        return false;
    if (trail != lead << 8)
        return false; // a trail byte without its lead, or a lead without its trail
    const bool leadLast = (lead >> 63) != 0;
    if (leadLast && (text[8] & 0xC0) != 0x80)
        return false;
    // One bit a byte: their sum gathers in the top byte.
    *count = 8 - long(((trail >> 7) * 0x0101010101010101u) >> 56);
    *bytes = leadLast ? 9 : 8;
    return true;
}

// The characters from `from`, a character start, to `to`; a character that `to` falls inside
// is not counted.
long countCharacters(SB& editor, long from, long to)
{
    // A character may run on past `to`.
    const long available = std::min<long>(to + 3, editor.SendScintilla(SB::SCI_GETLENGTH)) - from;
    const unsigned char* text = bytesOf(editor, from, from + available);
    const long size = to - from;
    long count = 0;
    for (long i = 0; i < size; ++count) {
        // Three-byte characters without special cases (most CJK text) one by one.
        const unsigned char lead = text[i];
        if (((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE) && size - i >= 3 && (text[i + 1] & 0xC0) == 0x80
            && (text[i + 2] & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        long held = 0;
        long bytes = 0;
        if (size - i >= 9 && countWord(text + i, available - i, &held, &bytes)) {
            count += held - 1;
            i += bytes;
            continue;
        }
        if (text[i] < 0x80) {
            const long j = asciiEnd(text, i, size);
            count += j - i - 1;
            i = j;
            continue;
        }
        i += stepBytes(text + i, available - i);
        if (i > size)
            break;
    }
    return count;
}

// The bytes the first `count` characters of text[0, size) take, or size when it holds fewer.
long charactersEnd(const unsigned char* text, long size, long count)
{
    long i = 0;
    while (i < size && count > 0) {
        if (text[i] < 0x80) {
            const long ascii = std::min(asciiEnd(text, i, size), i + count);
            count -= ascii - i;
            i = ascii;
        } else {
            i += stepBytes(text + i, size - i);
            --count;
        }
    }
    return i;
}

// The editor's bytes as they are at each call.
ReplacedText::Reader textReader(SB& editor)
{
    return [&editor](long from, long to) {
        return QByteArrayView(reinterpret_cast<const char*>(bytesOf(editor, from, to)), to - from);
    };
}

// The position `count` characters after `from`, or `to` when the span holds fewer.
long advanceCharacters(SB& editor, long from, long to, long count)
{
    return from + charactersEnd(bytesOf(editor, from, to), to - from, count);
}

// The character a key types first: a whole one beyond U+FFFF, which comes as two halves.
char32_t firstCharacter(QStringView text)
{
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text.isEmpty() ? 0 : text[0].unicode();
}

bool isTypingKey(const QKeyEvent* e)
{
    const auto mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // A character of a private-use area is typed as well (a font's own signs); one of the range
    // held bytes are kept in is refused as it comes in.
    const char32_t c = firstCharacter(e->text());
    return c != 0 && (QChar::isPrint(c) || QChar::category(c) == QChar::Other_PrivateUse);
}
}

// Scintilla shows a byte that starts no valid UTF-8 character as its hex code, keyed by that
// byte, and while any such mark is keyed by a byte it looks up every character that starts with
// that byte as it lays a line out: on a long line of CJK text that lookup was a fifth of an
// edit. The text here is valid UTF-8 (files are decoded into it) but for lone surrogates read
// from UTF-16, which start with 0xED: the marks of the other lead bytes of valid characters go,
// and those of 0xED, of trail bytes, of C1 controls (0xC2) and of the line and paragraph
// separators (0xE2) stay.
void EditorControl::dropUnusedByteMarks()
{
    for (int lead = 0xC3; lead <= 0xF4; ++lead)
        if (lead != 0xE2 && lead != 0xED) {
            const char key[2] = {char(lead), 0};
            SendScintilla(SCI_CLEARREPRESENTATION, reinterpret_cast<uintptr_t>(key), 0L);
        }
}

EditorControl::EditorControl(QWidget* parent) : QsciScintilla(parent)
{
    setUtf8(true);
    dropUnusedByteMarks();
    setWrapMode(WrapNone);
    setEolMode(EolUnix);
    // Long lines: no width tracking and a per-page layout cache keep loading linear.
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 0L);
    SendScintilla(SCI_SETSCROLLWIDTH, 2000L);
    SendScintilla(SCI_SETLAYOUTCACHE, long(SC_CACHE_PAGE));
    // Typing and a paste go into every row of a rectangle, as Delete takes every row.
    SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 1L);
    SendScintilla(SCI_SETMULTIPASTE, long(SC_MULTIPASTE_EACH));
    // The key table of EditorGlobals is the only source of bindings.
    standardCommands()->clearKeys();
    standardCommands()->clearAlternateKeys();
    setContextMenuPolicy(Qt::PreventContextMenu);

    SendScintilla(SCI_SETMARGINTYPEN, 0L, long(SC_MARGIN_NUMBER));
    SendScintilla(SCI_SETMARGINTYPEN, 1L, long(SC_MARGIN_COLOUR));
    SendScintilla(SCI_SETMARGINMASKN, 0L, 0L);
    SendScintilla(SCI_SETMARGINMASKN, 1L, long(slotmap::MarginMarkerMask));
    SendScintilla(SCI_SETMARGINWIDTHN, 2L, 0L);
    for (int bit = 0; bit < 8; ++bit)
        SendScintilla(SCI_MARKERDEFINE, bit, long(SC_MARK_CIRCLE + (bit % 4)));
    SendScintilla(SCI_MARKERDEFINE, slotmap::BookmarkMarker, long(SC_MARK_ROUNDRECT));
    SendScintilla(SCI_MARKERDEFINE, slotmap::DividerMarker, long(SC_MARK_UNDERLINE));
    SendScintilla(SCI_MARKERDEFINE, slotmap::HighlightMarker, long(SC_MARK_BACKGROUND));

    for (int slot = 0; slot < ColorSlots; ++slot)
        m_colors[slot] = defaultColor(slot);
    for (int slot = 0; slot < FontStyleSlots; ++slot)
        m_fontStyles[slot] = defaultFontStyle(slot);
    for (int i = 0; i < EditorOptionCount; ++i)
        m_options[i] = slotmap::defaultOption(EditorOption(i));
    applyFontAndStyles();
    applyColors();
    for (int i = 0; i < EditorOptionCount; ++i)
        applyOption(EditorOption(i));

    m_recorder = std::make_unique<EditorMacroRecorder>(this);
    installEditorAccessibility();
    m_screenReader = QAccessible::isActive();
    SendScintilla(SCI_SETMODEVENTMASK, normalEventMask());
    if (m_screenReader)
        SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, long(SC_LINECHARACTERINDEX_UTF32));
    connect(this, &SB::SCN_MODIFIED, this, [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
        if (type & SC_MOD_INSERTCHECK) {
            insertionChecked(length);
            return;
        }
        if (type & SC_MOD_INSERTTEXT)
            insertionOver();
        // An insertion refused there comes on empty.
        if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) || length == 0)
            return;
        ++m_textVersion;
        m_restyle.beforeChange(position, length, type & SC_MOD_BEFOREINSERT);
        // Coloured before the view is painted: colouring asks for a paint of its own.
        if (!std::exchange(m_restyleQueued, true))
            QMetaObject::invokeMethod(this, [this] {
                m_restyleQueued = false;
                m_restyle.restyle();
            }, Qt::QueuedConnection);
        selectionOfferBeforeChange(position, type, length);
        // Before the change is noted: a handler that tells the caret tells the changes before it.
        if (!m_bulk && !m_silent)
            emit change();
        noteChange(type, position, length);
        noteSelectionSoon();   // the caret moves after this notification
    });
    // QScintilla's own handler of this notice asks for the caret's column, a walk of the line
    // from its start character by character, at every caret move, only to announce it and to
    // match braces: neither is used here, and on a long line of non-ASCII text the walk was a
    // third of the cost of End.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    // Without a lexer Scintilla leaves the styling to us (the container).
    connect(this, &SB::SCN_STYLENEEDED, this, &EditorControl::stylePlainText);
    // Text up to the view is styled a slice at a time while the program is idle: a jump to the
    // end of a large document would otherwise style it all at once, the window standing still.
    // Nothing past the view is styled ahead: styling a whole large page in the background kept
    // the processor busy for seconds after each open.
    SendScintilla(SCI_SETIDLESTYLING, long(SC_IDLESTYLING_TOVISIBLE));
    // A blink's kept pictures show none of these.
    connect(this, &SB::SCN_MODIFIED, this, [this](int, int type) {
        if (type & blinkframes::RedrawnChanges)
            ++m_stirs;
    });
    // Caret moves are reported where they happen: selections set by code at once, typing,
    // clicks and drags after their event, other edits (undo, paste) in the same event-loop
    // turn. The repaint's notice catches anything else.
    connect(this, &QsciScintilla::selectionChanged, this, &EditorControl::noteSelection);
    connect(this, &SB::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT))
            noteSelection();
        if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL))
            emit dismiss();
    });
}

EditorControl::~EditorControl()
{
    // X11's selection stays offered after the page has gone.
    settleSelectionOffer();
    setLexer(nullptr);
}

void EditorControl::setScreenReaderActive(bool active)
{
    if (active) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(this);
        if (dynamic_cast<DormantEditorAccessible*>(iface))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
    // Offsets in characters for the screen reader's questions, found by line (a bulk edit
    // makes the index at its end).
    if (active != m_screenReader && !m_bulk)
        SendScintilla(active ? SCI_ALLOCATELINECHARACTERINDEX : SCI_RELEASELINECHARACTERINDEX,
                      long(SC_LINECHARACTERINDEX_UTF32));
    m_screenReader = active;
    m_told = {};
    if (!m_bulk)
        SendScintilla(SCI_SETMODEVENTMASK, normalEventMask());
}

long EditorControl::characterOffset(long position) const
{
    auto* self = const_cast<EditorControl*>(this);
    position = std::clamp(position, 0L, long(self->SendScintilla(SCI_GETLENGTH)));
    const long line = self->SendScintilla(SCI_LINEFROMPOSITION, position);
    const long start = self->SendScintilla(SCI_POSITIONFROMLINE, line);
    const bool indexed = self->SendScintilla(SCI_GETLINECHARACTERINDEX) & SC_LINECHARACTERINDEX_UTF32;
    const long before = indexed ? long(self->SendScintilla(SCI_INDEXPOSITIONFROMLINE, line, long(SC_LINECHARACTERINDEX_UTF32)))
                                : countCharacters(*self, 0, start);
    return before + countCharacters(*self, start, position);
}

long EditorControl::characterPosition(long offset) const
{
    auto* self = const_cast<EditorControl*>(this);
    const long length = self->SendScintilla(SCI_GETLENGTH);
    if (offset <= 0)
        return 0;
    long start = 0;
    if (self->SendScintilla(SCI_GETLINECHARACTERINDEX) & SC_LINECHARACTERINDEX_UTF32) {
        const long line = self->SendScintilla(SCI_LINEFROMINDEXPOSITION, offset, long(SC_LINECHARACTERINDEX_UTF32));
        start = self->SendScintilla(SCI_POSITIONFROMLINE, line);
        offset -= self->SendScintilla(SCI_INDEXPOSITIONFROMLINE, line, long(SC_LINECHARACTERINDEX_UTF32));
    }
    return advanceCharacters(*self, start, length, std::max(0L, offset));
}

// QScintilla tells assistive technology of every insertion and deletion notice it is given,
// with the page's held bytes as private characters and lengths in UTF-16: it is given only the
// notices before a change, and the editor tells each change itself (tellChange).
long EditorControl::normalEventMask() const
{
    return long(SC_MOD_INSERTCHECK | SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE) | blinkframes::RedrawnChanges;
}

// ---- positions --------------------------------------------------------------------------

long EditorControl::positionOf(int line, int column) const
{
    auto* self = const_cast<EditorControl*>(this);
    const int lines = LineCount();
    line = std::clamp(line, 0, lines - 1);
    const long start = self->SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = self->SendScintilla(SCI_GETLINEENDPOSITION, line);
    return column <= 0 ? start : advanceCharacters(*self, start, end, column);
}

void EditorControl::lineColumnOf(long position, int* line, int* column) const
{
    auto* self = const_cast<EditorControl*>(this);
    *line = int(self->SendScintilla(SCI_LINEFROMPOSITION, position));
    const long start = self->SendScintilla(SCI_POSITIONFROMLINE, *line);
    *column = int(countCharacters(*self, start, position));
}

// ---- text -------------------------------------------------------------------------------

bool EditorControl::SetSelText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (HasPieces()) {
        const SelectionRanges selection = selectionPieces();
        std::vector<QByteArray> made = selection.texts;
        for (std::size_t n = 0; n < made.size(); ++n)
            if (selection.takes(n))
                made[n] = bytes;
        return putPieces(selection, made);
    }
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    // The same text again would still count as an edit and mark the page modified.
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (QByteArrayView(reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start)), end - start)
        == bytes)
        return true;
    if (!roomToGrow(bytes.size(), end - start))
        return false;
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, long(bytes.size()), bytes.constData());
    SendScintilla(SCI_SETSEL, start, start + long(bytes.size()));
    SendScintilla(SCI_ENDUNDOACTION);
    return true;
}


EditorRange EditorControl::GetSel(bool normalise) const
{
    auto* self = const_cast<EditorControl*>(this);
    long anchor = m_pieceUnderWay ? m_pieceUnderWay->start : self->SendScintilla(SCI_GETANCHOR);
    long caret = m_pieceUnderWay ? m_pieceUnderWay->end : self->SendScintilla(SCI_GETCURRENTPOS);
    if (normalise && anchor > caret)
        std::swap(anchor, caret);
    EditorRange r;
    lineColumnOf(anchor, &r.StartLineNo, &r.StartColNo);
    // A column is a count from the line's start: an empty selection counts once.
    if (caret == anchor) {
        r.EndLineNo = r.StartLineNo;
        r.EndColNo = r.StartColNo;
    } else {
        lineColumnOf(caret, &r.EndLineNo, &r.EndColNo);
    }
    return r;
}

void EditorControl::SetSel(const EditorRange& range)
{
    SendScintilla(SCI_SETSEL, positionOf(range.StartLineNo, range.StartColNo),
                  positionOf(range.EndLineNo, range.EndColNo));
}

void EditorControl::SetCaretPos(int line, int column) { SendScintilla(SCI_GOTOPOS, positionOf(line, column)); }

QString EditorControl::GetLine(int line) const
{
    auto* self = const_cast<EditorControl*>(this);
    if (line < 0 || line >= LineCount())
        return QString();
    const long start = self->SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = self->SendScintilla(SCI_GETLINEENDPOSITION, line);
    if (end <= start)
        return QString();
    const auto* p = reinterpret_cast<const char*>(self->SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    return vm::pagetext::text(QByteArrayView(p, end - start));
}

int EditorControl::LineCount() const
{
    return int(const_cast<EditorControl*>(this)->SendScintilla(SCI_GETLINECOUNT));
}

int EditorControl::GetLineLength(int line) const { return int(GetLine(line).size()); }

// ---- language ---------------------------------------------------------------------------

QString EditorControl::Language() const { return m_languageName; }

bool EditorControl::SetLanguage(const QString& name)
{
    // None before and none after: the plain styles are in place already (each window's
    // activation asks for this).
    if (name.trimmed().isEmpty() && !m_ownedLexer && m_languageName.isEmpty())
        return true;
    QString display;
    std::unique_ptr<QsciLexer> lexer;
    const bool known = !name.trimmed().isEmpty() && resolveLanguage(name, &display, &lexer);
    // Attaching a lexer colours the whole text at once; the language in place colours on demand,
    // and its styles stay as they are: styles set again, even to the same fonts, drop every
    // measured run and a long line is shaped whole again.
    if (known && m_ownedLexer && display == m_languageName)
        return true;
    std::unique_ptr<QsciLexer> old = std::move(m_ownedLexer);
    m_ownedLexer = std::move(lexer);
    m_languageName = known ? display : QString();
    attachLexer();
    old.reset();
    return known || name.trimmed().isEmpty();
}

void EditorControl::attachLexer()
{
    setLexer(GetOption(EditorOption::ColorSyntax) ? m_ownedLexer.get() : nullptr);
    applyFontAndStyles(); // colours follow
}

void EditorControl::recolor(int start, int)
{
    m_restyle.forget();
    const long from = std::max(0, start);
    if (SendScintilla(SCI_GETENDSTYLED) > from)
        SendScintilla(SCI_STARTSTYLING, from, 0L);
    // Nothing to colour here: the view is drawn again, and colours what it shows.
    SendScintilla(SCI_COLOURISE, from, from);
}

void EditorControl::stylePlainText(int position)
{
    if (lexer())
        return; // the language styles its own text
    const long length = SendScintilla(SCI_GETLENGTH);
    long end = std::min<long>(position, length);
    long start = SendScintilla(SCI_GETENDSTYLED);
    if (end <= start)
        return;
    // A line's styles follow from its own text alone: style whole lines.
    start = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, start));
    const long nextLine = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, end - 1) + 1);
    end = nextLine < 0 ? length : std::min(length, nextLine);
    const auto* text = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    QByteArray styles(end - start, Qt::Uninitialized);
    long longest = 0;
    for (long at = 0; at < end - start;) {
        // The line ends after its LF, or after a CR that no LF follows.
        long next = at;
        while (next < end - start && text[next] != '\n' && text[next] != '\r')
            ++next;
        if (next < end - start)
            next += (text[next] == '\r' && next + 1 < end - start && text[next + 1] == '\n') ? 2 : 1;
        plainstyling::styleLine(text + at, next - at, styles.data() + at);
        longest = std::max(longest, next - at);
        at = next;
    }
    linerestyle::fitMeasuredRuns(*this, longest, plainstyling::positionCacheEntries(longest));
    SendScintilla(SCI_STARTSTYLING, start, 0L);
    SendScintilla(SCI_SETSTYLINGEX, uintptr_t(styles.size()), styles.constData());
}

// The lines about to be drawn: a long one's colours made where its changes left none, and its
// runs kept measured whatever colours it.
void EditorControl::prepareShownLines()
{
    m_restyle.restyle();
    const long first = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const long last = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE) + SendScintilla(SCI_LINESONSCREEN));
    long longest = 0;
    for (long line = first; line <= last; ++line)
        longest = std::max(longest, long(SendScintilla(SCI_LINELENGTH, line)));
    if (lexer())
        linerestyle::fitMeasuredRuns(*this, longest, linerestyle::tokenRunEntries(longest));
}

// ---- marks ------------------------------------------------------------------------------

void EditorControl::noteSelection()
{
    if (m_unnoted)
        return;
    const Noted now{SendScintilla(SCI_GETCURRENTPOS), SendScintilla(SCI_GETANCHOR), SendScintilla(SCI_GETLINECOUNT)};
    if (now == m_noted)
        return;
    m_noted = now;
    emit selChange();
    if (m_screenReader && QAccessible::isActive())
        tellCaretAndSelection();
}

// QScintilla's caret and selection events come from its own accessible interface, which the
// editor does not use: they are sent here.
void EditorControl::tellCaretAndSelection()
{
    // A bulk edit drops the index of characters by line until it ends, so an offset would be
    // counted from the start of the text at each progress pump: told once at its end.
    if (m_bulk)
        return;
    // The change that moved the caret first.
    if (m_changeQueued)
        tellChange();
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    Told now{characterOffset(caret), -1, -1};
    if (caret != anchor) {
        now.start = characterOffset(std::min(caret, anchor));
        now.end = characterOffset(std::max(caret, anchor));
    }
    const Told before = std::exchange(m_told, now);
    if (now.start != before.start || now.end != before.end) {
        QAccessibleTextSelectionEvent event(this, int(std::max(0L, now.start)), int(std::max(0L, now.end)));
        QAccessible::updateAccessibility(&event);
    }
    if (now.caret != before.caret) {
        QAccessibleTextCursorEvent event(this, int(now.caret));
        QAccessible::updateAccessibility(&event);
    }
}

void EditorControl::noteSelectionSoon()
{
    if (m_noteQueued)
        return;
    m_noteQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_noteQueued = false;
        noteSelection();
    }, Qt::QueuedConnection);
}

void EditorControl::SetHighlightedLine(int line)
{
    // A caret move not reported yet must not take this highlight away later.
    noteSelection();
    const int wanted = (line >= 0 && line < LineCount()) ? line : -1;
    // A line-background marker that changes repaints the whole view, not one line: leave it
    // when it is in place already (one line carries it at most, and it moves with its line
    // when lines above come or go, so the line it is on is asked, not the one last set).
    const long mask = 1L << slotmap::HighlightMarker;
    const bool inPlace = wanted < 0 ? SendScintilla(SCI_MARKERNEXT, 0L, mask) < 0
                                    : (SendScintilla(SCI_MARKERGET, long(wanted)) & mask) != 0;
    m_highlightedLine = wanted;
    if (inPlace)
        return;
    SendScintilla(SCI_MARKERDELETEALL, long(slotmap::HighlightMarker));
    if (m_highlightedLine >= 0)
        SendScintilla(SCI_MARKERADD, m_highlightedLine, long(slotmap::HighlightMarker));
}

void EditorControl::SetFocus() { setFocus(Qt::OtherFocusReason); }

QRect EditorControl::GetCharRect(int line, int column) const
{
    auto* self = const_cast<EditorControl*>(this);
    const long pos = positionOf(line, column);
    const int x = int(self->SendScintilla(SCI_POINTXFROMPOSITION, 0L, pos));
    const int y = int(self->SendScintilla(SCI_POINTYFROMPOSITION, 0L, pos));
    const int height = int(self->SendScintilla(SCI_TEXTHEIGHT, long(line)));
    const long next = self->SendScintilla(SCI_POSITIONAFTER, pos);
    int width = int(self->SendScintilla(SCI_POINTXFROMPOSITION, 0L, next)) - x;
    if (width <= 0)
        width = int(self->SendScintilla(SCI_TEXTWIDTH, long(STYLE_DEFAULT), " "));
    return QRect(x, y, width, height);
}

bool EditorControl::CanUndo() const { return const_cast<EditorControl*>(this)->SendScintilla(SCI_CANUNDO); }
bool EditorControl::CanRedo() const { return const_cast<EditorControl*>(this)->SendScintilla(SCI_CANREDO); }
bool EditorControl::CanCut() const { return hasSelectedText() && !isReadOnly(); }
bool EditorControl::CanCopy() const { return hasSelectedText(); }
namespace {
// Whether the clipboard holds text, asked again only when it changes: the menus ask on every
// refresh. Our own copy is asked for its text, which costs nothing; another program's only for
// its formats (which loads the image-format plug-ins once), as its text comes over in pieces:
// 250 MB copied elsewhere would stand the window still for seconds and take twice its size.
bool clipboardHoldsText()
{
    static int holdsText = -1;
    static const bool watching = [] {
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { holdsText = -1; });
        return true;
    }();
    Q_UNUSED(watching);
    if (holdsText < 0) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard->ownsClipboard() ? nullptr : clipboard->mimeData();
        holdsText = (data ? data->hasText() : !clipboard->text().isEmpty()) ? 1 : 0;
    }
    return holdsText == 1;
}
}

bool EditorControl::CanPaste() const
{
    // Scintilla only knows whether the text is writable; the clipboard must hold text too.
    return clipboardHoldsText() && const_cast<EditorControl*>(this)->SendScintilla(SCI_CANPASTE);
}
// The engine leaves one caret after an undo or redo, but carries every selection through each
// of its steps: a rectangle of many lines goes first.
void EditorControl::Undo()
{
    BulkEdit bulk(*this);
    if (HasPieces())
        unnoted([this] { SendScintilla(SCI_SETEMPTYSELECTION, SendScintilla(SCI_GETCURRENTPOS)); });
    undo();
}

void EditorControl::Redo()
{
    BulkEdit bulk(*this);
    if (HasPieces())
        unnoted([this] { SendScintilla(SCI_SETEMPTYSELECTION, SendScintilla(SCI_GETCURRENTPOS)); });
    redo();
}

namespace {
// The most text one announcement carries: a screen reader speaks the start of a large change,
// and a whole page sent over the bus costs as much as the edit.
constexpr long kAnnouncedCharacters = 4096;
// The bytes they may take: four at most each.
constexpr long kAnnouncedBytes = 4 * kAnnouncedCharacters;
}

EditorControl::BulkEdit::BulkEdit(EditorControl& editor) : m_editor(editor)
{
    if (m_editor.m_bulk++ == 0) {
        // Changes made before it are told before it.
        if (m_editor.m_changeQueued)
            m_editor.tellChange();
        m_editor.m_bulkChanged = false;
        m_editor.openChange(QAccessible::isActive());
        m_editor.SendScintilla(SCI_SETMODEVENTMASK, long(SC_MOD_INSERTCHECK | SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
        // The index of characters by line is made again at the end at once, not kept up edit
        // by edit.
        if (m_editor.m_screenReader)
            m_editor.SendScintilla(SCI_RELEASELINECHARACTERINDEX, long(SC_LINECHARACTERINDEX_UTF32));
    }
}

EditorControl::BulkEdit::~BulkEdit()
{
    if (--m_editor.m_bulk > 0)
        return;
    m_editor.SendScintilla(SCI_SETMODEVENTMASK, m_editor.normalEventMask());
    if (m_editor.m_screenReader)
        m_editor.SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, long(SC_LINECHARACTERINDEX_UTF32));
    if (m_editor.m_bulkChanged)
        m_editor.tellChange();
    // Nothing of the old text held past the edit.
    m_editor.m_changeSpan = {};
    if (m_editor.m_screenReader && QAccessible::isActive())
        m_editor.tellCaretAndSelection();
    if (m_editor.m_bulkChanged && !m_editor.m_silent)
        emit m_editor.change();
}

void EditorControl::openChange(bool listened)
{
    const long length = SendScintilla(SCI_GETLENGTH);
    m_changeSpan = {length, length, listened ? characterOffset(length) : 0,
                    ReplacedText(listened ? kAnnouncedBytes : 0, length)};
}

// Called before each insert or delete: the text before `position` and after the change stays as
// it was, measured from the end, which later changes further on do not move. Text about to go
// is kept while it may be told. A bulk edit's changes are told at its end; others at the next
// turn of the event loop or at the caret's report, whichever comes first, so that the parts of
// one step (a selection typed over, a drop, a case change) are told as one change.
void EditorControl::noteChange(int type, long position, long length)
{
    if (m_bulk) {
        m_bulkChanged = true;
    } else if (!QAccessible::isActive()) {
        return;
    } else if (!m_changeQueued) {
        m_changeQueued = true;
        openChange(true);
        QMetaObject::invokeMethod(this, [this] {
            if (m_changeQueued)
                tellChange();
        }, Qt::QueuedConnection);
    }
    const long deleted = type & SC_MOD_BEFOREDELETE ? length : 0;
    m_changeSpan.tail = std::min(m_changeSpan.tail, long(SendScintilla(SCI_GETLENGTH)) - position - deleted);
    if (deleted)
        m_changeSpan.replaced.beforeDelete(position, deleted, textReader(*this));
    else
        m_changeSpan.replaced.beforeInsert(position, length);
}

// The change noted since openChange, from where it begins: the text it removed and the text it
// put in, each cut short past kAnnouncedCharacters, held bytes as the page shows them.
void EditorControl::tellChange()
{
    m_changeQueued = false;
    const Span span = std::exchange(m_changeSpan, {});
    if (!QAccessible::isActive())
        return;
    const long length = SendScintilla(SCI_GETLENGTH);
    const long head = std::min(span.replaced.start(), length);
    const long end = std::max(head, length - span.tail);
    const long shownEnd = advanceCharacters(*this, head, end, kAnnouncedCharacters);
    const long removedBytes = span.oldLength - span.tail - head;
    const QByteArray removed = span.replaced.before(removedBytes, textReader(*this));
    const long removedShown = charactersEnd(reinterpret_cast<const unsigned char*>(removed.constData()), removed.size(),
                                            kAnnouncedCharacters);
    accessibleevents::TextChange change;
    change.offset = characterOffset(head);
    using vm::pagetext::LoneSurrogate;
    change.inserted = vm::pagetext::text(
        shownInPlace(QByteArray::fromRawData(reinterpret_cast<const char*>(bytesOf(*this, head, shownEnd)), shownEnd - head)),
        LoneSurrogate::EachByte);
    change.insertedWhole = shownEnd == end;
    change.removed = vm::pagetext::text(shownInPlace(removed.first(removedShown)), LoneSurrogate::EachByte);
    change.removedWhole = removedShown == removedBytes;
    // The lengths are the change's own, whatever is told of its text: what went is what the text
    // lost beside what came.
    change.insertedLength = characterOffset(end) - change.offset;
    change.removedLength = span.oldCharacters - characterOffset(length) + change.insertedLength;
    accessibleevents::tellTextChange(this, change);
}

namespace {
// A step the memory does not hold is refused over the editor, as a warning.
void showRefusal(EditorControl* editor, const QString& why)
{
    vm::dialogs().message(editor, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(), why);
}
}

bool EditorControl::SetText(const QString& text)
{
    if (!roomToGrow(pastedtext::shapeOf(text, -1).bytes, SendScintilla(SCI_GETLENGTH)))
        return false;
    setText(text);
    return true;
}

qint64 EditorControl::selectionBytes() const
{
    auto* self = const_cast<EditorControl*>(this);
    qint64 bytes = 0;
    const long count = self->SendScintilla(SCI_GETSELECTIONS);
    // Several pieces are joined by line ends when copied whole.
    const qint64 joint = count > 1 ? 2 : 0;
    for (long n = 0; n < count; ++n)
        bytes += self->SendScintilla(SCI_GETSELECTIONNEND, n) - self->SendScintilla(SCI_GETSELECTIONNSTART, n) + joint;
    return bytes;
}

qint64 EditorControl::longestLineBytes() const
{
    if (m_longestLine >= 0 && m_longestLineVersion == m_textVersion)
        return m_longestLine;
    auto* self = const_cast<EditorControl*>(this);
    const long lines = self->SendScintilla(SCI_GETLINECOUNT);
    qint64 longest = 0;
    for (long line = 0, start = 0; line < lines; ++line) {
        const long next = self->SendScintilla(SCI_POSITIONFROMLINE, line + 1);
        longest = std::max<qint64>(longest, (next < 0 ? self->SendScintilla(SCI_GETLENGTH) : next) - start);
        start = next;
    }
    m_longestLineVersion = m_textVersion;
    return m_longestLine = longest;
}

QString EditorControl::refusalFor(vm::memorybudget::Step step, qint64 bytes, qint64 longestAdded, qint64 lines) const
{
    const qint64 size = const_cast<EditorControl*>(this)->SendScintilla(SCI_GETLENGTH);
    const bool adds = step == vm::memorybudget::Step::Paste || step == vm::memorybudget::Step::InsertFile;
    const qint64 after = adds ? size + bytes : size;
    // A walk of every line takes long on a large page: not made when the step fits even if the
    // page were one line.
    if (vm::memorybudget::stepRefusal(step, bytes, after, after, &m_openPage, lines).isEmpty())
        return QString();
    // The page as the step leaves it: a paste may join its longest line to the line it lands in.
    const qint64 longest = adds ? longestLineBytes() + longestAdded : longestLineBytes();
    return vm::memorybudget::stepRefusal(step, bytes, after, longest, &m_openPage, lines);
}

bool EditorControl::roomFor(vm::memorybudget::Step step, qint64 bytes, qint64 longestAdded, qint64 lines)
{
    const QString why = refusalFor(step, bytes, longestAdded, lines);
    if (!why.isEmpty()) {
        ++m_refusals;
        showRefusal(this, why);
    }
    return why.isEmpty();
}

QString EditorControl::pasteRefusal(const QMimeData* source, qint64 replaced, std::optional<QPointF> at) const
{
    if (!source || !source->hasText())
        return QString();
    // The page's own copies carry its held bytes apart (heldbytesform), their text as shown outside.
    const QString text = source->text();
    if (QString why = vm::textfile::outsideTextRefusal(text); !why.isEmpty())
        return why;
    // Counted as the engine puts it in, before anything is removed: its line ends the page's, a
    // rectangle padded.
    const std::optional<QByteArray> held = heldbytesform::take(source);
    const pastedtext::Shape shape = held ? pastedtext::shapeOf(QByteArrayView(*held), pasteEolMode())
                                         : pastedtext::shapeOf(text, pasteEolMode());
    const qint64 bytes = pastesAsRectangle(source) ? rectangleBytes(shape.rowBytes, shape.rowBreaks, at) : shape.bytes;
    if (QString why = growthRefusal(bytes, replaced); !why.isEmpty())
        return why;
    return refusalFor(vm::memorybudget::Step::Paste, bytes, shape.longestLine);
}

bool EditorControl::roomToPaste(const QMimeData* source, qint64 replaced, std::optional<QPointF> at)
{
    const QString why = pasteRefusal(source, replaced, at);
    if (why.isEmpty())
        return true;
    ++m_refusals;   // a macro stops at it
    showRefusal(this, why);
    return false;
}

bool EditorControl::takesOutside(QStringView text)
{
    const QString why = vm::textfile::outsideTextRefusal(text);
    if (why.isEmpty())
        return true;
    ++m_refusals;   // a macro stops at it
    // Said once the way in is done with: an input method or an accessibility client waits for it.
    QMetaObject::invokeMethod(this, [this, why] { showRefusal(this, why); }, Qt::QueuedConnection);
    return false;
}

bool EditorControl::copyIfRoom(vm::memorybudget::Step step, qint64 bytes, const std::function<void()>& copy)
{
    if (!roomFor(step, bytes))
        return false;
    const bool asked = std::exchange(m_copyAsked, true);
    copy();
    m_copyAsked = asked;
    return true;
}

void EditorControl::Cut()
{
    copyIfRoom(vm::memorybudget::Step::Cut, selectionBytes(), [this] { cut(); });
}

void EditorControl::Copy()
{
    copyIfRoom(vm::memorybudget::Step::Copy, selectionBytes(), [this] { copy(); });
}

QByteArray EditorControl::shownOutside(const QByteArray& utf8)
{
    return vm::charsets::withHeldAs(utf8, "\xEF\xBF\xBD");
}

QByteArray EditorControl::shownInPlace(const QByteArray& utf8)
{
    return vm::charsets::withHeldAs(utf8, "\xEF\xBF\xBD", true);
}

QString EditorControl::shownOutside(const QString& text)
{
    return vm::charsets::holdsHeld(text) ? vm::pagetext::text(shownOutside(vm::pagetext::bytes(text))) : text;
}

QMimeData* EditorControl::toMimeData(const QByteArray& text, bool rectangular) const
{
    if (m_copyAsked)
        return withHeldForm(QsciScintilla::toMimeData(shownOutside(text), rectangular), text);
    if (!m_dragStarting) {
        // X11's selection, claimed by the engine at a change of the selection: made only when
        // another program asks for it.
        auto* offer = new SelectionOffer(this, text, rectangular);
        m_offer = offer;
        return offer;
    }
    // A drag: nothing carried when the memory does not hold the copy.
    m_copyRefused = unaskedCopyRefusal(*this, text.size());
    if (!m_copyRefused.isEmpty())
        return new QMimeData;
    return withHeldForm(QsciScintilla::toMimeData(shownOutside(text), rectangular), text);
}

QMimeData* EditorControl::withHeldForm(QMimeData* data, const QByteArray& text) const
{
    heldbytesform::add(data, text, m_copyAsked);
    // The engine's reading of the copy drops a U+FEFF it starts with.
    if (data && text.startsWith("\xEF\xBB\xBF"))
        data->setText(vm::pagetext::text(shownOutside(text), vm::pagetext::LoneSurrogate::EachByte));
    return data;
}

QByteArray EditorControl::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    const QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    // A paste or drop of a page's own text keeps its held bytes bytes.
    return heldbytesform::take(source).value_or(text);
}

void EditorControl::Paste()
{
    const QMimeData* source = QGuiApplication::clipboard()->mimeData();
    if (HasPieces() && source && source->hasText() && !pastesAsRectangle(source))
        pasteIntoPieces(source);
    else if (roomToPaste(source, replacedBytes()) && !pasteApart(source))
        putAdmitted([this] { paste(); });
}
void EditorControl::ClearUndoBuffer() { SendScintilla(SCI_EMPTYUNDOBUFFER); }

void EditorControl::SetBookmark(int line, bool on)
{
    SendScintilla(on ? SCI_MARKERADD : SCI_MARKERDELETE, line, long(slotmap::BookmarkMarker));
}

bool EditorControl::GetBookmark(int line) const
{
    return const_cast<EditorControl*>(this)->SendScintilla(SCI_MARKERGET, line) & (1 << slotmap::BookmarkMarker);
}

void EditorControl::SetDivider(int line, bool on)
{
    SendScintilla(on ? SCI_MARKERADD : SCI_MARKERDELETE, line, long(slotmap::DividerMarker));
}

bool EditorControl::GetDivider(int line) const
{
    return const_cast<EditorControl*>(this)->SendScintilla(SCI_MARKERGET, line) & (1 << slotmap::DividerMarker);
}

quint8 EditorControl::GetMarks(int line) const
{
    return quint8(const_cast<EditorControl*>(this)->SendScintilla(SCI_MARKERGET, line) & 0xFF);
}

void EditorControl::SetMarks(int line, quint8 marks)
{
    for (int bit = 0; bit < 8; ++bit)
        SendScintilla((marks & (1 << bit)) ? SCI_MARKERADD : SCI_MARKERDELETE, line, long(bit));
}

void EditorControl::SetImageList(const QList<QPixmap>& images)
{
    for (int bit = 0; bit < 8; ++bit) {
        if (bit < images.size() && !images[bit].isNull())
            markerDefine(images[bit], bit);
        else
            SendScintilla(SCI_MARKERDEFINE, bit, long(SC_MARK_CIRCLE + (bit % 4)));
    }
}

// ---- appearance -------------------------------------------------------------------------

qint32 EditorControl::defaultColor(int slot) { return slotmap::defaultColor(slot); }
qint32 EditorControl::defaultFontStyle(int slot) { return slotmap::defaultFontStyle(slot); }

void EditorControl::SetFont(const EditorFont& font)
{
    if (font.Name == m_font.Name && qFuzzyCompare(font.Size, m_font.Size))
        return;
    m_font = font;
    applyFontAndStyles();
}

qint32 EditorControl::GetColor(int slot) const
{
    return (slot >= 0 && slot < ColorSlots) ? m_colors[slot] : -1;
}

bool EditorControl::SetColor(int slot, qint32 color)
{
    if (slot < 0 || slot >= ColorSlots)
        return false;
    if (m_colors[slot] == color)
        return true;
    m_colors[slot] = color;
    applyColors();
    return true;
}

qint32 EditorControl::GetFontStyle(int slot) const
{
    return (slot >= 0 && slot < FontStyleSlots) ? m_fontStyles[slot] : 0;
}

bool EditorControl::SetFontStyle(int slot, qint32 style)
{
    if (slot < 0 || slot >= FontStyleSlots || style < 0 || style > 7)
        return false;
    if (m_fontStyles[slot] == style)
        return true;
    m_fontStyles[slot] = style;
    applyFontAndStyles();
    return true;
}

void EditorControl::applyColors()
{
    const auto colorOf = [this](int slot) { return m_colors[slot]; };
    slotmap::applyColors(this, lexer(), colorOf);
}

void EditorControl::applyFontAndStyles()
{
    slotmap::applyFonts(this, lexer(), m_font, m_fontStyles.data());
    // Fonts reset per-style colours on a lexer-less editor, so colours follow.
    applyColors();
}

int EditorControl::GetOption(EditorOption option) const { return m_options[int(option)]; }

bool EditorControl::SetOption(EditorOption option, int value)
{
    if (!slotmap::optionValueValid(option, value))
        return false;
    if (m_options[int(option)] == value)
        return true;
    m_options[int(option)] = value;
    applyOption(option);
    return true;
}

void EditorControl::applyOption(EditorOption option)
{
    const int v = m_options[int(option)];
    switch (option) {
    case EditorOption::SelBounds:
        SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, v ? 0L : long(SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE));
        break;
    case EditorOption::LineNumbering:
    case EditorOption::LineNumberStart:
    case EditorOption::LineNumberStyle:
        // Only decimal numbers from 1 are drawn; other styles and starts are kept as set.
        if (LineNumbering())
            setMarginWidth(0, QStringLiteral("000000"));
        else
            setMarginWidth(0, 0);
        break;
    case EditorOption::DisplayLeftMargin:
        setMarginWidth(1, v ? 16 : 0);
        break;
    case EditorOption::ColorSyntax:
        attachLexer();
        break;
    case EditorOption::EnableDragDrop:
        setAcceptDrops(v);
        viewport()->setAcceptDrops(v);
        break;
    case EditorOption::VScrollVisible:
        SendScintilla(SCI_SETVSCROLLBAR, long(v != 0));
        break;
    case EditorOption::HScrollVisible:
        SendScintilla(SCI_SETHSCROLLBAR, long(v != 0));
        break;
    case EditorOption::EnableColumnSel:
        SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, long(v != 0));
        SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, long(v ? SCMOD_ALT : SCMOD_SUPER));
        break;
    case EditorOption::OvertypeCaret:
        SendScintilla(SCI_SETCARETSTYLE, long(v && overwriteMode() ? CARETSTYLE_BLOCK : CARETSTYLE_LINE));
        break;
    case EditorOption::AutoIndentMode:
        setAutoIndent(v != 0);
        break;
    case EditorOption::TabSize:
        setTabWidth(v);
        break;
    // Kept for the settings only: the editor has no such feature (single view, no splitters).
    case EditorOption::LineToolTips:
    case EditorOption::EnableHSplitter:
    case EditorOption::EnableVSplitter:
    case EditorOption::SmoothScrolling:
    case EditorOption::NormalizeCase:
    case EditorOption::ReplacePreserveCase:
        break;
    }
}

bool EditorControl::WhitespaceVisible() const
{
    return const_cast<EditorControl*>(this)->SendScintilla(SCI_GETVIEWWS) != SCWS_INVISIBLE;
}

// ---- files ------------------------------------------------------------------------------

bool EditorControl::OpenFile(const QString& path, QString* error)
{
    vm::WorkProgress progress(this, tr("Opening %1...").arg(QDir::toNativeSeparators(path)), true);
    // Read and checked on a thread of its own: checking the text of a large file alone holds a
    // thread for seconds. Reading (its lines counted, then its bytes) is two thirds of the work,
    // the editor's part the rest.
    std::atomic<qint64> readDone = 0;
    std::atomic<qint64> readTotal = 0;
    std::atomic<bool> cancelled = false;
    vm::textfile::Decoded decoded;
    bool read = false;
    QString why;
    // The rule counts the open pages as they are now: they are asked on this thread only.
    const vm::memorybudget::OpenPagesTaken pages(QFileInfo(path).size());
    const bool enough = vm::watched::run(
        [&] {
            const vm::memorybudget::OpenPagesTaken::Counted counted(pages);
            read = vm::textfile::readFile(path, &decoded, &why, [&](qint64 done, qint64 total) {
                readDone = done;
                readTotal = total;
                return !cancelled;
            });
        },
        [&] {
            const qint64 total = readTotal;
            if (total > 0 && !progress.step(readDone, total + total / 2))
                cancelled = true;
        });
    if (!enough)
        why = tr("There is not enough memory to open %1.").arg(QDir::toNativeSeparators(path));
    // A Cancel while the text was being checked still stops the open.
    if (!read || cancelled) {
        if (error)
            *error = cancelled ? QString() : why;
        return false;
    }
    if (const QString tooLarge = vm::memorybudget::filePageRefusal(path, decoded.utf8.size()); !tooLarge.isEmpty()) {
        if (error)
            *error = tooLarge;
        return false;
    }
    // From here the editor's old text is gone: the open goes to its end.
    progress.keepGoing();
    ++m_silent;
    {
        BulkEdit bulk(*this);
        SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
        SendScintilla(SCI_CLEARALL);
        const auto eol = decoded.format.lineEnd;
        SendScintilla(SCI_SETEOLMODE, long(eol == vm::textfile::LineEnd::CRLF ? SC_EOL_CRLF
                                           : eol == vm::textfile::LineEnd::CR ? SC_EOL_CR
                                                                              : SC_EOL_LF));
        // Raw UTF-8 straight into the document.
        const QByteArray& text = decoded.utf8;
        vm::watched::fillInPieces(*this, text, progress, 2 * text.size(), 3 * text.size());
        SendScintilla(SCI_SETSAVEPOINT);
        // Caret and view at the start without scrolling to the caret, which would lay out the
        // whole first line once more before the first paint.
        SendScintilla(SCI_SETEMPTYSELECTION, 0L);
        SendScintilla(SCI_SETFIRSTVISIBLELINE, 0L);
        SendScintilla(SCI_SETXOFFSET, 0L);
        // Before the bulk edit ends: a screen reader is told the new text with its kept bytes.
        m_format = decoded.format;
    }
    m_highlightedLine = -1;
    --m_silent;
    return true;
}

// ---- events -----------------------------------------------------------------------------

namespace {
// Events of painting itself (an editor that is a window of its own asks for its paints too);
// any other may change what a repaint shows (input, focus, size, a queued call), so a paint
// after it is a real one.
bool leavesSceneAlone(QEvent::Type type)
{
    return type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::UpdateLater;
}
}

bool EditorControl::event(QEvent* e)
{
    if (!leavesSceneAlone(e->type()))
        ++m_stirs;
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Bound keys and plain typing stay here; every other key reaches the window's shortcuts.
        if (EditorGlobals::instance().commandForKey(ke->keyCombination()) != 0 || isTypingKey(ke)) {
            ke->accept();
            return true;
        }
        ke->ignore();
        return false;
    }
    const bool result = QsciScintilla::event(e);
    if (e->type() == QEvent::KeyPress)
        noteSelection();   // typing and key commands
    return result;
}

bool EditorControl::viewportEvent(QEvent* e)
{
    if (!leavesSceneAlone(e->type()))
        ++m_stirs;
    return QsciScintilla::viewportEvent(e);
}

// A blink repaints the caret's line alone; while nothing else changed, its two pictures are
// kept and shown again in turn.
void EditorControl::paintEvent(QPaintEvent* e)
{
    prepareShownLines();
    const blinkframes::Scene before = blinkframes::sceneOf(*this, m_textVersion + m_stirs);
    if (m_blinkFrames.replay(viewport(), e->region(), before))
        return;
    QsciScintilla::paintEvent(e);
    m_blinkFrames.painted(viewport(), e->region(), before, blinkframes::sceneOf(*this, m_textVersion + m_stirs));
}

void EditorControl::keyPressEvent(QKeyEvent* e)
{
    bool handled = false;
    emit keyDown(e->key(), e->modifiers(), &handled);
    if (handled) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape)
        emit dismiss();
    const int command = EditorGlobals::instance().commandForKey(e->keyCombination());
    const int times = std::max(1, std::exchange(m_repeatPending, 0));
    if (command != 0) {
        for (int i = 0; i < times; ++i)
            runKeyCommand(command);
        e->accept();
        return;
    }
    if (!isTypingKey(e)) {
        e->ignore();
        return;
    }
    // Typed over a selection, the selection goes as Delete takes it.
    if (hasSelectedText() && !roomToReplace(vm::memorybudget::Step::Delete, selectionBytes())) {
        e->accept();
        return;
    }
    const QString text = e->text();
    // Into each selection, each taking the place of its text.
    if (!takesOutside(text) || !roomToGrow(typedGrowth(qint64(text.toUtf8().size()) * times), selectedTextBytes())) {
        e->accept();
        return;
    }
    if (times > 1) {
        SendScintilla(SCI_BEGINUNDOACTION);
        for (int i = 0; i < times; ++i)
            typeText(text);
        SendScintilla(SCI_ENDUNDOACTION);
    } else if (text.at(0).isPrint()) {
        QsciScintilla::keyPressEvent(e);
    } else {
        typeText(text);
    }
    bool typedHandled = false;
    emit keyPress(text.at(0), e->modifiers(), &typedHandled);
    e->accept();
}

void EditorControl::typeText(const QString& text)
{
    // The engine's key handling types only a character it can test by its first half; an input
    // method's text goes in by the same typing, a character at a time.
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QsciScintilla::inputMethodEvent(&typed);
}

void EditorControl::mousePressEvent(QMouseEvent* e)
{
    emit dismiss();
    emit mouseDown(e->button(), e->modifiers(), e->position().toPoint());
    // The middle button pastes X11's selection where it is pressed.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool pastes = e->button() == Qt::MiddleButton && clipboard->supportsSelection();
    if (pastes && !roomToPaste(clipboard->mimeData(QClipboard::Selection), 0, e->position())) {
        e->accept();
        return;
    }
    // A press in the selection may start a drag of it.
    const long at = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, long(e->position().x()), long(e->position().y()));
    m_pressInSelection = at >= 0 && hasSelectedText() && at >= SendScintilla(SCI_GETSELECTIONSTART)
                         && at < SendScintilla(SCI_GETSELECTIONEND);
    // With Shift the press extends the selection instead.
    m_dragMayStart = m_pressInSelection && !(e->modifiers() & Qt::ShiftModifier);
    if (pastes)
        putAdmitted([this, e] { QsciScintilla::mousePressEvent(e); });
    else
        QsciScintilla::mousePressEvent(e);
    noteSelection();
}

void EditorControl::mouseMoveEvent(QMouseEvent* e)
{
    m_copyRefused.clear();
    m_dragStarting = m_dragMayStart && (e->buttons() & Qt::LeftButton);
    QsciScintilla::mouseMoveEvent(e);
    m_dragStarting = false;
    // The drag began and ended in there, carrying nothing: said once the drag is over.
    if (!m_copyRefused.isEmpty() && m_pressInSelection && (e->buttons() & Qt::LeftButton)) {
        m_pressInSelection = false;
        showRefusal(this, std::exchange(m_copyRefused, QString()));
    }
    noteSelection();
}

void EditorControl::dropEvent(QDropEvent* e)
{
    // A move within the page takes the selection out where it puts it in.
    const bool moved = (e->source() == this || e->source() == viewport()) && e->dropAction() == Qt::MoveAction;
    // Said once the drop is over: the dragging program waits for its answer.
    if (const QString why = pasteRefusal(e->mimeData(), moved ? replacedBytes() : 0, e->position()); !why.isEmpty()) {
        e->ignore();
        QMetaObject::invokeMethod(this, [this, why] { showRefusal(this, why); }, Qt::QueuedConnection);
        return;
    }
    putAdmitted([this, e] { QsciScintilla::dropEvent(e); });
}

void EditorControl::mouseReleaseEvent(QMouseEvent* e)
{
    QsciScintilla::mouseReleaseEvent(e);
    noteSelection();
}

void EditorControl::inputMethodEvent(QInputMethodEvent* e)
{
    // Counted whole, though the commit takes the place of what was being composed; into every
    // selection, as typing.
    if (!takesOutside(e->commitString() + e->preeditString())
        || !roomToGrow(typedGrowth(qint64(e->commitString().toUtf8().size()) + e->preeditString().toUtf8().size()), 0,
                       Said::Later)) {
        // What was being composed goes too, as when the input method is cancelled.
        QInputMethodEvent cleared;
        QsciScintilla::inputMethodEvent(&cleared);
        e->accept();
        return;
    }
    QsciScintilla::inputMethodEvent(e);
    noteSelection();
}

void EditorControl::wheelEvent(QWheelEvent* e)
{
    emit dismiss();
    QsciScintilla::wheelEvent(e);
}

void EditorControl::contextMenuEvent(QContextMenuEvent* e)
{
    // The document window shows its own menu from mouseDown.
    e->accept();
}

bool EditorControl::IsRecordingMacro() const { return m_recorder && m_recorder->isRecording(); }
