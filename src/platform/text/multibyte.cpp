#include "platform/text/multibyte.h"

#include "platform/text/charsets.h"
#include "platform/text/multibytetables.h"
#include "platform/text/utf8.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <iconv.h>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vm::charsets::multibyte {
namespace {

enum class Kind { ShiftJis, EucJp, Iso2022Jp, Gbk, Gb18030, Big5, EucKr };

struct Charset {
    const char* encoding;
    Kind kind;
    const char* table;   // the MultiByteTable it reads by
};
constexpr std::array kCharsets = {
    Charset{"Shift_JIS", Kind::ShiftJis, "Shift_JIS"}, Charset{"EUC-JP", Kind::EucJp, "EUC-JP"},
    Charset{"ISO-2022-JP", Kind::Iso2022Jp, "EUC-JP"},  Charset{"GBK", Kind::Gbk, "gb18030"},
    Charset{"gb18030", Kind::Gb18030, "gb18030"},        Charset{"Big5", Kind::Big5, "Big5"},
    Charset{"EUC-KR", Kind::EucKr, "EUC-KR"},
};

const Charset* charsetOf(const QByteArray& encoding)
{
    const auto it = std::find_if(kCharsets.begin(), kCharsets.end(), [&](const Charset& c) { return encoding == c.encoding; });
    return it == kCharsets.end() ? nullptr : &*it;
}

bool between(int byte, int low, int high) { return byte >= low && byte <= high; }

// gb18030's four-byte codes of the BMP, by pointer, and where its other planes start.
constexpr int kFourByteBmp = 39420;
constexpr int kFourBytePlanes = 189000;

int fourBytePointer(uint32_t code)
{
    const int a = int(code >> 24), b = int((code >> 16) & 0xFF), c = int((code >> 8) & 0xFF), d = int(code & 0xFF);
    return (((a - 0x81) * 10 + (b - 0x30)) * 126 + (c - 0x81)) * 10 + (d - 0x30);
}

uint32_t fourByteCode(int pointer)
{
    const int d = pointer % 10, c = pointer / 10 % 126, b = pointer / 1260 % 10, a = pointer / 12600;
    return uint32_t(0x81 + a) << 24 | uint32_t(0x30 + b) << 16 | uint32_t(0x81 + c) << 8 | uint32_t(0x30 + d);
}

// Big5 codes that read as a letter and a combining mark, which no other code writes.
struct Pair {
    uint32_t code;
    char32_t first, second;
};
constexpr std::array kBig5Pairs = {Pair{0x8862, 0x00CA, 0x0304}, Pair{0x8864, 0x00CA, 0x030C},
                                   Pair{0x88A3, 0x00EA, 0x0304}, Pair{0x88A5, 0x00EA, 0x030C}};
// Big5 characters the browsers' encoder writes in their last code.
constexpr std::array<char32_t, 6> kBig5Last = {0x2550, 0x255E, 0x2561, 0x256A, 0x5341, 0x5345};

// The codes of a charset, as the generator asks them: each lead and the bytes after it.
struct CodeRange {
    uint32_t prefix;
    int leadLow, leadHigh;
    std::array<std::pair<int, int>, 2> trails;
};
std::vector<CodeRange> codeRanges(const QByteArray& table)
{
    if (table == "Shift_JIS")
        return {{0, 0x81, 0x9F, {{{0x40, 0x7E}, {0x80, 0xFC}}}}, {0, 0xE0, 0xFC, {{{0x40, 0x7E}, {0x80, 0xFC}}}}};
    if (table == "EUC-JP")
        return {{0, 0x8E, 0x8E, {{{0xA1, 0xFE}, {1, 0}}}}, {0, 0xA1, 0xFE, {{{0xA1, 0xFE}, {1, 0}}}},
                {0x8F, 0xA1, 0xFE, {{{0xA1, 0xFE}, {1, 0}}}}};
    if (table == "gb18030")
        return {{0, 0x81, 0xFE, {{{0x40, 0x7E}, {0x80, 0xFE}}}}};
    if (table == "Big5")
        return {{0, 0x81, 0xFE, {{{0x40, 0x7E}, {0xA1, 0xFE}}}}};
    return {{0, 0x81, 0xFE, {{{0x41, 0xFE}, {1, 0}}}}};   // EUC-KR
}

// A code as the system converter reads it on its own: one character, or 0.
class CodeReader
{
public:
    explicit CodeReader(const char* name) : m_cd(iconv_open("UTF-32LE", name)) {}
    ~CodeReader()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    CodeReader(const CodeReader&) = delete;
    CodeReader& operator=(const CodeReader&) = delete;

