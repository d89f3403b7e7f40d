#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

namespace vm::charsets {

// A byte that a single-byte charset leaves undefined, or a byte of a sequence invalid in a
// multi-byte charset (browsers show one U+FFFD a sequence), is held in the text as a character
// that says by itself what it is: the byte, whether it continues the invalid sequence of the
// character before it, whether that sequence went on after it, and for ISO-2022-JP the state it
// was read in. Nothing else is needed to write it back, so it stays what it is however the text
// is sorted, cut, pasted or repeated.
// The characters are taken from the start of Supplementary Private Use Area-B, which pages do not
// use (a file that holds them itself is refused at the open, and so is such text from outside);
// the private-use characters of the BMP, typed or pasted, stay characters.
constexpr char32_t kHeldBase = 0x100000;
constexpr char32_t kHeldContinues = 0x400;
constexpr char32_t kHeldContinued = 0x800;
constexpr int kHeldStateShift = 8;
constexpr char32_t kHeldEnd = kHeldBase + 0x1000;

// The four bytes of a held character in UTF-8: F4 80 [80-BF] [80-BF].
constexpr qsizetype kHeldUtf8Size = 4;
static_assert(kHeldBase == 0x100000 && kHeldEnd - kHeldBase == 0x1000, "heldAt and appendHeld hold twelve bits after F4 80");

struct Held {
    uchar byte = 0;
    bool continues = false;   // read inside the sequence the character before it began
    bool continued = false;   // that sequence went on in the character after it
    int state = 0;            // ISO-2022-JP: 0 ASCII, 1 Roman, 2 katakana, 3 JIS X 0208
};

constexpr bool isHeld(char32_t cp)
{
    return cp >= kHeldBase && cp < kHeldEnd;
}

constexpr char32_t heldCharacter(uchar byte, bool continues = false, bool continued = false, int state = 0)
{
    return kHeldBase | (continues ? kHeldContinues : 0) | (continued ? kHeldContinued : 0)
           | (char32_t(state & 3) << kHeldStateShift) | byte;
}

constexpr Held heldOf(char32_t cp)
{
    return {uchar(cp & 0xFF), (cp & kHeldContinues) != 0, (cp & kHeldContinued) != 0, int((cp >> kHeldStateShift) & 3)};
}

// Where one invalid sequence ends, for every writer and view: held character `held`, right after
// `before` (0 when no held character stands there), continues its sequence only when both say
// so. What is left of a sequence whose first bytes were deleted, or a repeated second half, then
// begins a sequence of its own after another box: a U+FFFD where the editor shows it apart.
constexpr bool continuesSequence(char32_t before, char32_t held)
{
    return isHeld(before) && isHeld(held) && (before & kHeldContinued) && (held & kHeldContinues);
}

// The held character the UTF-8 text starts with, 0 when it starts with none.
inline char32_t heldAt(QByteArrayView utf8)
{
    if (utf8.size() < kHeldUtf8Size || uchar(utf8[0]) != 0xF4 || uchar(utf8[1]) != 0x80 || (uchar(utf8[2]) & 0xC0) != 0x80
        || (uchar(utf8[3]) & 0xC0) != 0x80)
        return 0;
    return kHeldBase | ((char32_t(uchar(utf8[2])) & 0x3F) << 6) | (uchar(utf8[3]) & 0x3F);
}

// Whether the held character at `at` of the UTF-8 text continues the sequence of the one right
// before it (continuesSequence).
inline bool continuesAt(QByteArrayView utf8, qsizetype at)
{
    return at >= kHeldUtf8Size && continuesSequence(heldAt(utf8.sliced(at - kHeldUtf8Size)), heldAt(utf8.sliced(at)));
}

inline void appendHeld(QByteArray& utf8, char32_t held)
{
    const char bytes[kHeldUtf8Size] = {'\xF4', '\x80', char(0x80 | ((held >> 6) & 0x3F)), char(0x80 | (held & 0x3F))};
    utf8.append(bytes, kHeldUtf8Size);
}

// The position of the first held character of the text at or after `from`, -1 for none.
qsizetype nextHeld(QByteArrayView utf8, qsizetype from = 0);

inline bool holdsHeld(QByteArrayView utf8)
{
    return nextHeld(utf8) >= 0;
}

// The same for UTF-16 text, where a held character is a surrogate pair.
bool holdsHeld(QStringView text);

// How many held characters the text holds, and how many invalid sequences they show (one U+FFFD
// each, continuesSequence).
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

// A run of held characters written back as their bytes: one invalid sequence, at `at` of the
// bytes written.
struct HeldRun {
    qsizetype at = 0;
    qsizetype size = 0;
};

// Held bytes go back as they are, unless they would not read as the sequence the text shows: what
// now follows them (typed, or brought up by a deletion) would join them, a lone lead before a
// typed letter reads as another character, or they came from another charset where they read
// otherwise. Such a sequence becomes one 0xFF: an invalid byte of its own in each charset that
// holds bytes, taking nothing after it. The charset's reading (`read`, its invalid sequences
// held) judges, from the last run back, since a run's reading depends on the bytes after it.
void keepApart(QByteArray& out, const std::vector<HeldRun>& runs, const std::function<QByteArray(QByteArrayView)>& read);
}
