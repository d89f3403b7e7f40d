#include "platform/text/kept.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>

namespace vm::charsets {
namespace {
// How many entries of a value are weighed for a byte met out of the order read: enough for the
// few kinds of sequence one lead begins, and a bound on the walk over a page of many.
constexpr int kCandidates = 8;
}

// Each value's entries in the order read, and from each used one a link towards the next unused
// of the same value: an entry is found without walking the ones used before it.
struct KeptBytes::Index {
    std::array<qsizetype, 257> start{};   // value v's entries are order[start[v]] up to order[start[v + 1]]
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> skip;      // of `order`: itself when unused, else nearer the next unused

    Index(QByteArrayView kept, const std::vector<bool>& used)
        : order(size_t(kept.size())), skip(size_t(kept.size()) + 1)
    {
        Q_ASSERT(kept.size() < qsizetype(UINT32_MAX));
        for (const char byte : kept)
            ++start[uchar(byte) + 1];
        for (size_t v = 1; v < start.size(); ++v)
            start[v] += start[v - 1];
        std::array<qsizetype, 256> filled{};
        for (qsizetype entry = 0; entry < kept.size(); ++entry) {
            const uchar v = uchar(kept[entry]);
            order[size_t(start[v] + filled[v]++)] = std::uint32_t(entry);
        }
        for (size_t at = 0; at < skip.size(); ++at)
            skip[at] = std::uint32_t(at < order.size() && !used.empty() && used[order[at]] ? at + 1 : at);
    }

    // The first of `order` from `at` on that is unused.
    qsizetype nextUnused(qsizetype at)
    {
        while (skip[size_t(at)] != std::uint32_t(at)) {
            skip[size_t(at)] = skip[skip[size_t(at)]];
            at = skip[size_t(at)];
        }
        return at;
    }

    qsizetype slotOf(qsizetype entry, uchar v) const
    {
        const auto first = order.begin() + start[v];
        return std::lower_bound(first, order.begin() + start[v + 1], std::uint32_t(entry)) - order.begin();
    }

    // The first entry of the value at or after `from`, -1 for none.
    qsizetype firstFrom(uchar v, qsizetype from) const
    {
        const qsizetype at = slotOf(from, v);
        return at < start[v + 1] ? qsizetype(order[size_t(at)]) : -1;
    }

