// Each multi-byte charset, chosen by the first byte: the rest read, written back and read
// again is the same text with the same invalid sequences, each one U+FFFD written as UTF-8.
// The bytes may differ: escapes, and a character read in two of its codes.
// The first byte also asks for up to four edits before the write, two bytes each after it, and
// from 70 up that the text then takes another order (lines sorted, the last line moved first,
// the words of each line reversed). The edits are made to a plain list of tokens, a character or
// a box with its bytes: a token deleted, repeated, moved, or text typed after it; the first byte
// of a box deleted (with the text between it and the box before it, too), a later byte deleted,
// or a letter typed inside one, which parts it in two. What the written page reads as, read by a
// decoder written apart from the program's (referencereading.h), must be what the tokens read
// as, each box one U+FFFD: the expectation comes from the tokens, never from the writer.
#include "platform/text/charsets.h"
#include "platform/text/multibytetables.h"

#include "referencereading.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace vm::charsets;

namespace {

constexpr std::array<const char*, 6> kTyped = {"AB", "0", " ", "\r\n", "@~", "\\"};

// A character, or a box: an invalid sequence's held characters. A box an edit cut into keeps no
// mark of where its sequence began or ended there: two such cut ends met read as one sequence.
struct Token {
    std::u32string text;
    bool cutAtStart = false;   // its first byte was not its sequence's first
    bool cutAtEnd = false;     // nor its last byte the last

    bool operator==(const Token& other) const { return text == other.text; }
};
using Tokens = std::vector<Token>;

bool isBox(const Token& token)
{
    return isHeld(token.text.front());
}

Token character(char32_t cp)
{
    return Token{std::u32string(1, cp)};
}

// The reading's tokens: a held character the reader marked as continuing joins the box before it.
Tokens tokensOf(const std::u32string& text)
{
    Tokens tokens;
    for (const char32_t cp : text) {
        if (isHeld(cp) && heldOf(cp).continues && !tokens.empty() && isBox(tokens.back()))
            tokens.back().text += cp;
        else
            tokens.push_back(character(cp));
    }
    return tokens;
}

std::u32string textOf(const Tokens& tokens)
{
    std::u32string text;
    for (const Token& token : tokens)
        text += token.text;
    return text;
}

// What a reader sees: each box one U+FFFD, but a box cut at its start right after one cut at
// its end, which nothing tells apart from the rest of that one.
std::u32string seen(const Tokens& tokens)
{
    std::u32string text;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (!isBox(token))
            text += token.text;
        else if (!(i > 0 && isBox(tokens[i - 1]) && tokens[i - 1].cutAtEnd && token.cutAtStart))
            text += U'\uFFFD';
    }
    return text;
}

// `where` picks a token (odd: a box), `what` the edit.
void edit(Tokens& tokens, uint8_t where, uint8_t what)
{
    std::vector<size_t> boxes;
    for (size_t i = 0; i < tokens.size(); ++i)
        if (isBox(tokens[i]))
            boxes.push_back(i);
    if (tokens.empty())
        return;
    const size_t at = (where & 1) && !boxes.empty() ? boxes[(where >> 1) % boxes.size()] : (where >> 1) % tokens.size();
    const size_t to = size_t(what) * 7 % (tokens.size() + 1);
    if (what >= 0x20 && what < 0x28 && isBox(tokens[at])) {
        // Its first byte deleted; from 0x24 the text back to the box before it too, which it
        // then stands right after.
        size_t from = at;
        if (what >= 0x24) {
            const auto before = std::find_if(tokens.rbegin() + long(tokens.size() - at), tokens.rend(), isBox);
            if (before != tokens.rend())
                from = size_t(tokens.rend() - before);
        }
        Token& box = tokens[at];
        box.text.erase(0, 1);
        box.cutAtStart = true;
        tokens.erase(tokens.begin() + long(from), tokens.begin() + long(box.text.empty() ? at + 1 : at));
    } else if (what >= 0x28 && what < 0x30 && isBox(tokens[at]) && tokens[at].text.size() > 1) {
        // A byte after the first of a longer box deleted: what is left is still one box.
        Token& box = tokens[at];
        const size_t byte = 1 + what % (box.text.size() - 1);
        box.cutAtEnd = box.cutAtEnd || byte + 1 == box.text.size();
        box.text.erase(byte, 1);
    } else if (what >= 0x58 && what < 0x60 && isBox(tokens[at]) && tokens[at].text.size() > 1) {
        // A letter typed inside a box parts it in two.
        const size_t cut = 1 + what % (tokens[at].text.size() - 1);
        Token rest{tokens[at].text.substr(cut), true, tokens[at].cutAtEnd};
        tokens[at].text.resize(cut);
        tokens[at].cutAtEnd = true;
        tokens.insert(tokens.begin() + long(at + 1), {character(U'A'), std::move(rest)});
    } else if (what < 0x30) {
        tokens.erase(tokens.begin() + long(at));
    } else if (what < 0x60) {
        tokens.insert(tokens.begin() + long(to), Token(tokens[at]));
    } else if (what < 0x90) {
        Token moved = tokens[at];
        tokens.erase(tokens.begin() + long(at));
        tokens.insert(tokens.begin() + long(std::min(to, tokens.size())), std::move(moved));
    } else if (what < 0xC0) {
        // A character read elsewhere in the page, which the charset can write.
        const Token& other = tokens[size_t(what) * 13 % tokens.size()];
        if (!isBox(other))
            tokens.insert(tokens.begin() + long(at + 1), other);
    } else {
        const char* typed = kTyped[what % kTyped.size()];
        for (size_t i = 0; typed[i]; ++i)
            tokens.insert(tokens.begin() + long(at + 1 + i), character(char32_t(typed[i])));
    }
}