    char32_t read(uint32_t code)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return 0;
        char in[4];
        size_t left = 0;
        for (int shift = 24; shift >= 0; shift -= 8)
            if ((code >> shift) != 0)
                in[left++] = char((code >> shift) & 0xFF);
        unsigned char out[16];
        char* src = in;
        char* dst = reinterpret_cast<char*>(out);
        size_t room = sizeof out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &src, &left, &dst, &room) == size_t(-1) || left != 0 || sizeof out - room != 4)
            return 0;
        return char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }

private:
    iconv_t m_cd;
};

// A charset's codes both ways, made once at its first use.
struct Index {
    std::vector<char32_t> two = std::vector<char32_t>(0x10000);     // by the code's two bytes
    std::vector<char32_t> three;                                     // EUC-JP 8F codes, by their last two
    std::vector<char32_t> four;                                      // gb18030 four-byte codes, by pointer
    QHash<char32_t, uint32_t> code;          // the code written for a character
    std::vector<uint32_t> bmpCode = std::vector<uint32_t>(0x10000);   // `code` of each BMP character, 0 for none
    std::vector<bool> written = std::vector<bool>(0x10000);   // two-byte codes that are that code
    std::vector<bool> twins = std::vector<bool>(0x10000);   // BMP characters more than one code reads as
    bool twin(char32_t cp) const { return cp <= 0xFFFF && twins[cp]; }

    char32_t at(uint32_t c) const
    {
        if (c <= 0xFFFF)
            return two[c];
        if ((c >> 16) == 0x8F)
            return three[c & 0xFFFF];
        const int pointer = fourBytePointer(c);
        return pointer < kFourByteBmp ? four[pointer] : 0;
    }
};

void fill(Index& index, const MultiByteTable& table)
{
    CodeReader reader(table.converter);
    for (const CodeRange& range : codeRanges(table.encoding)) {
        if (range.prefix != 0)
            index.three.resize(0x10000);
        for (int lead = range.leadLow; lead <= range.leadHigh; ++lead)
            for (const auto& [low, high] : range.trails)
                for (int trail = low; trail <= high; ++trail) {
                    const uint32_t code = range.prefix << 16 | uint32_t(lead) << 8 | uint32_t(trail);
                    (range.prefix ? index.three[code & 0xFFFF] : index.two[code]) = reader.read(code);
                }
    }
    if (QByteArrayView(table.encoding) == "gb18030") {
        index.four.resize(kFourByteBmp);
        for (int pointer = 0; pointer < kFourByteBmp; ++pointer)
            index.four[pointer] = reader.read(fourByteCode(pointer));
    }
    for (const CodeReading& mended : table.mended) {
        if (mended.code <= 0xFFFF)
            index.two[mended.code] = mended.point;
        else if ((mended.code >> 16) == 0x8F)
            index.three[mended.code & 0xFFFF] = mended.point;
        else
            index.four[fourBytePointer(mended.code)] = mended.point;
    }
}

// The code the browsers' encoder writes for each character; where it writes none, the first
// code read as it, so that a page saved unchanged reads the same.
void chooseCodes(Index& index, const QByteArray& table)
{
    QHash<char32_t, uint32_t> fallback;
    const auto offer = [&](char32_t cp, uint32_t code, bool browserWrites) {
        if (cp == 0)
            return;
        if (!browserWrites) {
            fallback.insert(cp, code);   // keeps the first
            return;
        }
        const bool last = table == "Big5" && std::find(kBig5Last.begin(), kBig5Last.end(), cp) != kBig5Last.end();
        if (last || !index.code.contains(cp))
            index.code.insert(cp, code);
    };
    for (uint32_t code = 0x8000; code <= 0xFFFF; ++code) {
        const bool excluded = (table == "Shift_JIS" && between(int(code), 0xED40, 0xEEFC))   // NEC's copy of IBM's rows
                              || (table == "Big5" && code < 0xA100)                             // HKSCS
                              || (table == "gb18030" && index.two[code] == 0xE5E5);
        offer(index.two[code], code, !excluded);
    }
    for (uint32_t low = 0; low < index.three.size(); ++low)
        offer(index.three[low], 0x8F0000 | low, false);   // JIS X 0212: browsers read it, never write it
    for (int pointer = 0; pointer < int(index.four.size()); ++pointer)
        offer(index.four[pointer], fourByteCode(pointer), true);
    for (auto it = fallback.cbegin(); it != fallback.cend(); ++it)
        if (!index.code.contains(it.key()))
            index.code.insert(it.key(), it.value());
    for (auto it = index.code.cbegin(); it != index.code.cend(); ++it) {
        if (it.value() <= 0xFFFF)
            index.written[it.value()] = true;
        if (it.key() <= 0xFFFF)
            index.bmpCode[it.key()] = it.value();
    }
    std::vector<bool> seen(0x10000);
    const auto note = [&](char32_t cp) {
        if (cp == 0 || cp > 0xFFFF)
            return;
        if (seen[cp])
            index.twins[cp] = true;
        seen[cp] = true;
    };
    for (uint32_t code = 0x8000; code <= 0xFFFF; ++code)
        note(index.two[code]);
    for (const char32_t cp : index.three)
        note(cp);
    for (const char32_t cp : index.four)
        note(cp);
    if (table == "gb18030")
        note(0x20AC);   // the single byte 0x80 reads as it too
}

