#include "editor/plainstyling.h"

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plainstyling {

namespace {
bool startsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }

struct Decoded {
    char32_t c;
    int length;
};

// The code point at text[i]; a byte that starts no valid sequence stands for itself.
Decoded decode(const unsigned char* text, long size, long i)
{
    const unsigned char lead = text[i];
    if (lead < 0x80)
        return {lead, 1};
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1)
        return {0xFFFD, 1};
    char32_t c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    int k = 1;
    for (; k < length && i + k < size && (text[i + k] & 0xC0) == 0x80; ++k)
        c = (c << 6) | (text[i + k] & 0x3F);
    return k == length ? Decoded{c, length} : Decoded{0xFFFD, k};
}

// What a character does to the direction of the text around it.
enum class Bidi { Left, Right, Neutral, Number, Transparent, Explicit };

Bidi bidiOf(char32_t c)
{
    if (c < 0x80) {
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
            return Bidi::Left;
        return c >= '0' && c <= '9' ? Bidi::Number : Bidi::Neutral;
    }
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return Bidi::Left;
    case QChar::DirR:
    case QChar::DirAL:
        return Bidi::Right;
    case QChar::DirEN:
    case QChar::DirAN:
        return Bidi::Number;
    case QChar::DirNSM:
    case QChar::DirBN:
        return Bidi::Transparent;
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return Bidi::Explicit;
    default:
        return Bidi::Neutral;
    }
}

bool isRightToLeftOpening(char32_t c) { return c == 0x202B || c == 0x202E || c == 0x2067; }

// Whether `c` may be a right-to-left letter or opening: the blocks that hold them.
bool mayBeRightToLeft(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0x200F && c <= 0x2067) || (c >= 0xFB1D && c <= 0xFEFF)
        || (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// What a character does to the clusters around it.
struct Traits {
    bool extends = false;   // belongs to the cluster before it
    bool holdsNext = false; // the character after it belongs to its cluster
    bool joins = false;     // a letter that joins its neighbours
    bool flag = false;      // a regional indicator
};

Traits traitsOf(char32_t c)
{
    Traits t;
    // ASCII, CJK ideographs and Hangul syllables: letters that stand alone.
    if (c < 0x80 || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3))
        return t;
    const auto category = QChar::category(c);
    const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining;
    t.extends = mark || category == QChar::Mark_Enclosing || category == QChar::Other_Format
        || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF);
    t.holdsNext = category == QChar::Other_Format || (mark && QChar::combiningClass(c) == 9)
        || (c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97F);
    // Letters join only in these blocks (Arabic to N'Ko and Syriac, Mongolian, Phags-pa, the
    // historic scripts of the supplementary plane, Adlam).
    if ((c >= 0x0600 && c <= 0x08FF) || (c >= 0x1800 && c <= 0x18AF) || (c >= 0xA840 && c <= 0xA87F)
        || (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E900 && c <= 0x1E95F)) {
        const auto type = QChar::joiningType(c);
        t.joins = type == QChar::Joining_Dual || type == QChar::Joining_Right || type == QChar::Joining_Left
            || type == QChar::Joining_Causing;
    }
    t.flag = isRegionalIndicator(c);
    return t;
}

bool startsCluster(const Traits& previous, const Traits& t, long pairedFlags)
{
    return !t.extends && !previous.holdsNext && !(previous.joins && t.joins) && !(t.flag && pairedFlags % 2 == 1);
}

// How the run in hand ends, for where its logical end is drawn.
enum class Tail {
    Left,          // no right-to-left letter since its last left-to-right one: drawn at its right
    Right,         // in a right-to-left letter or digits after one: drawn inside that word
    RightNeutral,  // right-to-left, then blanks or punctuation: these go to the right end
    Embedded,      // holds an explicit embedding or isolate: never cut but at the bound
};

Tail after(Tail tail, Bidi bidi)
{
    if (tail == Tail::Embedded)
        return tail;
    switch (bidi) {
    case Bidi::Left:
        return Tail::Left;
    case Bidi::Right:
        return Tail::Right;
    case Bidi::Transparent:
        return tail;
    case Bidi::Neutral:
        return tail == Tail::Right ? Tail::RightNeutral : tail;
    case Bidi::Number:
        return tail == Tail::Left ? tail : Tail::Right;
    case Bidi::Explicit:
        return Tail::Embedded;
    }
    return tail;
}
}

long shortRunBytes(long size) { return 1 + size / (16L << 20); }

