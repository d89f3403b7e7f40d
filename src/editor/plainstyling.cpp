#include "editor/plainstyling.h"

#include <cstring>

namespace plainstyling {

namespace {
bool isAscii(char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; }
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}

void styleLine(const char* line, long size, char* styles)
{
    if (size < LongLine) {
        std::memset(styles, 0, size_t(size));
        return;
    }
    char style = 1;
    long held = 0; // bytes in the run in hand
    for (long i = 0; i < size; ++i) {
        if (isAscii(line[i]) || (held >= 2 * RunBytes && startsCharacter(line[i]))) {
            style ^= 1;
            held = 0;
        }
        styles[i] = style;
        ++held;
    }
}
}