const Index& indexOf(const Charset& charset)
{
    static std::array<std::once_flag, kMultiByteTables.size()> made;
    static std::array<std::unique_ptr<Index>, kMultiByteTables.size()> indexes;
    const auto it = std::find_if(kMultiByteTables.begin(), kMultiByteTables.end(),
                                 [&](const MultiByteTable& t) { return QByteArrayView(t.encoding) == charset.table; });
    const size_t at = size_t(it - kMultiByteTables.begin());
    std::call_once(made[at], [&] {
        auto index = std::make_unique<Index>();
        fill(*index, *it);
        chooseCodes(*index, it->encoding);
        indexes[at] = std::move(index);
    });
    return *indexes[at];
}

// The code written for a character, 0 for none.
uint32_t codeFor(const Charset& charset, const Index& index, char32_t cp)
{
    if (charset.kind == Kind::Gbk && cp == 0x20AC)
        return 0x80;
    if (charset.kind == Kind::Gb18030 && cp >= 0x10000)
        return fourByteCode(kFourBytePlanes + int(cp - 0x10000));
    return cp <= 0xFFFF ? index.bmpCode[cp] : index.code.value(cp);
}

// Which of a few characters' records a character has: two steps into a table, made as
// characters are set, so that a page's millions of characters need no search and no hash.
class CharacterSlots
{
public:
    // The record of cp, -1 for none.
    qsizetype of(char32_t cp) const
    {
        const size_t block = cp >> 8;
        if (block >= m_blocks.size() || m_blocks[block] < 0)
            return -1;
        return m_slots[size_t(m_blocks[block]) * 256 + (cp & 0xFF)];
    }

    void set(char32_t cp, qsizetype slot)
    {
        const size_t block = cp >> 8;
        if (block >= m_blocks.size())
            m_blocks.resize(block + 1, -1);
        if (m_blocks[block] < 0) {
            m_blocks[block] = int32_t(m_slots.size() / 256);
            m_slots.resize(m_slots.size() + 256, -1);
        }
        m_slots[size_t(m_blocks[block]) * 256 + (cp & 0xFF)] = int32_t(slot);
    }

private:
    // Narrow, so that the blocks a page's characters fall in stay in the cache.
    std::vector<int32_t> m_blocks;   // by cp / 256: its block of m_slots, -1 for none
    std::vector<int32_t> m_slots;    // 256 a block
};

// The text a decoder writes: characters, the forms they came in, and held invalid bytes.
class Output
{
public:
    Output(const Charset& charset, const Index& index, qsizetype size) : m_charset(charset), m_index(index)
    {
        m_reading.utf8.reserve(size * 3 / 2);
    }

    void character(char32_t cp) { utf8::append(m_reading.utf8, cp); }

    // A character read from a code: noted when the code is not the one written for it. A
    // character that more than one code reads as has each of its codes noted in turn, so that a
    // page holding it in two forms is written back as it was.
    void coded(char32_t cp, uint32_t code)
    {
        character(cp);
        if (m_index.twin(cp)) {
            formsOf(cp).add(code);
            return;
        }
        const bool written = code <= 0xFFFF && m_charset.kind != Kind::Gbk ? m_index.written[code]
                                                                            : codeFor(m_charset, m_index, cp) == code;
        if (!written && m_slots.of(cp) < 0)
            formsOf(cp).add(code);
    }

    // `state`: the ISO-2022-JP state the sequence was read in.
    void invalid(const uchar* bytes, qsizetype count, uchar state = 0)
    {
        // A sequence that an ESC begins is written as it stands, in whatever state: its state
        // would only tell where the escapes before it were.
        if (bytes[0] == 0x1B)
            state = 0;
        ++m_reading.errors;
        m_reading.held += count;
        for (qsizetype i = 0; i < count; ++i)
            appendHeld(m_reading.utf8, heldCharacter(bytes[i], i > 0, i + 1 < count, state));
    }

    Reading take()
    {
        // A character read only in the code written for it needs no record.
        QList<CharacterForms> kept;
        for (CharacterForms& forms : m_read)
            if (!forms.onlyIn(codeFor(m_charset, m_index, forms.character())))
                kept.append(std::move(forms));
        m_reading.forms = Forms(std::move(kept));
        return std::move(m_reading);
    }

private:
    CharacterForms& formsOf(char32_t cp)
    {
        qsizetype slot = m_slots.of(cp);
        if (slot < 0) {
            slot = m_read.size();
            m_slots.set(cp, slot);
            m_read.append(CharacterForms(cp));
        }
        return m_read[slot];
    }

