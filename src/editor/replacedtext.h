#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <deque>
#include <functional>
#include <string>
#include <utility>

// The text a run of edits replaced, from where the first of them in the text begins, up to a
// cap in bytes: told each insertion and deletion before it happens, it copies only deleted
// bytes that fall inside the cap, and finds the rest in the text at the end. Edits past what
// it keeps cost nothing, however many there are.
class ReplacedText {
public:
    // The bytes of the text as it is now, from `from` to `to`, until the text changes.
    using Reader = std::function<QByteArrayView(long from, long to)>;

    ReplacedText() = default;
    // `length`: the text's length before the edits.
    ReplacedText(long capBytes, long length);

    void beforeInsert(long position, long length);
    void beforeDelete(long position, long length, const Reader& text);

    // Where the first change begins; the text's length before the edits when nothing changed.
    long start() const { return m_start; }
    // The text from start() as it was before the edits, at most `bytes` and the cap of it.
    QByteArray before(long bytes, const Reader& text) const;
    // The bytes of the old text it holds copied: never more than the cap.
    long heldBytes() const;

private:
    // A stretch of the old text and what stands for it now: `deleted` (old bytes now gone)
    // then `unchanged`, which reads now as `inserted` bytes then `unchanged`.
    struct Piece {
        std::string deleted;   // most are short: held in place, not allocated
        long inserted = 0;
        long unchanged = 0;
        long oldSize() const { return long(deleted.size()) + unchanged; }
        long newSize() const { return inserted + unchanged; }
    };
    // Takes in the unchanged text from `position` to start(): a change is about to reach it.
    void reachBack(long position);
    // The piece holding `offset` (bytes after start() now, inside what is kept) and the
    // offset of that piece.
    std::pair<std::size_t, long> pieceAt(long offset) const;
    // Splits the piece at `index` inside its unchanged bytes, `at` bytes into the piece.
    void split(std::size_t index, long at, long inserted);
    void trimToCap();

    long m_cap = 0;
    long m_start = 0;
    std::deque<Piece> m_pieces;
    long m_oldSize = 0;   // old bytes the pieces hold, at most the cap
    long m_newSize = 0;   // bytes they take now
};
