// Each multi-byte charset, chosen by the first byte: the rest read, written back and read
// again is the same text with the same invalid sequences, each one U+FFFD written as UTF-8.
// The bytes may differ: escapes, and a character read in two of its codes.
// The first byte also asks for up to four edits beside held bytes before the write, two bytes
// each after it: text typed after a held byte, or what stood after it deleted; and from 70 up,
// that the text then takes another order (lines sorted, the last line moved first, the words
// of each line reversed). Read again, the page shows what the edited text showed, and no held
// byte became a character on the way.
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

bool isHeld(char32_t cp)
{
    return cp >= kKeptByteBase && cp <= kKeptByteBase + 0xFF;
}

// `where` picks a held character, `what` the edit after it.
std::u32string edited(std::u32string text, uint8_t where, uint8_t what)
{
    std::vector<size_t> held;
    for (size_t i = 0; i < text.size(); ++i)
        if (isHeld(text[i]))
            held.push_back(i + 1);
    if (held.empty())
        return text;
    const size_t at = held[where % held.size()];
    if (what < 0x40) {
        if (at < text.size())
            text.erase(at, 1 + what % 2);
        return text;
    }
    if (what < 0x80) {
        // A character read elsewhere in the page, which the charset can write.
        const char32_t cp = text[size_t(what) * 7 % text.size()];
        if (!isHeld(cp))
            text.insert(at, 1, cp);
        return text;
    }
    const char* typed = kTyped[what % kTyped.size()];
    text.insert(at, std::u32string(typed, typed + std::char_traits<char>::length(typed)));
    return text;
}

std::vector<std::u32string> split(const std::u32string& text, char32_t at)
{
    std::vector<std::u32string> parts(1);
    for (const char32_t cp : text) {
        if (cp == at)
            parts.emplace_back();
        else
            parts.back() += cp;
    }
    return parts;
}

std::u32string joined(const std::vector<std::u32string>& parts, char32_t with)
{
    std::u32string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? std::u32string() : std::u32string(1, with)) + parts[i];
    return text;
}

std::u32string reordered(const std::u32string& text, int how)
{
    std::vector<std::u32string> lines = split(text, U'\n');
    if (how == 1) {
        std::sort(lines.begin(), lines.end());
    } else if (how == 2) {
        std::rotate(lines.rbegin(), lines.rbegin() + 1, lines.rend());
    } else {
        for (std::u32string& line : lines) {
            std::vector<std::u32string> words = split(line, U' ');
            std::reverse(words.begin(), words.end());
            line = joined(words, U' ');
        }
    }
    return joined(lines, U'\n');
}

QByteArray shown(const QByteArray& utf8, const Kept& held, const QByteArray& encoding)
{
    return withKeptBytesAs(utf8, held, "\xEF\xBF\xBD", nullptr, encoding);
}

// How many of the text's characters that could hold a byte are characters.
qsizetype characters(const QByteArray& utf8, const Kept& held)
{
    const std::u32string rest = QString::fromUtf8(withKeptBytesAs(utf8, held, {})).toStdU32String();
    return std::count_if(rest.begin(), rest.end(), isHeld);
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
    bool lossless = false;
    const QByteArray written = multibyte::write(encoding, read.utf8, read.forms, read.held, &lossless);
    if (!lossless)
        std::abort();
    const multibyte::Reading again = multibyte::read(encoding, written);
    if (again.utf8 != read.utf8 || again.held.bytes != read.held.bytes || again.errors != read.errors)
        std::abort();
    qsizetype count = 0;
    const QByteArray asUtf8 = withKeptBytesAs(read.utf8, read.held, "\xEF\xBF\xBD", &count, encoding);
    if (count != read.errors || shown(again.utf8, again.held, encoding) != asUtf8)
        std::abort();
    const int reorder = data[0] / 70;
    if (edits == 0 && reorder == 0)
        return 0;

    std::u32string text = QString::fromUtf8(read.utf8).toStdU32String();
    for (size_t i = 0; i < edits; ++i)
        text = edited(std::move(text), data[1 + 2 * i], data[2 + 2 * i]);
    QByteArray changed = QString::fromStdU32String(text).toUtf8();
    if (reorder != 0) {
        const qsizetype before = characters(changed, read.held);
        changed = QString::fromStdU32String(reordered(text, reorder)).toUtf8();
        if (characters(changed, read.held) != before)
            std::abort();
    }
    const QByteArray changedWritten = multibyte::write(encoding, changed, read.forms, read.held, &lossless);
    if (!lossless)
        return 0;   // an edit left a character with no code of its own (Big5's mark of a pair)
    const multibyte::Reading changedAgain = multibyte::read(encoding, changedWritten);
    if (shown(changedAgain.utf8, changedAgain.held, encoding) != shown(changed, read.held, encoding))
        std::abort();
    return 0;
}