    const Charset& m_charset;
    const Index& m_index;
    Reading m_reading;
    // A character that more than one code reads as, each occurrence; another, the first
    // occurrence read in a code not written for it (no other code reads as it).
    QList<CharacterForms> m_read;
    CharacterSlots m_slots;   // into m_read
};

// Shift_JIS, EUC-KR, Big5 and EUC-JP's two-byte codes: a lead, a trail; a trail that is ASCII
// and makes no character is read again on its own.
void readLeadTrail(Output& out, const Index& index, const uchar* p, qsizetype n, qsizetype* i)
{
    const uchar lead = p[*i];
    if (*i + 1 == n) {
        out.invalid(p + *i, 1);
        ++*i;
        return;
    }
    const uchar trail = p[*i + 1];
    const uint32_t code = uint32_t(lead) << 8 | trail;
    if (const char32_t cp = index.two[code]) {
        out.coded(cp, code);
        *i += 2;
        return;
    }
    const int length = trail < 0x80 ? 1 : 2;
    out.invalid(p + *i, length);
    *i += length;
}

void readBig5(Output& out, const Index& index, const uchar* p, qsizetype n, qsizetype* i)
{
    if (*i + 1 < n) {
        const uint32_t code = uint32_t(p[*i]) << 8 | p[*i + 1];
        const auto pair = std::find_if(kBig5Pairs.begin(), kBig5Pairs.end(), [&](const Pair& x) { return x.code == code; });
        if (pair != kBig5Pairs.end()) {
            out.character(pair->first);
            out.character(pair->second);
            *i += 2;
            return;
        }
    }
    readLeadTrail(out, index, p, n, i);
}

// EUC-JP's three-byte codes: 8F, a lead, a trail.
void readJisX0212(Output& out, const Index& index, const uchar* p, qsizetype n, qsizetype* i)
{
    const qsizetype at = *i;
    if (at + 1 == n || !between(p[at + 1], 0xA1, 0xFE)) {
        const int length = at + 1 == n || p[at + 1] < 0x80 ? 1 : 2;
        out.invalid(p + at, length);
        *i += length;
        return;
    }
    if (at + 2 == n) {
        out.invalid(p + at, 2);
        *i += 2;
        return;
    }
    const uint32_t low = uint32_t(p[at + 1]) << 8 | p[at + 2];
    if (const char32_t cp = index.three[low]) {
        out.coded(cp, 0x8F0000 | low);
        *i += 3;
        return;
    }
    const int length = p[at + 2] < 0x80 ? 2 : 3;
    out.invalid(p + at, length);
    *i += length;
}

void readGb18030(Output& out, const Index& index, const uchar* p, qsizetype n, qsizetype* i)
{
    const qsizetype at = *i;
    if (at + 1 < n && between(p[at + 1], 0x30, 0x39)) {
        if (at + 2 == n) {
            out.invalid(p + at, 2);
            *i += 2;
            return;
        }
        if (!between(p[at + 2], 0x81, 0xFE) || (at + 3 < n && !between(p[at + 3], 0x30, 0x39))) {
            out.invalid(p + at, 1);   // the bytes after it are read again
            *i += 1;
            return;
        }
        if (at + 3 == n) {
            out.invalid(p + at, 3);
            *i += 3;
            return;
        }
        const uint32_t code = uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 | p[at + 3];
        const int pointer = fourBytePointer(code);
        const char32_t cp = pointer < kFourByteBmp                                     ? index.four[pointer]
                            : pointer >= kFourBytePlanes && pointer <= 1237575 ? char32_t(0x10000 + pointer - kFourBytePlanes)
                                                                                       : 0;
        if (cp)
            out.coded(cp, code);
        else
            out.invalid(p + at, 4);
        *i += 4;
        return;
    }
    readLeadTrail(out, index, p, n, i);
}

// ISO-2022-JP: escapes switch between ASCII, JIS X 0201 Roman and katakana, and JIS X 0208.
enum class JisState { Ascii, Roman, Katakana, Jis0208 };

// The state an escape at p switches to, if it is one.
std::optional<JisState> escapeAt(const uchar* p, qsizetype left)
{
    if (left < 3 || p[0] != 0x1B)
        return std::nullopt;
    if (p[1] == '(' && p[2] == 'B')
        return JisState::Ascii;
    if (p[1] == '(' && p[2] == 'J')
        return JisState::Roman;
    if (p[1] == '(' && p[2] == 'I')
        return JisState::Katakana;
    if (p[1] == '$' && (p[2] == '@' || p[2] == 'B'))
        return JisState::Jis0208;
    return std::nullopt;
}

