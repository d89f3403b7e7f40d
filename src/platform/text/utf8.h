#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdint>

// UTF-8 steps the codecs share.
namespace vm::utf8 {

inline int lengthOf(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
}

// The code point of the sequence at p, and its length in *size; -1 for a broken or overlong
// sequence (its length as the lead byte tells, within end).
inline int32_t nextCodePoint(const char* p, const char* end, qsizetype* size)
{
    const unsigned char lead = static_cast<unsigned char>(*p);
    const int length = lengthOf(lead);
    *size = std::min<qsizetype>(length, end - p);
    if (length == 1)
        return lead < 0x80 ? lead : -1;
    if (*size < length)
        return -1;
    int32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
    }
    static constexpr int32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    return cp < kShortest[length] ? -1 : cp;   // an overlong form is no character
}

inline void append(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
}
