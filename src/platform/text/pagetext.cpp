#include "platform/text/pagetext.h"

#include "platform/text/utf8held.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>

namespace vm::pagetext {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool loneSurrogateAt(QByteArrayView utf8, qsizetype at)
{
    return utf8.size() - at >= 3 && uchar(utf8[at]) == 0xED && (uchar(utf8[at + 1]) & 0xE0) == 0xA0
        && (uchar(utf8[at + 2]) & 0xC0) == 0x80;
}

// Walks the bytes as text() reads them: each stretch of valid UTF-8, then what stops it.
template<typename Valid, typename Lone, typename Stray>
void walk(QByteArrayView utf8, Valid valid, Lone lone, Stray stray)
{
    for (qsizetype at = 0; at < utf8.size();) {
        const qsizetype length = charsets::utf8held::firstInvalid(utf8.sliced(at));
        if (length > 0)
            valid(utf8.sliced(at, length));
        at += length;
        if (at == utf8.size())
            break;
        if (loneSurrogateAt(utf8, at)) {
            lone(char16_t(0xD000 | ((uchar(utf8[at + 1]) & 0x3F) << 6) | (uchar(utf8[at + 2]) & 0x3F)));
            at += 3;
        } else {
            stray();
            ++at;
        }
    }
}

}

QString text(QByteArrayView utf8, LoneSurrogate lone)
{
    // A U+FEFF first is the page's, not a mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    // Never more units than bytes.
    QString out(utf8.size(), Qt::Uninitialized);
    QChar* write = decoder.appendToBuffer(out.data(), utf8);
    // Only an invalid sequence, or a U+FFFD of the page's own, reads as U+FFFD: else done in one
    // go, the most of pages.
    if (!QStringView(out.constData(), write - out.constData()).contains(QChar(kReplacement))) {
        out.truncate(write - out.constData());
        return out;
    }
    write = out.data();
    walk(
        utf8, [&](QByteArrayView valid) { write = decoder.appendToBuffer(write, valid); },
        [&](char16_t unit) {
            switch (lone) {
            case LoneSurrogate::Unit:
                *write++ = QChar(unit);
                break;
            case LoneSurrogate::Replacement:
                *write++ = QChar(kReplacement);
                break;
            case LoneSurrogate::EachByte:
                for (int i = 0; i < 3; ++i)
                    *write++ = QChar(kReplacement);
                break;
            }
        },
        [&] { *write++ = QChar(kReplacement); });
    out.truncate(write - out.constData());
    return out;
}

qsizetype units(QByteArrayView utf8, LoneSurrogate lone)
{
    qsizetype n = 0;
    walk(
        utf8,
        [&n](QByteArrayView valid) {
            // A unit for each byte but a continuation byte (10xxxxxx), one more for the lead of a
            // character past U+FFFF (11110xxx); eight bytes at a time.
            constexpr std::uint64_t kHigh = 0x8080808080808080u;
            // How many bytes have their high bit set, the others clear: summed by one multiply.
            const auto count = [](std::uint64_t high) { return qsizetype(((high >> 7) * 0x0101010101010101u) >> 56); };
            n += valid.size();
            qsizetype i = 0;
            for (; i + 8 <= valid.size(); i += 8) {
                std::uint64_t w;
                std::memcpy(&w, valid.data() + i, 8);
                n -= count(w & ~(w << 1) & kHigh);
                n += count(w & (w << 1) & (w << 2) & (w << 3) & kHigh);
            }
            for (; i < valid.size(); ++i)
                n += -qsizetype((uchar(valid[i]) & 0xC0) == 0x80) + (uchar(valid[i]) >= 0xF0);
        },
        [&](char16_t) { n += lone == LoneSurrogate::EachByte ? 3 : 1; }, [&n] { ++n; });
    return n;
}

QByteArray bytes(QStringView text)
{
    if (text.isValidUtf16())
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size() * 3);
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        out += text.sliced(from, i - from).toUtf8();
        const char16_t unit = c.unicode();
        out += char(0xED);
        out += char(0x80 | ((unit >> 6) & 0x3F));
        out += char(0x80 | (unit & 0x3F));
        from = i + 1;
    }
    out += text.sliced(from).toUtf8();
    return out;
}

}