void readIso2022Jp(Output& out, const Index& index, const uchar* p, qsizetype n)
{
    JisState state = JisState::Ascii;
    const auto invalid = [&](const uchar* bytes, qsizetype count) { out.invalid(bytes, count, uchar(state)); };
    qsizetype silent = -1;     // an escape nothing has been read after: the next one is an error
    bool afterError = false;   // so is each escape after that, until something is read
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        if (b == 0x1B) {
            const std::optional<JisState> to = escapeAt(p + i, n - i);
            if (!to) {
                invalid(p + i, 1);   // what follows is read again in the state before
                silent = -1;
                afterError = false;
                ++i;
                continue;
            }
            if (silent >= 0) {
                invalid(p + silent, i + 3 - silent);   // both escapes, so that both are written back
                silent = -1;
                afterError = true;
            } else if (afterError) {
                invalid(p + i, 3);
            } else {
                silent = i;
            }
            state = *to;
            i += 3;
            continue;
        }
        silent = -1;
        afterError = false;
        const bool shift = b == 0x0E || b == 0x0F;
        if (state == JisState::Jis0208) {
            if (!between(b, 0x21, 0x7E)) {
                invalid(p + i, 1);
                ++i;
            } else if (i + 1 == n || p[i + 1] == 0x1B) {
                invalid(p + i, 1);
                ++i;
            } else {
                const uint32_t code = uint32_t(b | 0x80) << 8 | (p[i + 1] | 0x80);
                const char32_t cp = between(p[i + 1], 0x21, 0x7E) ? index.two[code] : 0;
                if (cp)
                    out.coded(cp, code);
                else
                    invalid(p + i, 2);
                i += 2;
            }
            continue;
        }
        if (state == JisState::Katakana ? between(b, 0x21, 0x5F) : (b < 0x80 && !shift)) {
            const char32_t cp = state == JisState::Katakana         ? char32_t(0xFF61 - 0x21 + b)
                                : state == JisState::Roman && b == 0x5C ? char32_t(0x00A5)
                                : state == JisState::Roman && b == 0x7E ? char32_t(0x203E)
                                                                        : char32_t(b);
            out.character(cp);
        } else {
            invalid(p + i, 1);
        }
        ++i;
    }
}

// Bytes written in place into a block grown as it fills, not appended one at a time: each of a
// page's millions of bytes costs a store, not a call.
class ByteSink
{
public:
    explicit ByteSink(qsizetype expected) : m_bytes(std::max<qsizetype>(expected, 16), Qt::Uninitialized)
    {
        m_at = m_bytes.data();
        m_end = m_at + m_bytes.size();
    }

    ByteSink& operator+=(char c)
    {
        if (m_at == m_end)
            grow();
        *m_at++ = c;
        return *this;
    }
    ByteSink& operator+=(const char* bytes)
    {
        while (*bytes)
            *this += *bytes++;
        return *this;
    }

    qsizetype size() const { return m_at - m_bytes.constData(); }
    const char* constData() const { return m_bytes.constData(); }
    QByteArray take()
    {
        m_bytes.truncate(size());
        m_at = m_end = nullptr;
        return std::move(m_bytes);
    }

private:
    void grow()
    {
        const qsizetype at = size();
        m_bytes.resize(2 * m_bytes.size());
        m_at = m_bytes.data() + at;
        m_end = m_bytes.data() + m_bytes.size();
    }

    QByteArray m_bytes;
    char* m_at;
    char* m_end;
};

// The bytes of a code, high first.
void appendCode(ByteSink& out, uint32_t code)
{
    for (int shift = 24; shift > 0; shift -= 8)
        if ((code >> shift) != 0)
            out += char((code >> shift) & 0xFF);
    out += char(code & 0xFF);
}

// The form each character is written in as the text is written: a character read in several
// forms takes them in the order they were read (past the last, the last).
class FormsInTurn
{
public:
    explicit FormsInTurn(const Forms& forms)
    {
        m_inOrder.reserve(size_t(forms.characters().size()));
        for (const CharacterForms& character : forms.characters()) {
            m_slots.set(character.character(), qsizetype(m_inOrder.size()));
            m_inOrder.emplace_back(character);
        }
    }

    // 0 for a character read in no other form.
    uint32_t next(char32_t cp)
    {
        const qsizetype slot = m_slots.of(cp);
        return slot < 0 ? 0 : m_inOrder[size_t(slot)].next();
    }

private:
    CharacterSlots m_slots;   // into m_inOrder
    std::vector<CharacterForms::InOrder> m_inOrder;
};

// The single byte a character is written as in the charset, -1 for none.
int singleByte(Kind kind, char32_t cp)
{
    if (cp < 0x80)
        return int(cp);
    if (kind == Kind::ShiftJis && cp == 0x80)
        return 0x80;
    if (kind == Kind::ShiftJis && between(int(cp), 0xFF61, 0xFF9F))
        return int(cp - 0xFF61 + 0xA1);
    return -1;
}

