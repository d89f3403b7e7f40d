#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>

namespace vm::charsets {

// A byte that a single-byte charset leaves undefined, or a byte of a sequence invalid in a
// multi-byte charset (browsers show one U+FFFD a sequence), is held in the text as a character
// that says by itself what it is: the byte, whether it continues the invalid sequence of the
// character before it, and for ISO-2022-JP the state it was read in. Nothing else is needed to
// write it back, so it stays what it is however the text is sorted, cut, pasted or repeated.
// The characters are taken from the start of Supplementary Private Use Area-B, which pages do not
// use (a file that holds them itself is refused at the open); the private-use characters of the
// BMP, typed or pasted, stay characters.
constexpr char32_t kHeldBase = 0x100000;
constexpr char32_t kHeldContinues = 0x400;
constexpr int kHeldStateShift = 8;
constexpr char32_t kHeldEnd = kHeldBase + 0x800;

// The four bytes of a held character in UTF-8: F4 80 [80-9F] [80-BF].
constexpr qsizetype kHeldUtf8Size = 4;

struct Held {
    uchar byte = 0;
    bool continues = false;   // inside the sequence the character before it began
    int state = 0;            // ISO-2022-JP: 0 ASCII, 1 Roman, 2 katakana, 3 JIS X 0208
};

constexpr bool isHeld(char32_t cp)
{
    return cp >= kHeldBase && cp < kHeldEnd;
}

constexpr char32_t heldCharacter(uchar byte, bool continues = false, int state = 0)
{
    return kHeldBase | (continues ? kHeldContinues : 0) | (char32_t(state & 3) << kHeldStateShift) | byte;
}

constexpr Held heldOf(char32_t cp)
{
    return {uchar(cp & 0xFF), (cp & kHeldContinues) != 0, int((cp >> kHeldStateShift) & 3)};
}

// The held character the UTF-8 text starts with, 0 when it starts with none.
inline char32_t heldAt(QByteArrayView utf8)
{
    if (utf8.size() < kHeldUtf8Size || uchar(utf8[0]) != 0xF4 || uchar(utf8[1]) != 0x80 || (uchar(utf8[2]) & 0xE0) != 0x80
        || (uchar(utf8[3]) & 0xC0) != 0x80)
        return 0;
    return kHeldBase | ((char32_t(uchar(utf8[2])) & 0x1F) << 6) | (uchar(utf8[3]) & 0x3F);
}

inline void appendHeld(QByteArray& utf8, char32_t held)
{
    const char bytes[kHeldUtf8Size] = {'\xF4', '\x80', char(0x80 | ((held >> 6) & 0x1F)), char(0x80 | (held & 0x3F))};
    utf8.append(bytes, kHeldUtf8Size);
}

// The position of the first held character of the text at or after `from`, -1 for none.
qsizetype nextHeld(QByteArrayView utf8, qsizetype from = 0);

inline bool holdsHeld(QByteArrayView utf8)
{
    return nextHeld(utf8) >= 0;
}

// How many held characters the text holds, and how many invalid sequences they show (one U+FFFD
// each): a sequence is a character that does not continue one, or one that continues none (what
// began it is no longer before it), and the held characters that continue it.
struct HeldCount {
    qsizetype characters = 0;
    qsizetype sequences = 0;
};
HeldCount countHeld(QByteArrayView utf8);

// The text with each invalid sequence of held characters as `replacement` (UTF-8); with
// `eachCharacter`, each held character instead (a screen reader counts the page's characters).
// *stoodFor gets, for each replacement in order, the held characters it took the place of.
QByteArray withHeldAs(const QByteArray& utf8, QByteArrayView replacement, bool eachCharacter = false,
                      QList<QByteArray>* stoodFor = nullptr);
}
