// Each multi-byte charset, chosen by the first byte: the rest read, written back and read
// again is the same text with the same invalid sequences, each one U+FFFD written as UTF-8.
// The bytes may differ: escapes, and a character read in two of its codes.
// The first byte also asks for up to four edits before the write, two bytes each after it, and
// from 70 up that the text then takes another order (lines sorted, the last line moved first,
// the words of each line reversed). The edits are made to a plain list of tokens, a character or
// a box with its bytes: a token deleted, repeated, moved, or text typed after it; a byte of a box
// but its first deleted, or a letter typed inside one, which parts it in two. What the
// written page reads as must be what the tokens read as, each box one U+FFFD: the expectation
// comes from the tokens, never from the writer.
#include "platform/text/charsets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vm::charsets;

namespace {

constexpr std::array<const char*, 6> kTyped = {"AB", "0", " ", "\r\n", "@~", "\\"};

// A character, or a box: an invalid sequence's held characters.
using Token = std::u32string;
using Tokens = std::vector<Token>;

bool isBox(const Token& token)
{
    return isHeld(token.front());
}

// The reading's tokens: a held character that continues the one before it joins its box.
Tokens tokensOf(const std::u32string& text)
{
    Tokens tokens;
    for (const char32_t cp : text) {
        if (isHeld(cp) && heldOf(cp).continues && !tokens.empty() && isBox(tokens.back()))
            tokens.back() += cp;
        else
            tokens.push_back(Token(1, cp));
    }
    return tokens;
}

std::u32string textOf(const Tokens& tokens)
{
    std::u32string text;
    for (const Token& token : tokens)
        text += token;
    return text;
}

// What a reader sees: each box one U+FFFD.
std::u32string seen(const Tokens& tokens)
{
    std::u32string text;
    for (const Token& token : tokens)
        text += isBox(token) ? std::u32string(1, U'\uFFFD') : token;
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
    if (what >= 0x28 && what < 0x30 && isBox(tokens[at]) && tokens[at].size() > 1) {
        // A byte after the first of a longer box deleted: what is left is still one box.
        Token& box = tokens[at];
        box.erase(box.begin() + long(1 + what % (box.size() - 1)));
    } else if (what >= 0x58 && what < 0x60 && isBox(tokens[at]) && tokens[at].size() > 1) {
        // A letter typed inside a box parts it in two.
        const size_t cut = 1 + what % (tokens[at].size() - 1);
        Token rest = tokens[at].substr(cut);
        tokens[at].resize(cut);
        tokens.insert(tokens.begin() + long(at + 1), {Token(1, U'A'), std::move(rest)});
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
            tokens.insert(tokens.begin() + long(at + 1 + i), Token(1, char32_t(typed[i])));
    }
}

std::vector<Tokens> split(const Tokens& tokens, char32_t at)
{
    std::vector<Tokens> parts(1);
    for (const Token& token : tokens) {
        if (token == Token(1, at))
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
            tokens.push_back(Token(1, with));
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
    bool lossless = false;
    const QByteArray written = multibyte::write(encoding, read.utf8, read.forms, &lossless);
    if (!lossless)
        std::abort();
    const multibyte::Reading again = multibyte::read(encoding, written);
    if (again.utf8 != read.utf8 || again.held != read.held || again.errors != read.errors)
        std::abort();
    const Tokens tokens = tokensOf(decoded(read.utf8));
    if (qsizetype(std::count_if(tokens.begin(), tokens.end(), isBox)) != read.errors)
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
    // A box whose first byte continues a sequence, right after another box, continues it: the
    // part of a box parted by a letter joins the first part again when the letter goes.
    if (seen(tokensOf(decoded(multibyte::read(encoding, changedWritten).utf8))) != seen(tokensOf(textOf(changed))))
        std::abort();
    return 0;
}
