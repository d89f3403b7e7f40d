#include "editor/selectedline.h"

#include "editor/editorcontrol.h"
#include "platform/text/kept.h"
#include "platform/text/pagetext.h"

#include <algorithm>

namespace {
using SB = QsciScintillaBase;

struct Span {
    long start = 0, end = 0;
};

Span selectionOnOneLine(const EditorControl& editor)
{
    auto& e = const_cast<EditorControl&>(editor);
    if (e.SendScintilla(SB::SCI_GETSELECTIONS) != 1 || e.SendScintilla(SB::SCI_SELECTIONISRECTANGLE))
        return {};
    const long start = e.SendScintilla(SB::SCI_GETSELECTIONSTART);
    const long end = e.SendScintilla(SB::SCI_GETSELECTIONEND);
    if (e.SendScintilla(SB::SCI_LINEFROMPOSITION, start) != e.SendScintilla(SB::SCI_LINEFROMPOSITION, end))
        return {};
    return {start, end};
}

// Where a prefix of `bytes` may end at or after `at`: on a character's first byte, and not inside
// an invalid sequence of held bytes, which shows as one U+FFFD.
qsizetype cutAt(QByteArrayView bytes, qsizetype at)
{
    while (at < bytes.size() && (uchar(bytes[at]) & 0xC0) == 0x80)
        ++at;
    while (at < bytes.size() && vm::charsets::continuesAt(bytes, at))
        at += vm::charsets::kHeldUtf8Size;
    return std::min(at, bytes.size());
}

// The length of the longest start of `text` that shows in `limit` characters (each invalid
// sequence of held characters one U+FFFD), never half of a character or of a held sequence.
qsizetype shownPrefix(QStringView text, qsizetype limit)
{
    qsizetype shown = 0;
    char32_t before = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
        const int places = vm::charsets::continuesSequence(before, c) ? 0 : vm::charsets::isHeld(c) ? 1 : pair ? 2 : 1;
        if (shown + places > limit)
            break;
        shown += places;
        before = c;
        at += pair ? 2 : 1;
    }
    return at;
}
}

namespace selectedline {
bool isOneLine(const EditorControl& editor)
{
    const Span s = selectionOnOneLine(editor);
    return s.end > s.start;
}

Start start(const EditorControl& editor, qsizetype limit)
{
    const Span s = selectionOnOneLine(editor);
    if (s.end <= s.start || limit <= 0)
        return {};
    auto& e = const_cast<EditorControl&>(editor);
    const auto* at = reinterpret_cast<const char*>(e.SendScintilla(SB::SCI_GETRANGEPOINTER, s.start, s.end - s.start));
    const QByteArrayView bytes(at, s.end - s.start);
    // `limit` characters of UTF-16 take at most three times as many bytes of UTF-8; held bytes
    // may show as fewer characters, so a prefix short of the limit grows up to the whole.
    QString text;
    for (qsizetype take = 3 * limit;; take *= 2) {
        const qsizetype cut = cutAt(bytes, std::min(take, bytes.size()));
        text = vm::pagetext::text(bytes.first(cut));
        const qsizetype fits = shownPrefix(text, limit);
        if (fits < text.size() || cut == bytes.size()) {
            text.truncate(fits);
            break;
        }
    }
    return {EditorControl::shownOutside(text), text};
}

Start whole(const EditorControl& editor, qsizetype limit)
{
    Start taken = start(editor, limit);
    const Span s = selectionOnOneLine(editor);
    if (taken.text.toUtf8().size() != s.end - s.start)
        return {};
    return taken;
}
}
