/*
 * Rebuilds the start of a text as it was before a run of edits, from the text as it is now and the
 * old bytes the edits removed. A deque of pieces covers the text from m_start on without gaps,
 * each pairing old bytes with what stands there now. The two edit calls first let reachBack extend
 * that stretch, so the offset they go on with is never negative, then grow, split or merge pieces.
 * m_oldSize and m_newSize are running sums over the pieces and must match them after each call.
 */
#include "editor/replacedtext.h"

#include <algorithm>

ReplacedText::ReplacedText(long capBytes, long length) : m_cap(capBytes), m_start(length) {}

void ReplacedText::reachBack(long position)
{
    if (position >= m_start)
        return;
    const long gap = m_start - position;
    m_start = position;
    // With a cap of 100, a first change 250 bytes before the end leaves one piece of 100 unchanged
    // bytes.
    if (gap >= m_cap) {
        // All that was kept lies past the cap now.
        m_pieces.clear();
        m_oldSize = m_newSize = m_cap;
        if (m_cap > 0)
            m_pieces.push_back({std::string(), 0, m_cap});
        return;
    }
    m_pieces.push_front({std::string(), 0, gap});
    m_oldSize += gap;
    m_newSize += gap;
    trimToCap();
}

// The offset must be below m_newSize, or the loop runs off the deque. An offset on a boundary
// gives the later piece, and pieces that take no room now are passed over.
std::pair<std::size_t, long> ReplacedText::pieceAt(long offset) const
{
    long pieceStart = 0;
    for (std::size_t index = 0;; ++index) {
        const long size = m_pieces[index].newSize();
        if (offset < pieceStart + size)
            return {index, pieceStart};
        pieceStart += size;
    }
}

// With 2 inserted and 10 unchanged bytes, `at` 6 and 3 new bytes leave 2 and 4 here, then 3 and 6
// in the next piece. The sums are the caller's to adjust.
void ReplacedText::split(std::size_t index, long at, long inserted)
{
    Piece& piece = m_pieces[index];
    const long unchangedBefore = at - piece.inserted;
    Piece rest{std::string(), inserted, piece.unchanged - unchangedBefore};
    piece.unchanged = unchangedBefore;
    m_pieces.insert(m_pieces.begin() + std::ptrdiff_t(index) + 1, std::move(rest));
}

void ReplacedText::trimToCap()
{
    while (m_oldSize > m_cap) {
        Piece& last = m_pieces.back();
        const long over = m_oldSize - m_cap;
        if (over >= last.oldSize()) {
            m_oldSize -= last.oldSize();
            m_newSize -= last.newSize();
            m_pieces.pop_back();
            continue;
        }
        // Unchanged bytes go first because they are the tail of the piece's old text; its deleted
        // bytes come before them.
        const long cut = std::min(over, last.unchanged);
        last.unchanged -= cut;
        m_newSize -= cut;
        if (over > cut) {
            // What was inserted in place of bytes past the cap is no longer followed.
            last.deleted.resize(last.deleted.size() - std::size_t(over - cut));
            m_newSize -= last.inserted;
            last.inserted = 0;
        }
        m_oldSize = m_cap;
    }
}

void ReplacedText::beforeInsert(long position, long length)
{
    if (length <= 0)
        return;
    reachBack(position);
    const long offset = position - m_start;
    // Past the cap, an insertion changes nothing kept. Below it the pieces run to the end of
    // the text, so an insertion at their end is one at the end of the text.
    const bool atEnd = offset == m_newSize;
    if (offset > m_newSize || (atEnd && m_oldSize >= m_cap))
        return;
    m_newSize += length;
    if (atEnd) {
        if (m_pieces.empty() || m_pieces.back().unchanged > 0)
            m_pieces.push_back({std::string(), length, 0});
        else
            m_pieces.back().inserted += length;
        return;
    }
    const auto [index, pieceStart] = pieceAt(offset);
    const long at = offset - pieceStart;
    // An insertion touching inserted bytes, at either end or inside, only lengthens their count:
    // their content is never needed.
    if (at <= m_pieces[index].inserted)
        m_pieces[index].inserted += length;
    else
        split(index, at, length);
}

void ReplacedText::beforeDelete(long position, long length, const Reader& text)
{
    if (length <= 0)
        return;
    reachBack(position);
    const long offset = position - m_start;
    if (offset >= m_newSize)
        return;
    // Clamped to what is kept, so the loop below runs out of bytes to take before it runs out of
    // pieces.
    long left = std::min(length, m_newSize - offset);
    m_newSize -= left;
    auto [index, pieceStart] = pieceAt(offset);
    long at = offset - pieceStart;
    if (at > m_pieces[index].inserted) {
        split(index, at, 0);
        ++index;
        at = 0;
    }
    // The pieces the deletion reaches become one: the old bytes it takes are copied in turn,
    // what was inserted before and after it stays inserted.
    Piece& merged = m_pieces[index];
    const long insertedBefore = at;
    long now = position;
    std::size_t last = index;
    for (;; ++last) {
        Piece& piece = m_pieces[last];
        if (last != index)
            merged.deleted += piece.deleted;
        const long from = last == index ? at : 0;
        const long insertedGone = std::min(left, piece.inserted - from);
        left -= insertedGone;
        now += insertedGone;
        const long unchangedGone = std::min(left, piece.unchanged);
        if (unchangedGone > 0) {
            const QByteArrayView gone = text(now, now + unchangedGone);
            merged.deleted.append(gone.data(), std::size_t(gone.size()));
        }
        left -= unchangedGone;
        now += unchangedGone;
        if (left == 0) {
            const long insertedAfter = piece.inserted - from - insertedGone;
            merged.inserted = insertedBefore + insertedAfter;
            merged.unchanged = piece.unchanged - unchangedGone;
            break;
        }
    }
    // Taking back bytes that were only inserted can leave a piece with neither old nor new text,
    // which goes too. m_oldSize stays as it was, as deleted bytes still count as old ones.
    const bool emptied = merged.deleted.empty() && merged.newSize() == 0;
    const auto first = m_pieces.begin() + std::ptrdiff_t(index);
    m_pieces.erase(emptied ? first : first + 1, m_pieces.begin() + std::ptrdiff_t(last) + 1);
}

// Deleted "bc" from "abcdef" and put "XY" there: the piece holds "bc", 2 inserted, 3 unchanged.
// The walk copies "bc", skips from 1 to 3 in "aXYdef" and reads "def", giving "bcdef" if the cap
// allows 5 bytes.
QByteArray ReplacedText::before(long bytes, const Reader& text) const
{
    const long wanted = std::max(0L, std::min({bytes, m_cap, m_oldSize}));
    QByteArray out;
    out.reserve(wanted);
    long now = m_start;
    for (const Piece& piece : m_pieces) {
        if (out.size() >= wanted)
            break;
        out.append(piece.deleted.data(), std::min(long(piece.deleted.size()), wanted - long(out.size())));
        now += piece.inserted;
        const long unchanged = std::min(piece.unchanged, wanted - long(out.size()));
        if (unchanged > 0)
            out += text(now, now + unchanged);
        now += piece.unchanged;
    }
    return out;
}

long ReplacedText::heldBytes() const
{
    long held = 0;
    for (const Piece& piece : m_pieces)
        held += long(piece.deleted.size());
    return held;
}