// How far ISO-2022-JP held sequences give way to one 0xFF each (a byte invalid in every state,
// which changes none): an edit can leave an escape whose reading depended on the one before it.
enum class GiveWay { Parted, Escapes, All };

// Whether the held sequence that `cp` begins (it and the held characters after it that
// continue it) holds an ESC.
bool sequenceHoldsEscape(char32_t cp, QByteArrayView after)
{
    if (heldOf(cp).byte == 0x1B)
        return true;
    for (char32_t next; continuesSequence(cp, next = heldAt(after)); cp = next, after = after.sliced(kHeldUtf8Size))
        if (heldOf(next).byte == 0x1B)
            return true;
    return false;
}

QByteArray writeIso2022Jp(const Index& index, QByteArrayView utf8, const Forms& forms, bool* all, GiveWay giveWay)
{
    FormsInTurn inTurn(forms);
    ByteSink out(utf8.size());
    JisState state = JisState::Ascii;
    // A byte held on its own that what follows could join (a JIS X 0208 lead, an ESC): an
    // escape comes next, as one did where it was read.
    bool escapeNext = false;
    // The escape the reading took last, if it ends the bytes so far: one more right after it
    // would read as an error.
    const auto escapeEnding = [&] {
        return out.size() < 3 ? std::nullopt : escapeAt(reinterpret_cast<const uchar*>(out.constData()) + out.size() - 3, 3);
    };
    const auto switchTo = [&](JisState to) {
        if (state == to && !escapeNext)
            return;
        static constexpr const char* kEscapes[] = {"\x1B(B", "\x1B(J", "\x1B(I", "\x1B$B"};
        out += kEscapes[int(to)];
        state = to;
        escapeNext = false;
    };
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    char32_t before = 0;     // the last character, when held
    bool inParted = false;   // of what is left of a parted sequence
    for (qsizetype size = 1; p < end; p += size) {
        const int32_t cp = utf8::nextCodePoint(p, end, &size);
        const QByteArrayView after(p + size, end - p - size);
        const bool held = cp >= 0 && isHeld(char32_t(cp));
        const char32_t previous = std::exchange(before, held ? char32_t(cp) : 0);
        if (held) {
            // An invalid sequence goes back in the state it was read in, which decides what
            // its bytes are; an escape of its own needs none, and one written before it would
            // join it. What is left of a sequence an edit parted shows one box, but its bytes
            // meant something only whole (an escape cut): it is one byte invalid in every state.
            const Held h = heldOf(char32_t(cp));
            const bool begins = !continuesSequence(previous, char32_t(cp));
            const bool parted = begins
                                && (h.continues || giveWay == GiveWay::All
                                    || (giveWay == GiveWay::Escapes && sequenceHoldsEscape(char32_t(cp), after)));
            if (parted || (inParted && !begins)) {
                if (parted) {
                    if (escapeNext)
                        switchTo(state);
                    out += '\xFF';
                }
                inParted = true;
                continue;
            }
            inParted = false;
            if (begins && h.byte != 0x1B)
                switchTo(JisState(h.state));
            out += char(h.byte);
            escapeNext = begins && (h.byte == 0x1B || (state == JisState::Jis0208 && between(h.byte, 0x21, 0x7E)));
            if (const auto to = escapeEnding())
                state = *to;
            continue;
        }
        if (cp == 0x1B || cp == 0x0E || cp == 0x0F || cp < 0) {
            *all = false;   // a shift of its own would shift the reading
            switchTo(JisState::Ascii);
            out += '?';
            continue;
        }
        if (cp < 0x80) {
            // A line ends in ASCII, as mail and pages in this charset have it, unless that takes
            // an escape right after one the reading took.
            const bool lineEnd = (cp == '\n' || cp == '\r') && !escapeEnding();
            if (state == JisState::Roman && cp != 0x5C && cp != 0x7E && !lineEnd && !escapeNext) {
                out += char(cp);
                continue;
            }
            switchTo(JisState::Ascii);
            out += char(cp);
            continue;
        }
        if (cp == 0x00A5 || cp == 0x203E) {
            switchTo(JisState::Roman);
            out += cp == 0x00A5 ? '\x5C' : '\x7E';
            continue;
        }
        if (between(cp, 0xFF61, 0xFF9F)) {
            switchTo(JisState::Katakana);
            out += char(cp - 0xFF61 + 0x21);
            continue;
        }
        uint32_t code = inTurn.next(char32_t(cp));
        if (code == 0)
            code = index.code.value(char32_t(cp));
        if (code == 0 || code > 0xFFFF || code < 0xA1A1 || (code & 0xFF) < 0xA1) {
            *all = false;
            switchTo(JisState::Ascii);
            out += '?';
            continue;
        }
        switchTo(JisState::Jis0208);
        out += char((code >> 8) & 0x7F);
        out += char(code & 0x7F);
    }
    if (!escapeEnding())
        switchTo(JisState::Ascii);
    return out.take();
}

} // namespace