namespace {
// The share of new runs among those cut every `length` bytes (at a character start) in windows
// of 2 KB spread over the line, apart from each other, a sixteenth of it and 64 windows at most:
// near 0 where the text repeats itself, near 1 where each run is new.
double newRunShare(const unsigned char* text, long size, long length)
{
    constexpr long WindowBytes = 2048;
    const long windows = std::clamp(size / (16 * WindowBytes), 1L, 64L);
    std::vector<std::uint64_t> runs;
    runs.reserve(size_t(windows * (WindowBytes / length + 1)));
    for (long w = 0; w < windows; ++w) {
        long i = windows == 1 ? 0 : w * (size - WindowBytes) / (windows - 1);
        const long end = std::min(size, i + WindowBytes);
        while (i < end && !startsCharacter(text[i]))
            ++i;
        while (i < end) {
            long next = std::min(size, i + length);
            while (next < size && !startsCharacter(text[next]))
                ++next;
            // A run is at most length + 3 bytes: its length and its bytes make one key.
            std::uint64_t key = std::uint64_t(next - i);
            for (long k = i; k < next; ++k)
                key = (key << 8) | text[k];
            runs.push_back(key);
            i = next;
        }
    }
    if (runs.empty())
        return 1;
    const size_t total = runs.size();
    std::sort(runs.begin(), runs.end());
    return double(std::unique(runs.begin(), runs.end()) - runs.begin()) / double(total);
}
}

long runBytesFor(const char* line, long size)
{
    static_assert(RecurringRunBytes + 3 < 8, "a run and its length fit in one key");
    const long shortest = shortRunBytes(size);
    if (shortest >= RecurringRunBytes || size < SampledLine)
        return shortest;
    const auto* text = reinterpret_cast<const unsigned char*>(line);
    return newRunShare(text, size, RecurringRunBytes) <= 1.0 / 8 ? RecurringRunBytes : shortest;
}

long positionCacheEntries(long size) { return std::clamp(size / 64, 1L << 16, 1L << 20); }

bool startsCluster(char32_t previous, char32_t c, long pairedFlags)
{
    return startsCluster(traitsOf(previous), traitsOf(c), pairedFlags);
}

bool holdsRightToLeft(const char* line, long size)
{
    const auto* text = reinterpret_cast<const unsigned char*>(line);
    for (long i = 0; i < size;) {
        for (std::uint64_t word; i + 8 <= size; i += 8) {
            std::memcpy(&word, text + i, 8);
            if (word & 0x8080808080808080u)
                break;
        }
        if (i >= size)
            break;
        if (text[i] < 0x80) {
            ++i;
            continue;
        }
        const Decoded d = decode(text, size, i);
        if (mayBeRightToLeft(d.c) && (bidiOf(d.c) == Bidi::Right || isRightToLeftOpening(d.c)))
            return true;
        i += d.length;
    }
    return false;
}

void styleLine(const char* line, long size, char* styles)
{
    const bool directional = holdsRightToLeft(line, size);
    if (size < LongLine && !directional) {
        std::memset(styles, 0, size_t(size));
        return;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(line);
    const long shortRun = runBytesFor(line, size);
    char style = 1;
    long held = 0;         // bytes in the run in hand
    Traits previous;       // of the character before
    long flags = 0;        // regional indicators in a row before this character
    Tail tail = Tail::Left;
    // The first letter with a direction at or after `strongAt` (size: none) and whether it runs
    // left to right: a run may start only where the first such letter does.
    long strongAt = -1;
    bool strongLeft = true;
    for (long i = 0; i < size;) {
        const Decoded d = decode(text, size, i);
        const Bidi bidi = directional ? bidiOf(d.c) : Bidi::Neutral;
        const Traits traits = traitsOf(d.c);
        bool cut = i == 0 || (held >= 2 * RunBytes && startsCharacter(text[i]));
        if (!cut && held >= shortRun && startsCharacter(text[i]) && startsCluster(previous, traits, flags)) {
            cut = !directional || tail == Tail::Left || tail == Tail::RightNeutral;
            if (cut && directional && strongAt < i) {
                Bidi next = Bidi::Neutral;
                for (strongAt = i; strongAt < size; strongAt += decode(text, size, strongAt).length) {
                    next = bidiOf(decode(text, size, strongAt).c);
                    if (next == Bidi::Left || next == Bidi::Right || next == Bidi::Explicit)
                        break;
                }
                strongLeft = strongAt == size || next == Bidi::Left;
            }
            cut = cut && (!directional || strongLeft);
        }
        if (cut) {
            style ^= 1;
            held = 0;
            tail = Tail::Left;
        }
        for (int k = 0; k < d.length; ++k)
            styles[i + k] = style;
        held += d.length;
        tail = after(tail, bidi);
        flags = traits.flag ? flags + 1 : 0;
        previous = traits;
        i += d.length;
    }
}
}
