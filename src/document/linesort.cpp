#include "document/linesort.h"

#include "platform/text/pagetext.h"

#include <QChar>
#include <QCollator>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Line {
    qsizetype start;
    qsizetype size;
};

std::vector<Line> splitLines(QByteArrayView text, bool* endsWithBreak)
{
    std::vector<Line> lines;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* start = begin;
    bool lastWasBreak = false;
    for (const char* p = begin; p < end; ++p) {
        if (*p != '\r' && *p != '\n') {
            lastWasBreak = false;
            continue;
        }
        lines.push_back({start - begin, p - start});
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        start = p + 1;
        lastWasBreak = true;
    }
    if (start < end || (!lastWasBreak && !text.isEmpty()))
        lines.push_back({start - begin, end - start});
    *endsWithBreak = lastWasBreak;
    return lines;
}

// Where two texts of n bytes first differ; n when they do not.
qsizetype firstDifference(const char* a, const char* b, qsizetype n)
{
    qsizetype i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            uint64_t x;
            uint64_t y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return i + std::countr_zero(x ^ y) / 8;
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

bool continuing(uchar byte) { return (byte & 0xC0) == 0x80; }

// The UTF-16 code units of UTF-8 text as QString holds it, each character's case folded when
// asked. A lone surrogate's three-byte form is its unit; another broken sequence is U+FFFD.
class Units
{
public:
    Units(QByteArrayView text, bool fold)
        : m_p(reinterpret_cast<const uchar*>(text.data())), m_end(m_p + text.size()), m_fold(fold)
    {
    }

    // The next unit, -1 at the end.
    int next()
    {
        if (m_low != 0)
            return std::exchange(m_low, char16_t(0));
        if (m_p == m_end)
            return -1;
        char32_t cp = character();
        if (m_fold)
            cp = QChar::toCaseFolded(cp);
        if (QChar::requiresSurrogates(cp)) {
            m_low = QChar::lowSurrogate(cp);
            return QChar::highSurrogate(cp);
        }
        return int(cp);
    }

private:
    char32_t character()
    {
        const uchar lead = *m_p;
        const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                            : lead >= 0xF0 && lead < 0xF5                ? 4
                                                                                                         : 0;
        if (length == 1) {
            ++m_p;
            return lead;
        }
        char32_t cp = length == 0 ? 0 : lead & (0x7F >> length);
        bool whole = length > 0 && m_end - m_p >= length;
        for (int i = 1; whole && i < length; ++i) {
            whole = continuing(m_p[i]);
            cp = (cp << 6) | (m_p[i] & 0x3F);
        }
        static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!whole || cp < kShortest[length] || cp > 0x10FFFF) {
            ++m_p;
            return QChar::ReplacementCharacter;
        }
        m_p += length;
        return cp;
    }

    const uchar* m_p;
    const uchar* m_end;
    bool m_fold;
    char16_t m_low = 0;
};

// How a and b compare by UTF-16 code units (folded when asked): <0, 0 or >0.
int compareUnits(QByteArrayView a, QByteArrayView b, bool fold)
{
    Units x(a, fold);
    Units y(b, fold);
    for (;;) {
        const int u = x.next();
        const int v = y.next();
        if (u != v || u < 0)
            return u - v;
    }
}

// The character start at or before i of a text whose first i bytes are those of another.
qsizetype characterStart(QByteArrayView text, qsizetype i)
{
    for (int back = 0; back < 3 && i > 0 && i < text.size() && continuing(uchar(text[i])); ++back)
        --i;
    return i;
}

// QString::compare(a, b) < 0 over UTF-8: bytes first, UTF-16 units where they may disagree.
bool lessByUnits(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const qsizetype i = firstDifference(a.data(), b.data(), n);
    if (i == n)
        return a.size() < b.size();
    const uchar x = uchar(a[i]);
    const uchar y = uchar(b[i]);
    // An ASCII byte starts a character in both, and comes before every other character. Two
    // characters with the same lead byte are as long and in code point order, as in UTF-16.
    if (x < 0x80 || y < 0x80 || (continuing(x) && continuing(y)))
        return x < y;
    // Different leads: both below U+D000, or both above U+FFFF, are in code point order. Else a
    // character above U+FFFF is a surrogate pair, which comes before U+E000..U+FFFF.
    if (std::max(x, y) < 0xED || std::min(x, y) >= 0xF0)
        return x < y;
    const qsizetype start = characterStart(a, i);
    return compareUnits(a.sliced(start), b.sliced(start), false) < 0;
}

// QString::compare(a, b, Qt::CaseInsensitive) < 0 over UTF-8: equal bytes passed over, ASCII
// folded where they differ, the rest from the first other character by its folded units.
bool lessFolded(QByteArrayView a, QByteArrayView b)
{
    const auto folded = [](uchar c) { return c >= 'A' && c <= 'Z' ? uchar(c + ('a' - 'A')) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0;; ++i) {
        i += firstDifference(a.data() + i, b.data() + i, n - i);
        if (i == n)
            return a.size() < b.size();
        const uchar x = uchar(a[i]);
        const uchar y = uchar(b[i]);
        if ((x | y) >= 0x80) {
            const qsizetype start = characterStart(a, i);
            return compareUnits(a.sliced(start), b.sliced(start), true) < 0;
        }
        if (folded(x) != folded(y))
            return folded(x) < folded(y);
    }
}

QByteArray joined(QByteArrayView text, const std::vector<Line>& lines, QByteArrayView eol, bool endsWithBreak)
{
    qsizetype size = endsWithBreak ? eol.size() : 0;
    for (const Line& line : lines)
        size += line.size + eol.size();
    size -= lines.empty() ? 0 : eol.size();
    QByteArray out(size, Qt::Uninitialized);
    char* to = out.data();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n > 0)
            to = std::copy(eol.begin(), eol.end(), to);
        to = std::copy_n(text.data() + lines[n].start, lines[n].size, to);
    }
    if (endsWithBreak)
        std::copy(eol.begin(), eol.end(), to);
    return out;
}

// By a locale's collator: each line's sort key made once, and the keys compared. An empty line
// comes first, as QCollator::compare has it, whatever the collator makes of the others.
void sortByCollator(QByteArrayView text, std::vector<Line>& lines, const QLocale& collation)
{
    QCollator collator(collation);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(lines.size());
    for (const Line& line : lines)
        keys.push_back(collator.sortKey(vm::pagetext::text(text.sliced(line.start, line.size))));
    std::vector<uint32_t> order(lines.size());
    for (uint32_t n = 0; n < order.size(); ++n)
        order[n] = n;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (lines[a].size == 0 || lines[b].size == 0)
            return lines[a].size == 0 && lines[b].size != 0;
        return keys[a].compare(keys[b]) < 0;
    });
    keys = {};
    std::vector<Line> sorted;
    sorted.reserve(lines.size());
    for (const uint32_t n : order)
        sorted.push_back(lines[n]);
    lines = std::move(sorted);
}
}

QByteArray sortLines(QByteArrayView utf8, bool caseSensitive, QByteArrayView eol, const QLocale& collation)
{
    bool endsWithBreak = false;
    std::vector<Line> lines = splitLines(utf8, &endsWithBreak);
    const auto view = [&](const Line& line) { return utf8.sliced(line.start, line.size); };
    if (caseSensitive)
        std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) { return lessByUnits(view(a), view(b)); });
    else if (collation.language() == QLocale::C)
        std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) { return lessFolded(view(a), view(b)); });
    else
        sortByCollator(utf8, lines, collation);
    return joined(utf8, lines, eol, endsWithBreak);
}
