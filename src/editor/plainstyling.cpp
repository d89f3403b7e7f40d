#include "editor/plainstyling.h"

#include <algorithm>

namespace plainstyling {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}

QList<long> runLengths(const char* text, long size, long carried)
{
    QList<long> out;
    long runStart = -carried; // where the run in hand began, relative to text
    for (long i = 0; i < size; ++i) {
        const long held = i - runStart;
        // Ending after a blank keeps words whole for shaping; very long words are cut anyway.
        const bool end = (held >= RunBytes && i > 0 && isBlank(text[i - 1]))
            || (held >= 2 * RunBytes && startsCharacter(text[i]));
        if (end) {
            out.append(i - std::max(runStart, 0L));
            runStart = i;
        }
    }
    if (size > std::max(runStart, 0L))
        out.append(size - std::max(runStart, 0L));
    return out;
}
}
