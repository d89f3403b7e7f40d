#include "editor/linerestyle.h"

#include "editor/markuplexer.h"
#include "editor/plainstyling.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <vector>

namespace linerestyle {
namespace {
using SB = QsciScintillaBase;

// Every lexer of the engine gives its plain text (between tags, outside code) style 0; a lexer
// started just after such a byte starts as it would at the start of a line.
constexpr unsigned char PlainStyle = 0;

// The engine's lexers and the markup colouring start anywhere after plain text.
bool restartsAnywhere(const SB& editor)
{
    const long lexer = editor.SendScintilla(SB::SCI_GETLEXER);
    if (lexer == SB::SCLEX_CONTAINER) {
        const auto* view = qobject_cast<const QsciScintilla*>(&editor);
        return view && restartsAfterPlainText(view->lexer());
    }
    return lexer != SB::SCLEX_NULL;
}

// The styles of [from, to), one byte each.
std::vector<unsigned char> stylesOf(const SB& editor, long from, long to)
{
    std::vector<char> cells(size_t(2 * (to - from) + 2));
    editor.SendScintilla(SB::SCI_GETSTYLEDTEXT, from, to, cells.data());
    std::vector<unsigned char> styles(size_t(to - from));
    for (size_t i = 0; i < styles.size(); ++i)
        styles[i] = static_cast<unsigned char>(cells[2 * i + 1]);
    return styles;
}

// Where a lexer may start in `styles` (of the bytes from `from`): inside plain text, a byte of
// it on each side, so that it neither starts in a token nor looks back past its start.
bool startsInPlainText(const std::vector<unsigned char>& styles, long from, long at)
{
    return styles[size_t(at - 1 - from)] == PlainStyle && styles[size_t(at - from)] == PlainStyle;
}
}

long restartBefore(const QsciScintillaBase& editor, long lineStart, long at)
{
    const long from = std::max(lineStart, at - 4 * Piece);
    if (at - from < 2)
        return lineStart;
    const std::vector<unsigned char> styles = stylesOf(editor, from, at);
    for (long i = at - 1; i > from; --i)
        if (startsInPlainText(styles, from, i))
            return i;
    return lineStart;
}

void Keeper::beforeChange(long position, long length, bool insertion)
{
    if (m_styledTo < 0) {
        m_styledTo = m_editor.SendScintilla(SB::SCI_GETENDSTYLED);
        m_changedTo = position;
    }
    if (insertion) {
        if (position < m_styledTo)
            m_styledTo += length;
        if (position <= m_changedTo)
            m_changedTo += length;
        m_changedTo = std::max(m_changedTo, position + length);
        return;
    }
    const long end = position + length;
    m_styledTo = m_styledTo >= end ? m_styledTo - length : std::min(m_styledTo, position);
    m_changedTo = m_changedTo >= end ? m_changedTo - length : position;
}

long Keeper::restyle()
{
    const long styledTo = std::exchange(m_styledTo, -1L);
    if (styledTo < 0 || !restartsAnywhere(m_editor))
        return 0;
    const long styled = m_editor.SendScintilla(SB::SCI_GETENDSTYLED);
    const long changedTo = std::max(styled, m_changedTo);
    // Colours are due up to where they were whole before, and over all the changed text.
    const long target = std::max(styledTo, changedTo);
    if (target <= styled)
        return 0;
    const long line = m_editor.SendScintilla(SB::SCI_LINEFROMPOSITION, styled);
    const long lineStart = m_editor.SendScintilla(SB::SCI_POSITIONFROMLINE, line);
    const long lineEnd = m_editor.SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
    if (lineEnd - lineStart < LongLine)
        return 0;
    long from = restartBefore(m_editor, lineStart, styled);
    long piece = Piece;
    long lexed = 0;
    // From here on the old colours are those from before the changes (a piece's end may have
    // cut a token and coloured it wrongly).
    long oldFrom = changedTo;
    for (;;) {
        const long to = std::min(target, from + piece);
        const std::vector<unsigned char> old = stylesOf(m_editor, from, to);
        m_editor.SendScintilla(SB::SCI_COLOURISE, from, to);
        lexed += to - from;
        const std::vector<unsigned char> now = stylesOf(m_editor, from, to);
        // Where the colours meet again: plain text past the change over whose last bytes the
        // colours are as they were.
        long agreeing = 0;
        for (long i = std::max(from, oldFrom); i < std::min(to, styledTo); ++i) {
            const size_t k = size_t(i - from);
            agreeing = now[k] == old[k] ? agreeing + 1 : 0;
            if (now[k] == PlainStyle && agreeing >= Agreement) {
                // What follows is coloured as it was, the token the piece's end cut too.
                if (i + 1 < to) {
                    m_editor.SendScintilla(SB::SCI_STARTSTYLING, i + 1, 0L);
                    m_editor.SendScintilla(SB::SCI_SETSTYLINGEX, to - i - 1, reinterpret_cast<const char*>(old.data() + k + 1));
                }
                m_editor.SendScintilla(SB::SCI_STARTSTYLING, styledTo, 0L);
                return lexed;
            }
        }
        if (to == target)
            return lexed;
        oldFrom = std::max(oldFrom, to);
        // On from the piece's last plain text; a piece with none (a long script or comment) is
        // coloured again from the same point, longer.
        long restart = to - 1;
        while (restart > from && !startsInPlainText(now, from, restart))
            --restart;
        if (restart == from) {
            piece *= 2;
        } else {
            from = restart;
            piece = Piece;
        }
    }
}

long tokenRunEntries(long bytes) { return std::clamp(bytes / 8, 1L << 16, 1L << 20); }

void fitMeasuredRuns(QsciScintillaBase& editor, long bytes, long entries)
{
    if (bytes >= plainstyling::LongLine && editor.SendScintilla(SB::SCI_GETPOSITIONCACHE) < entries)
        editor.SendScintilla(SB::SCI_SETPOSITIONCACHE, entries);
}
}
