/*
 * Decodes bytes of a multi-byte charset to UTF-32, giving one U+FFFD for each invalid sequence.
 * read() picks one of four state machines by the encoding's name; each pulls bytes from a Stream,
 * holds an unfinished code in local variables and asks the caller's Codes function what a complete
 * code stands for, 0 meaning no character. When a sequence fails, bytes that may begin something
 * else go back to the Stream and are read again as if they had just arrived.
 */
#include "referencereading.h"

#include <cstring>
#include <deque>
#include <initializer_list>
#include <utility>

namespace reference {
namespace {

constexpr char32_t kError = 0xFFFD;

// Both ends count. The -1 of an ended stream lies outside the byte ranges tested here.
bool in(int byte, int low, int high) { return byte >= low && byte <= high; }
// True for -1 as well, so callers must deal with the end of the input first.
bool ascii(int byte) { return byte < 0x80; }

// The bytes still to read; a decoder may put bytes back in front of them.
class Stream
{
public:
    // The stream only views the bytes, which must outlive it.
    explicit Stream(std::string_view bytes) : m_bytes(bytes) {}
    // The next byte, -1 at the end.
    int next()
    {
        if (!m_back.empty()) {
            const int byte = m_back.front();
            m_back.pop_front();
            return byte;
        }
        // Without the cast a 0xFF byte could turn into -1 where char is signed, and pass for the
        // end.
        return m_at < m_bytes.size() ? uint8_t(m_bytes[m_at++]) : -1;
    }
    // The first of the list is the next byte read, so callers list bytes in their original order.
    void restore(std::initializer_list<int> bytes) { m_back.insert(m_back.begin(), bytes.begin(), bytes.end()); }

private:
    std::string_view m_bytes;
    size_t m_at = 0;
    std::deque<int> m_back;
};

// A code ended by `byte`: its character, else an error, after which an ASCII byte is read again.
void endCode(std::u32string& out, Stream& in_, char32_t cp, int byte)
{
    if (cp) {
        out += cp;
        return;
    }
    // In Shift_JIS, 0x81 0x20 gives U+FFFD and then a space, while in 0x81 0xFF the second byte is
    // swallowed by the error.
    if (ascii(byte))
        in_.restore({byte});
    out += kError;
}

// Shift_JIS, EUC-KR and Big5: a lead, then a byte that ends the code; a code that is no
// character is an error, and an ASCII byte after the lead is read again.
std::u32string readLeadTrail(const char* encoding, Stream& in_, const Codes& codes)
{
    const bool sjis = std::strcmp(encoding, "Shift_JIS") == 0;
    const bool big5 = std::strcmp(encoding, "Big5") == 0;
    std::u32string out;
    int lead = 0;
    for (;;) {
        const int byte = in_.next();
        if (byte < 0) {
            if (lead != 0)
                out += kError;
            return out;
        }
        if (lead != 0) {
            // Cleared before the code is judged, so each way out below starts the next character
            // afresh.
            const int l = std::exchange(lead, 0);
            bool trail = false;
            if (sjis)
                trail = in(byte, 0x40, 0x7E) || in(byte, 0x80, 0xFC);
            else if (big5)
                trail = in(byte, 0x40, 0x7E) || in(byte, 0xA1, 0xFE);
            else
                trail = in(byte, 0x41, 0xFE);
            const uint32_t code = uint32_t(l) << 8 | uint32_t(byte);
            if (sjis && trail) {
                // The lead's offset changes at 0xA0 because no lead lies between 0x9F and 0xE0,
                // and the trail's skips 0x7F. 0xF0 0x40 gives 47 * 188 + 0 = 8836, the first code
                // of the range mapped straight to U+E000 onwards without asking codes.
                const int pointer = (l - (l < 0xA0 ? 0x81 : 0xC1)) * 188 + byte - (byte < 0x7F ? 0x40 : 0x41);
                if (in(pointer, 8836, 10715)) {
                    out += char32_t(0xE000 - 8836 + pointer);
                    continue;
                }
            }
            if (big5 && trail) {
                // Four codes stand for a letter and a combining mark, which codes cannot return as
                // it gives one character. 0x88 0x62 gives 7 * 157 + 34 = 1133: U+00CA, then
                // U+0304.
                const int pointer = (l - 0x81) * 157 + byte - (byte < 0x7F ? 0x40 : 0x62);
                const char32_t base = pointer == 1133 || pointer == 1135 ? 0x00CA : pointer == 1164 || pointer == 1166 ? 0x00EA : 0;
                if (base) {
                    out += base;
                    out += pointer == 1133 || pointer == 1164 ? char32_t(0x0304) : char32_t(0x030C);
                    continue;
                }
            }
            endCode(out, in_, trail ? codes(encoding, code) : 0, byte);
            continue;
        }
        // 0x80 stands for itself in Shift_JIS only; in the other two it falls through to the
        // error.
        if (ascii(byte) || (sjis && byte == 0x80)) {
            out += char32_t(byte);
        } else if (sjis && in(byte, 0xA1, 0xDF)) {
            // Half-width katakana take a single byte: 0xB1 becomes U+FF71.
            out += char32_t(0xFF61 - 0xA1 + byte);
        } else if (sjis ? in(byte, 0x81, 0x9F) || in(byte, 0xE0, 0xFC) : in(byte, 0x81, 0xFE)) {
            lead = byte;
        } else {
            out += kError;
        }
    }
}

std::u32string readEucJp(Stream& in_, const Codes& codes)
{
    std::u32string out;
    int lead = 0;
    bool jis0212 = false;
    for (;;) {
        const int byte = in_.next();
        if (byte < 0) {
            if (lead != 0)
                out += kError;
            return out;
        }
        // 0x8E with any other byte after it goes on to the general case below, where it is no
        // valid lead and ends as an error.
        if (lead == 0x8E && in(byte, 0xA1, 0xDF)) {
            lead = 0;
            out += char32_t(0xFF61 - 0xA1 + byte);
            continue;
        }
        // The second byte of a three-byte code takes the place of 0x8F as lead, and the flag
        // remembers the prefix: 0x8F 0xB0 0xA1 is looked up as 0x8FB0A1.
        if (lead == 0x8F && in(byte, 0xA1, 0xFE)) {
            jis0212 = true;
            lead = byte;
            continue;
        }
        if (lead != 0) {
            const int l = std::exchange(lead, 0);
            char32_t cp = 0;
            if (in(l, 0xA1, 0xFE) && in(byte, 0xA1, 0xFE))
                cp = codes("EUC-JP", (jis0212 ? 0x8F0000u : 0u) | uint32_t(l) << 8 | uint32_t(byte));
            // Cleared after a failed code too, or the next two-byte code would be looked up as a
            // three-byte one.
            jis0212 = false;
            endCode(out, in_, cp, byte);
            continue;
        }
        if (ascii(byte))
            out += char32_t(byte);
        else if (byte == 0x8E || byte == 0x8F || in(byte, 0xA1, 0xFE))
            lead = byte;
        else
            out += kError;
    }
}

// Reads GBK as well, four-byte codes included. The bytes held are tested from the third back to
// the first, since a later one is set only while the earlier ones are.
std::u32string readGb18030(const char* encoding, Stream& in_, const Codes& codes)
{
    std::u32string out;
    int first = 0, second = 0, third = 0;
    for (;;) {
        const int byte = in_.next();
        if (byte < 0) {
            // However many bytes are held, a code cut off by the end is one error; a held digit is
            // not read again.
            if (first != 0)
                out += kError;
            return out;
        }
        if (third != 0) {
            if (!in(byte, 0x30, 0x39)) {
                // Only the first byte is given up. 0x81 0x30 0x81 0x41 gives U+FFFD, then "0",
                // then 0x81 0x41 is read as a two-byte code.
                in_.restore({second, third, byte});
                first = second = third = 0;
                out += kError;
                continue;
            }
            const uint32_t code = uint32_t(first) << 24 | uint32_t(second) << 16 | uint32_t(third) << 8 | uint32_t(byte);
            first = second = third = 0;
            const char32_t cp = codes(encoding, code);
            // A well-formed four-byte code without a character is one error as a whole, with
            // nothing put back.
            out += cp ? cp : kError;
            continue;
        }
        if (second != 0) {
            if (in(byte, 0x81, 0xFE)) {
                third = byte;
                continue;
            }
            // 0x81 0x30 0x41 gives U+FFFD, "0" and "A".
            in_.restore({second, byte});
            first = second = 0;
            out += kError;
            continue;
        }
        if (first != 0) {
            if (in(byte, 0x30, 0x39)) {
                second = byte;
                continue;
            }
            const int lead = std::exchange(first, 0);
            const bool trail = in(byte, 0x40, 0x7E) || in(byte, 0x80, 0xFE);
            endCode(out, in_, trail ? codes(encoding, uint32_t(lead) << 8 | uint32_t(byte)) : 0, byte);
            continue;
        }
        // A lone 0x80 is the euro sign; 0xFF is an error.
        if (ascii(byte))
            out += char32_t(byte);
        else if (byte == 0x80)
            out += char32_t(0x20AC);
        else if (in(byte, 0x81, 0xFE))
            first = byte;
        else
            out += kError;
    }
}

std::u32string readIso2022Jp(Stream& in_, const Codes& codes)
{
    enum State { Ascii, Roman, Katakana, LeadByte, TrailByte, EscapeStart, Escape };
    std::u32string out;
    // outputState is the character set last selected, to which a broken escape returns.
    State state = Ascii, outputState = Ascii;
    int lead = 0;
    // True from a completed escape until something else is read, which is how two escapes in a row
    // are noticed.
    bool output = false;
    for (;;) {
        const int byte = in_.next();
        switch (state) {
        case Ascii:
        case Roman:
        case Katakana:
        case LeadByte:
            if (byte < 0)
                return out;
            // Leaves before output is cleared below, so an escape straight after another still
            // finds it set.
            if (byte == 0x1B) {
                state = EscapeStart;
                continue;
            }
            output = false;
            if (state == LeadByte && in(byte, 0x21, 0x7E)) {
                lead = byte;
                state = TrailByte;
            } else if (state == Katakana && in(byte, 0x21, 0x5F)) {
                out += char32_t(0xFF61 - 0x21 + byte);
            } else if ((state == Ascii || state == Roman) && byte < 0x80 && byte != 0x0E && byte != 0x0F) {
                // The Roman set differs from ASCII in two places: 0x5C is the yen sign and 0x7E
                // the overline.
                out += state == Roman && byte == 0x5C ? char32_t(0xA5) : state == Roman && byte == 0x7E ? char32_t(0x203E) : char32_t(byte);
            } else {
                out += kError;
            }
            continue;
        case TrailByte:
            // The lead without its trail is the error; the escape itself still takes effect.
            if (byte == 0x1B) {
                state = EscapeStart;
                out += kError;
                continue;
            }
            state = LeadByte;
            if (byte < 0) {
                out += kError;
                return out;
            }
            if (in(byte, 0x21, 0x7E)) {
                // The same code with both high bits set is its EUC-JP form, so 0x24 0x22 is looked
                // up as 0xA4A2.
                const char32_t cp = codes("EUC-JP", uint32_t(lead | 0x80) << 8 | uint32_t(byte | 0x80));
                out += cp ? cp : kError;
            } else {
                out += kError;
            }
            continue;
        case EscapeStart:
            if (byte == 0x24 || byte == 0x28) {
                // Here lead holds the escape's middle byte, not the lead of a character.
                lead = byte;
                state = Escape;
                continue;
            }
            if (byte >= 0)
                in_.restore({byte});
            output = false;
            state = outputState;
            out += kError;
            continue;
        case Escape: {
            const int l = std::exchange(lead, 0);
            int to = -1;
            if (l == 0x28 && byte == 0x42)
                to = Ascii;
            else if (l == 0x28 && byte == 0x4A)
                to = Roman;
            else if (l == 0x28 && byte == 0x49)
                to = Katakana;
            else if (l == 0x24 && (byte == 0x40 || byte == 0x42))
                to = LeadByte;
            if (to >= 0) {
                state = outputState = State(to);
                // An escape right after another is an error though it still selects its set: ESC (
                // B ESC ( B gives one U+FFFD.
                if (std::exchange(output, true))
                    out += kError;
                continue;
            }
            // Only the ESC is lost. In ASCII, ESC ( X gives U+FFFD, "(" and "X"; in the two-byte
            // set the same two bytes are read as one code. The end is not put back, as next()
            // reports it again.
            if (byte >= 0)
                in_.restore({l, byte});
            else
                in_.restore({l});
            output = false;
            state = outputState;
            out += kError;
            continue;
        }
        }
    }
}
}

std::u32string read(const char* encoding, std::string_view bytes, const Codes& codes)
{
    Stream stream(bytes);
    if (std::strcmp(encoding, "EUC-JP") == 0)
        return readEucJp(stream, codes);
    if (std::strcmp(encoding, "ISO-2022-JP") == 0)
        return readIso2022Jp(stream, codes);
    if (std::strcmp(encoding, "GBK") == 0 || std::strcmp(encoding, "gb18030") == 0)
        return readGb18030(encoding, stream, codes);
    // Names are compared exactly, and any not matched so far is read here; unless it is Shift_JIS
    // or Big5, it gets the trail range used for EUC-KR.
    return readLeadTrail(encoding, stream, codes);
}
}
