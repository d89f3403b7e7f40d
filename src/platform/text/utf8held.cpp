/*
 * Decodes bytes as strict UTF-8, keeping the invalid ones as held characters, and turns such text
 * back into bytes. sequenceAt() judges one sequence and tells valid from invalid by the sign of
 * its result, while pastAscii() skips what needs no judging; the checks and read() loop over these
 * two. read() copies valid stretches unchanged between the held characters, and write() puts their
 * bytes back, noting the runs they form for keepApart().
 */
#include "platform/text/utf8held.h"

#include "platform/text/kept.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace vm::charsets::utf8held {
namespace {

// The length of the valid sequence at p; minus the length of the invalid one that starts there,
// as the decoder of the encoding standard cuts it.
int sequenceAt(const uchar* p, const uchar* end)
{
    const uchar lead = *p;
    if (lead < 0x80)
        return 1;
    int trail = 0;
    uchar lower = 0x80;
    uchar upper = 0xBF;
    // C0 and C1 could only begin overlong forms, so they end in the last branch with stray trail
    // bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        lower = lead == 0xE0 ? 0xA0 : 0x80;   // overlong
        upper = lead == 0xED ? 0x9F : 0xBF;   // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        lower = lead == 0xF0 ? 0x90 : 0x80;   // overlong
        upper = lead == 0xF4 ? 0x8F : 0xBF;   // past U+10FFFF
    } else {
        return -1;
    }
    for (int i = 1; i <= trail; ++i) {
        // E2 82 41 fails at i = 2 and gives -2, leaving 41 to be read anew; ED A0 80 fails at i =
        // 1 and gives -1, so A0 and 80 are then judged alone.
        if (p + i == end || p[i] < lower || p[i] > upper)
            return -i;
        lower = 0x80;
        upper = 0xBF;
    }
    return trail + 1;
}

// The first byte at or after p that is not ASCII, or end.
const uchar* pastAscii(const uchar* p, const uchar* end)
{
    // ASCII, the bulk of a page, eight bytes at a time.
    for (std::uint64_t word; end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080u) == 0);)
        p += 8;
    // Finds the exact byte in the word that stopped the loop above, or walks the last seven or
    // fewer.
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// The first invalid sequence at or after p; its length in *size.
const uchar* nextInvalid(const uchar* p, const uchar* end, int* size)
{
    while ((p = pastAscii(p, end)) < end) {
        const int n = sequenceAt(p, end);
        if (n < 0) {
            *size = -n;
            return p;
        }
        p += n;
    }
    *size = 0;
    return end;
}
}

qsizetype firstInvalid(QByteArrayView bytes)
{
    const auto* begin = reinterpret_cast<const uchar*>(bytes.data());
    int size = 0;
    return nextInvalid(begin, begin + bytes.size(), &size) - begin;
}

bool mostlyUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* end = p + bytes.size();
    qsizetype valid = 0;
    qsizetype invalid = 0;
    // ASCII counts for neither side, so pure ASCII gives false; 4 valid sequences pass with 2
    // invalid ones but not with 3.
    while ((p = pastAscii(p, end)) < end) {
        const int n = sequenceAt(p, end);
        ++(n > 0 ? valid : invalid);
        p += n > 0 ? n : -n;
    }
    return valid > 0 && valid >= 2 * invalid;
}

QByteArray read(QByteArrayView bytes, qsizetype* held)
{
    const auto* begin = reinterpret_cast<const uchar*>(bytes.data());
    const auto* end = begin + bytes.size();
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype count = 0;
    const uchar* from = begin;
    int size = 0;
    for (const uchar* p = nextInvalid(begin, end, &size); p < end; p = nextInvalid(p, end, &size)) {
        out.append(reinterpret_cast<const char*>(from), p - from);
        // The flags tell whether a byte of the same sequence stands before and after: for E2 82,
        // false and true, then true and false.
        for (int i = 0; i < size; ++i)
            appendHeld(out, heldCharacter(p[i], i > 0, i + 1 < size));
        count += size;
        p += size;
        from = p;
    }
    out.append(reinterpret_cast<const char*>(from), end - from);
    if (held)
        *held = count;
    return out;
}

QByteArray write(QByteArrayView utf8)
{
    qsizetype at = nextHeld(utf8);
    if (at < 0)
        return utf8.toByteArray();
    QByteArray out;
    out.reserve(utf8.size());
    std::vector<HeldRun> runs;
    qsizetype from = 0;
    for (; at >= 0; at = nextHeld(utf8, at + kHeldUtf8Size)) {
        out += utf8.sliced(from, at - from);
        if (continuesAt(utf8, at))
            ++runs.back().size;
        else
            runs.push_back({out.size(), 1});
        // Added after the run is noted, so that out.size() there is the offset of the run's first
        // byte.
        out += char(heldOf(heldAt(utf8.sliced(at))).byte);
        from = at + kHeldUtf8Size;
    }
    out += utf8.sliced(from);
    keepApart(out, runs, [](QByteArrayView bytes) { return read(bytes); });
    return out;
}
}