void CharacterForms::add(quint32 code)
{
    qsizetype index = m_codes.indexOf(code);
    if (index < 0) {
        index = m_codes.size();
        m_codes.append(code);
        while (m_codes.size() > (qsizetype(1) << m_bits))
            widen();
    }
    if (m_bits > 0) {
        const qsizetype bit = m_count * m_bits;
        if (bit / 64 == m_indexes.size())
            m_indexes.append(0);
        m_indexes[bit / 64] |= quint64(index) << (bit % 64);
    }
    ++m_count;
}

quint32 CharacterForms::codeOf(qsizetype n) const
{
    if (m_codes.isEmpty())
        return 0;
    return m_codes[m_bits == 0 ? 0 : indexAt(std::min(n, m_count - 1))];
}

qsizetype CharacterForms::indexAt(qsizetype n) const
{
    const size_t bit = size_t(n) * size_t(m_bits);
    return qsizetype((m_indexes[bit / 64] >> (bit % 64)) & ((quint64(1) << m_bits) - 1));
}

// One more code than the width holds: every index so far rewritten twice as wide (a width
// dividing 64 keeps each index within one word).
void CharacterForms::widen()
{
    const int bits = m_bits == 0 ? 1 : m_bits * 2;
    QList<quint64> wider((m_count * bits + 63) / 64);
    for (qsizetype n = 0; n < m_count && m_bits > 0; ++n) {
        const qsizetype bit = n * bits;
        wider[bit / 64] |= quint64(indexAt(n)) << (bit % 64);
    }
    m_indexes = std::move(wider);
    m_bits = bits;
}

CharacterForms::InOrder::InOrder(const CharacterForms& forms)
    : m_forms(&forms), m_bits(forms.m_bits), m_mask(forms.m_bits == 0 ? 0 : (quint64(1) << forms.m_bits) - 1)
{
    std::copy_n(forms.m_codes.begin(), std::min(forms.m_codes.size(), qsizetype(m_first.size())), m_first.begin());
}

// The word of indexes the next occurrences are in; past the last (or with one code), the one
// code from here on, for good.
void CharacterForms::InOrder::take()
{
    const CharacterForms& forms = *m_forms;
    if (m_bits == 0 || m_next >= forms.m_count) {
        m_first[0] = forms.codeOf(m_next);
        m_bits = 0;
        m_mask = 0;
        m_left = std::numeric_limits<qsizetype>::max();
        return;
    }
    // Words are taken whole, so the next one begins a word.
    m_word = forms.m_indexes[m_next * m_bits / 64];
    m_left = std::min(qsizetype(64 / m_bits), forms.m_count - m_next);
    m_next += m_left;
}

Forms::Forms(std::initializer_list<std::pair<char32_t, quint32>> read)
{
    QList<CharacterForms> characters;
    for (const auto& occurrence : read) {
        auto it = std::find_if(characters.begin(), characters.end(),
                               [&](const CharacterForms& f) { return f.character() == occurrence.first; });
        if (it == characters.end())
            it = characters.insert(characters.end(), CharacterForms(occurrence.first));
        it->add(occurrence.second);
    }
    *this = Forms(std::move(characters));
}

Forms::Forms(QList<CharacterForms> characters) : m_characters(std::move(characters))
{
    std::sort(m_characters.begin(), m_characters.end(),
              [](const CharacterForms& a, const CharacterForms& b) { return a.character() < b.character(); });
}

bool knows(const QByteArray& encoding)
{
    return charsetOf(encoding) != nullptr;
}

