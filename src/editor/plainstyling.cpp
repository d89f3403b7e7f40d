#include "editor/plainstyling.h"

#include <algorithm>
#include <cstring>

namespace plainstyling {

namespace {
bool isAscii(char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; }
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isRightToLeft(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)
        || (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x202B
        || c == 0x202E || c == 0x2067;
}

// Whether the UTF-8 text holds a right-to-left character (or mark).
bool holdsRightToLeft(const char* text, long size)
{
    for (long i = 0; i < size;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
        for (int k = 1; k < length && i + k < size; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (isRightToLeft(c))
            return true;
        i += length;
    }
    return false;
}
}

long shortRunBytes(long size) { return 1 + size / (16L << 20); }

long positionCacheEntries(long size) { return std::clamp(size / 64, 1L << 16, 1L << 20); }

void styleLine(const char* line, long size, char* styles)
{
    if (size < LongLine) {
        std::memset(styles, 0, size_t(size));
        return;
    }
    // A piece is laid out as a paragraph of its own, in the direction of its first letter: one
    // that starts with right-to-left letters would be measured from its right. Such lines keep
    // runs of about RunBytes that end after a blank.
    const bool wholeWords = holdsRightToLeft(line, size);
    const long shortRun = shortRunBytes(size);
    char style = 1;
    long held = 0; // bytes in the run in hand
    for (long i = 0; i < size; ++i) {
        const bool ends = wholeWords ? held >= RunBytes && i > 0 && isBlank(line[i - 1])
                                     : held >= shortRun && isAscii(line[i]);
        if (i == 0 || ends || (held >= 2 * RunBytes && startsCharacter(line[i]))) {
            style ^= 1;
            held = 0;
        }
        styles[i] = style;
        ++held;
    }
}
}