    void use(qsizetype entry, uchar v)
    {
        const qsizetype at = slotOf(entry, v);
        skip[size_t(at)] = std::uint32_t(at + 1);
    }
};

KeptBytes::KeptBytes(const Kept& kept) : m_kept(kept.bytes), m_marks(kept.marks) {}

KeptBytes::~KeptBytes() = default;

int KeptBytes::byteOf(int32_t cp, QByteArrayView after)
{
    if (cp < int32_t(kKeptByteBase) || cp > int32_t(kKeptByteBase + 0xFF) || m_kept.isEmpty())
        return -1;
    const char byte = char(cp - kKeptByteBase);
    const qsizetype entry = entryFor(byte, after);
    if (entry < 0)
        return -1;
    take(entry);
    return uchar(byte);
}

// First the entry read right after the last one given (a sequence, or a run of them, moved
// whole), else the next of this value in the order read, which is what an unchanged text
// meets; else, out of that order, the entry whose sequence the text goes on with.
qsizetype KeptBytes::entryFor(char byte, QByteArrayView after)
{
    const qsizetype next = m_last + 1;
    if (m_last >= 0 && next < m_kept.size() && m_kept[next] == byte && !m_used[size_t(next)])
        return next;
    const qsizetype ahead = m_index ? m_index->firstFrom(uchar(byte), m_cursor) : m_kept.indexOf(byte, m_cursor);
    if (ahead >= 0 && fitOf(ahead, after).best)
        return ahead;
    if (ahead < 0 && m_cursor == 0)
        return -1;   // none of this value was read
    return bestCandidate(byte, ahead, after);
}

qsizetype KeptBytes::bestCandidate(char byte, qsizetype ahead, QByteArrayView after)
{
    Index& ix = index();
    const uchar v = uchar(byte);
    const qsizetype end = ix.start[v + 1];
    qsizetype chosen = -1;
    int chosenScore = -1;
    // True when nothing can fit better.
    const auto weigh = [&](qsizetype entry) {
        const Fit fit = fitOf(entry, after);
        if (fit.score > chosenScore) {
            chosenScore = fit.score;
            chosen = entry;
        }
        return fit.best;
    };
    // Those read after every entry given so far, all unused, then those passed over before.
    int weighed = 0;
    for (qsizetype at = ahead < 0 ? end : ix.slotOf(ahead, v); at < end && weighed < kCandidates; ++at, ++weighed)
        if (weigh(qsizetype(ix.order[size_t(at)])))
            return chosen;
    weighed = 0;
    for (qsizetype at = ix.nextUnused(ix.start[v]); at < end && qsizetype(ix.order[size_t(at)]) < m_cursor && weighed < kCandidates;
         at = ix.nextUnused(at + 1), ++weighed)
        if (weigh(qsizetype(ix.order[size_t(at)])))
            return chosen;
    return chosen;
}

// An entry fits where the text goes on with the rest of the sequence it begins; one that
// continues a sequence fits only after the entry before it, which byteOf tries first.
KeptBytes::Fit KeptBytes::fitOf(qsizetype entry, QByteArrayView after)
{
    if (entry < m_marks.size() && !(uchar(m_marks[entry]) & kBeginsSequence))
        return {};
    const qsizetype end = sequenceEnd(entry);
    const QByteArrayView rest = m_kept.sliced(entry + 1, end - entry - 1);
    const bool restUnused = m_used.empty() || std::none_of(m_used.begin() + entry + 1, m_used.begin() + end, [](bool u) { return u; });
    if (!restUnused || !startsWithHeld(after, rest))
        return {};
    // A longer sequence this value begins may fit the held bytes that follow better.
    const bool heldFollows = heldByteAt(after.sliced(3 * rest.size())) >= 0;
    const bool best = !heldFollows || m_marks.isEmpty() || end - entry >= longestBegunBy(uchar(m_kept[entry]));
    return {int(1 + rest.size()), best};
}

qsizetype KeptBytes::longestBegunBy(uchar byte)
{
    if (!m_longestKnown) {
        m_longestKnown = true;
        for (qsizetype entry = 0, end = 0; entry < m_kept.size(); entry = end) {
            end = sequenceEnd(entry);
            qsizetype& most = m_longest[uchar(m_kept[entry])];
            most = std::max(most, end - entry);
        }
    }
    return m_longest[byte];
}

qsizetype KeptBytes::sequenceEnd(qsizetype entry) const
{
    qsizetype end = entry + 1;
    while (end < m_marks.size() && end < m_kept.size() && !(uchar(m_marks[end]) & kBeginsSequence))
        ++end;
    return end;
}

KeptBytes::Index& KeptBytes::index()
{
    if (!m_index)
        m_index = std::make_unique<Index>(m_kept, m_used);
    return *m_index;
}

void KeptBytes::take(qsizetype entry)
{
    if (m_used.empty())
        m_used.resize(size_t(m_kept.size()));
    m_used[size_t(entry)] = true;
    if (m_index)
        m_index->use(entry, uchar(m_kept[entry]));
    const bool known = entry < m_marks.size();
    const uchar mark = known ? uchar(m_marks[entry]) : 0;
    m_begins = !known || (mark & kBeginsSequence) || m_last < 0 || entry != m_last + 1;
    m_continues = known && !(mark & kBeginsSequence);
    m_state = known ? mark & kStateMask : -1;
    m_last = entry;
    m_cursor = std::max(m_cursor, entry + 1);
}
}
