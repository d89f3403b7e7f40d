#pragma once

class QsciScintillaBase;

// The engine's own lexers colour from the start of the line that holds the first unstyled byte:
// on a page that is one long line every key coloured the whole page again, and the layout that
// follows measured every run of it anew. A long line is coloured here instead from a point of
// plain text before the change up to where the new colours meet the old ones again, and the
// colours after that are kept as they were.
namespace linerestyle {
// Lines shorter than this are left to the engine, whose pass over them costs little.
inline constexpr long LongLine = 16384;
// Bytes coloured at a time while looking for the point where the colours meet.
inline constexpr long Piece = 16384;
// The old and the new colours agree over this many bytes of plain text where they meet.
inline constexpr long Agreement = 64;

class Keeper {
public:
    explicit Keeper(QsciScintillaBase& editor) : m_editor(editor) {}
    // Before `length` bytes are inserted or deleted at `position`.
    void beforeChange(long position, long length, bool insertion);
    // Before the view is painted: colours what the changes left uncoloured on a long line.
    // Returns the bytes the lexer went over (0 when the engine is left to do it).
    long restyle();
    // The colours are all being made anew (a new language, a new page): nothing is kept.
    void forget() { m_styledTo = -1; }

private:
    QsciScintillaBase& m_editor;
    // Where the colours were whole to before the first change since the last pass, moved with
    // the changes after it; -1 when nothing is kept.
    long m_styledTo = -1;
    // The end of the changed text furthest on: the old colours mean nothing before it.
    long m_changedTo = 0;
};

// A point before `at`, not before `lineStart`, inside plain text (a byte of style 0 on each
// side); the line's start when none is near.
long restartBefore(const QsciScintillaBase& editor, long lineStart, long at);

// Room in the engine's cache of measured runs for the distinct runs a lexer's tokens make on a
// line of `bytes`: tokens are short and many are unlike any other (numbers, names, words), so
// each layout of a long line measured most of them anew with less.
long tokenRunEntries(long bytes);
// Grows the engine's cache of measured runs to `entries` for a line of `bytes`, so that a long
// line's distinct short runs stay measured across its layouts.
void fitMeasuredRuns(QsciScintillaBase& editor, long bytes, long entries);
}