Reading read(const QByteArray& encoding, QByteArrayView bytes)
{
    const Charset* charset = charsetOf(encoding);
    if (!charset)
        return {};
    const Index& index = indexOf(*charset);
    Output out(*charset, index, bytes.size());
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    if (charset->kind == Kind::Iso2022Jp) {
        readIso2022Jp(out, index, p, n);
        return out.take();
    }
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        const int single = b < 0x80 ? b
                           : charset->kind == Kind::ShiftJis && b == 0x80          ? 0x80
                           : charset->kind == Kind::ShiftJis && between(b, 0xA1, 0xDF) ? 0xFF61 + b - 0xA1
                           : (charset->kind == Kind::Gbk || charset->kind == Kind::Gb18030) && b == 0x80 ? 0x20AC
                                                                                                       : -1;
        if (single >= 0) {
            if (single == 0x20AC)
                out.coded(char32_t(single), b);   // gb18030 writes it in two bytes
            else
                out.character(char32_t(single));
            ++i;
            continue;
        }
        switch (charset->kind) {
        case Kind::ShiftJis:
            if (between(b, 0x81, 0x9F) || between(b, 0xE0, 0xFC))
                readLeadTrail(out, index, p, n, &i);
            else
                out.invalid(p + i++, 1);
            break;
        case Kind::EucJp:
            if (b == 0x8F)
                readJisX0212(out, index, p, n, &i);
            else if (b == 0x8E || between(b, 0xA1, 0xFE))
                readLeadTrail(out, index, p, n, &i);
            else
                out.invalid(p + i++, 1);
            break;
        case Kind::Gbk:
        case Kind::Gb18030:
            if (between(b, 0x81, 0xFE))
                readGb18030(out, index, p, n, &i);
            else
                out.invalid(p + i++, 1);
            break;
        case Kind::Big5:
        case Kind::EucKr:
            if (between(b, 0x81, 0xFE))
                (charset->kind == Kind::Big5 ? readBig5 : readLeadTrail)(out, index, p, n, &i);
            else
                out.invalid(p + i++, 1);
            break;
        case Kind::Iso2022Jp:
            break;
        }
    }
    return out.take();
}

QByteArray write(const QByteArray& encoding, QByteArrayView utf8, const Forms& forms, bool* lossless)
{
    bool all = true;
    const Charset* charset = charsetOf(encoding);
    if (!charset) {
        if (lossless)
            *lossless = false;
        return {};
    }
    const Index& index = indexOf(*charset);
    if (charset->kind == Kind::Iso2022Jp) {
        QByteArray out = writeIso2022Jp(index, utf8, forms, &all, GiveWay::Parted);
        // Held sequences written whole in the state they were read in read as they did, but an
        // edit can cut one short, an ESC among them can join or part escapes, and one brought
        // from another charset may read as a character: the page is read back, and more held
        // sequences give way until it reads as it showed.
        if (all && holdsHeld(utf8)) {
            const auto shown = [](const QByteArray& text) { return withHeldAs(text, "\xEF\xBF\xBD"); };
            const QByteArray expected = shown(QByteArray::fromRawData(utf8.data(), utf8.size()));
            bool same = false;
            for (const GiveWay giveWay : {GiveWay::Parted, GiveWay::Escapes, GiveWay::All}) {
                if (giveWay != GiveWay::Parted) {
                    all = true;
                    out = writeIso2022Jp(index, utf8, forms, &all, giveWay);
                    if (!all)
                        break;
                }
                same = shown(read(encoding, out).utf8) == expected;
                if (same)
                    break;
            }
            // Read otherwise even with every held sequence given way: not saved as it shows,
            // so the caller asks rather than saves.
            all = all && same;
        }
        if (lossless)
            *lossless = all;
        return out;
    }
    FormsInTurn inTurn(forms);
    std::vector<HeldRun> runs;
    char32_t before = 0;   // the last character, when held
    ByteSink out(utf8.size());
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    for (qsizetype size = 1; p < end; p += size) {
        if (uchar(*p) < 0x80) {
            out += *p;
            size = 1;
            before = 0;
            continue;
        }
        const int32_t cp = utf8::nextCodePoint(p, end, &size);
        const char32_t previous = std::exchange(before, cp >= 0 && isHeld(char32_t(cp)) ? char32_t(cp) : 0);
        if (before) {
            if (continuesSequence(previous, before))
                ++runs.back().size;
            else
                runs.push_back({out.size(), 1});
            out += char(heldOf(before).byte);
            continue;
        }
        const int single = cp < 0 ? -1 : singleByte(charset->kind, char32_t(cp));
        if (single >= 0) {
            out += char(single);
            continue;
        }
        uint32_t code = cp < 0 ? 0 : inTurn.next(char32_t(cp));
        if (code == 0 && cp >= 0)
            code = codeFor(*charset, index, char32_t(cp));
        if (charset->kind == Kind::Big5 && p + size < end) {
            // A letter and mark that only one code writes together.
            qsizetype next = 0;
            const int32_t mark = utf8::nextCodePoint(p + size, end, &next);
            const auto pair = std::find_if(kBig5Pairs.begin(), kBig5Pairs.end(),
                                           [&](const Pair& x) { return x.first == char32_t(cp) && x.second == char32_t(mark); });
            if (pair != kBig5Pairs.end() && !index.code.contains(char32_t(mark))) {
                code = pair->code;
                size += next;
            }
        }
        if (code == 0) {
            all = false;
            out += '?';
            continue;
        }
        appendCode(out, code);
    }
    QByteArray bytes = out.take();
    keepApart(bytes, runs, [&](QByteArrayView b) { return read(encoding, b).utf8; });
    if (lossless)
        *lossless = all;
    return bytes;
}

}