std::vector<Tokens> split(const Tokens& tokens, char32_t at)
{
    std::vector<Tokens> parts(1);
    for (const Token& token : tokens) {
        if (token == character(at))
            parts.emplace_back();
        else
            parts.back().push_back(token);
    }
    return parts;
}

Tokens joined(const std::vector<Tokens>& parts, char32_t with)
{
    Tokens tokens;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            tokens.push_back(character(with));
        tokens.insert(tokens.end(), parts[i].begin(), parts[i].end());
    }
    return tokens;
}

Tokens reordered(const Tokens& tokens, int how)
{
    std::vector<Tokens> lines = split(tokens, U'\n');
    if (how == 1) {
        std::sort(lines.begin(), lines.end(), [](const Tokens& a, const Tokens& b) { return textOf(a) < textOf(b); });
    } else if (how == 2) {
        std::rotate(lines.rbegin(), lines.rbegin() + 1, lines.rend());
    } else {
        for (Tokens& line : lines) {
            std::vector<Tokens> words = split(line, U' ');
            std::reverse(words.begin(), words.end());
            line = joined(words, U' ');
        }
    }
    return joined(lines, U'\n');
}

std::u32string decoded(const QByteArray& utf8)
{
    return QString::fromUtf8(utf8).toStdU32String();
}

// What one code reads as, for the reference decoder: as the system converter reads it alone, but
// where browsers read it otherwise (the tables the program is built from, checked against
// Chromium's reading of every code elsewhere), never through the program's reader.
char32_t codeReading(const char* encoding, uint32_t code)
{
    const QByteArrayView name = QByteArrayView(encoding) == "GBK" ? "gb18030" : encoding;
    const auto table = std::find_if(kMultiByteTables.begin(), kMultiByteTables.end(),
                                    [&](const MultiByteTable& t) { return name == t.encoding; });
    if (table == kMultiByteTables.end())
        std::abort();
    if (code > 0xFFFFFF) {
        // gb18030's four-byte codes: the planes beyond the BMP by their pointer; no code past them.
        const int pointer = ((((int(code >> 24) - 0x81) * 10 + int((code >> 16) & 0xFF) - 0x30) * 126
                              + int((code >> 8) & 0xFF) - 0x81) * 10) + int(code & 0xFF) - 0x30;
        if (pointer >= 189000 && pointer <= 1237575)
            return char32_t(0x10000 + pointer - 189000);
        if (pointer > 39419)
            return 0;
    }
    const auto mended = std::find_if(table->mended.begin(), table->mended.end(),
                                     [&](const CodeReading& r) { return r.code == code; });
    if (mended != table->mended.end())
        return mended->point;
    static std::map<std::pair<const char*, uint32_t>, char32_t> read;
    const auto known = read.find({table->converter, code});
    if (known != read.end())
        return known->second;
    char in[4];
    size_t left = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((code >> shift) != 0)
            in[left++] = char((code >> shift) & 0xFF);
    char32_t out[2] = {};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t room = sizeof out;
    const iconv_t cd = iconv_open("UTF-32LE", table->converter);
    if (cd == reinterpret_cast<iconv_t>(-1))
        std::abort();
    const bool one = iconv(cd, &src, &left, &dst, &room) != size_t(-1) && left == 0 && room == sizeof out - 4;
    iconv_close(cd);
    return read[{table->converter, code}] = one ? out[0] : 0;
}

std::u32string referenceReading(const QByteArray& encoding, const QByteArray& bytes)
{
    return reference::read(encoding.constData(), std::string_view(bytes.constData(), size_t(bytes.size())), codeReading);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::array<QByteArray, 7> kCharsets = {"Shift_JIS", "EUC-JP", "ISO-2022-JP", "GBK",
                                                        "gb18030",   "Big5",   "EUC-KR"};
    if (size == 0)
        return 0;
    const QByteArray& encoding = kCharsets[data[0] % kCharsets.size()];
    const size_t edits = std::min<size_t>(data[0] / kCharsets.size() % 5, (size - 1) / 2);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1 + 2 * edits), qsizetype(size - 1 - 2 * edits));
    const multibyte::Reading read = multibyte::read(encoding, bytes);
    // A gb18030 code of a character from the range that holds bytes: such a file is refused at
    // the open, as its characters would be saved as boxes.
    if (countHeld(read.utf8).characters != read.held)
        return 0;
    const Tokens tokens = tokensOf(decoded(read.utf8));
    if (qsizetype(std::count_if(tokens.begin(), tokens.end(), isBox)) != read.errors)
        std::abort();
    // The reader reads as the reference does.
    if (referenceReading(encoding, bytes) != seen(tokens))
        std::abort();
    bool lossless = false;
    const QByteArray written = multibyte::write(encoding, read.utf8, read.forms, &lossless);
    if (!lossless)
        std::abort();
    const multibyte::Reading again = multibyte::read(encoding, written);
    if (again.utf8 != read.utf8 || again.held != read.held || again.errors != read.errors)
        std::abort();
    const int reorder = data[0] / 70;
    if (edits == 0 && reorder == 0)
        return 0;

    Tokens changed = tokens;
    for (size_t i = 0; i < edits; ++i)
        edit(changed, data[1 + 2 * i], data[2 + 2 * i]);
    if (reorder != 0)
        changed = reordered(changed, reorder);
    const QByteArray changedWritten =
        multibyte::write(encoding, QString::fromStdU32String(textOf(changed)).toUtf8(), read.forms, &lossless);
    if (!lossless)
        return 0;   // an edit left a character with no code of its own (Big5's mark of a pair)
    if (referenceReading(encoding, changedWritten) != seen(changed))
        std::abort();
    return 0;
}
