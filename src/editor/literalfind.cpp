#include "editor/literalfind.h"

#include "editor/wordrule.h"
#include "platform/text/kept.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace literalfind {

namespace {
// Bytes whose match starts are looked for at a time, between two words to the progress window.
constexpr qsizetype kStep = qsizetype(4) << 20;

constexpr std::array<uchar, 128> kAsciiFolded = [] {
    std::array<uchar, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[size_t(c)] = uchar(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return t;
}();

// The character of UTF-8 at p (`left` bytes there, the first not ASCII) and its length; 0 for
// bytes that are no character.
int decode(const uchar* p, qsizetype left, char32_t* cp)
{
    const uchar b = p[0];
    int length;
    char32_t c;
    char32_t least;
    if ((b & 0xE0) == 0xC0) {
        length = 2, c = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3, c = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4, c = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return 0;
    *cp = c;
    return length;
}

int encode(char32_t c, uchar* out)
{
    if (c < 0x80) {
        out[0] = uchar(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = uchar(0xC0 | (c >> 6));
        out[1] = uchar(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = uchar(0xE0 | (c >> 12));
        out[1] = uchar(0x80 | ((c >> 6) & 0x3F));
        out[2] = uchar(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = uchar(0xF0 | (c >> 18));
    out[1] = uchar(0x80 | ((c >> 12) & 0x3F));
    out[2] = uchar(0x80 | ((c >> 6) & 0x3F));
    out[3] = uchar(0x80 | (c & 0x3F));
    return 4;
}

// A stretch of text folded, with where its bytes came from: the folded bytes of what starts in
// [begin, begin + step) and of what follows up to `extra` bytes more. A character folded to a form
// of another length is a break in the offsets, noted; any other runs on as it was.
class FoldedWindow {
public:
    void fill(QByteArrayView text, qsizetype begin, qsizetype step, qsizetype extra)
    {
        const auto* in = reinterpret_cast<const uchar*>(text.data());
        const qsizetype size = text.size();
        m_length = 0;
        m_breaks.assign(1, {0, begin});
        m_stepEnd = -1;
        qsizetype i = begin;
        while (i < size) {
            if (m_stepEnd < 0 && i >= begin + step) {
                m_stepEnd = i;
                m_stepFolded = m_length;
            }
            // Bytes still to take: to the step's end, then the extra bytes after it.
            const qsizetype want = m_stepEnd < 0 ? begin + step - i : m_stepFolded + extra - m_length;
            if (want <= 0)
                break;
            reserve(std::min(want, size - i) + 4);
            uchar* out = m_buffer.data() + m_length;
            if (in[i] < 0x80) {
                const qsizetype stop = i + std::min(want, size - i);
                qsizetype k = i;
                while (k < stop && in[k] < 0x80)
                    *out++ = kAsciiFolded[in[k++]];
                m_length += k - i;
                i = k;
                continue;
            }
            char32_t c;
            const int length = decode(in + i, size - i, &c);
            if (length == 0) {
                *out = in[i];
                ++m_length;
                ++i;
                continue;
            }
            const char32_t f = QChar::toCaseFolded(c);
            const int written = f == c ? (std::memcpy(out, in + i, size_t(length)), length) : encode(f, out);
            m_length += written;
            i += length;
            if (written != length)
                m_breaks.push_back({m_length, i});
        }
        if (m_stepEnd < 0) {
            m_stepEnd = i;
            m_stepFolded = m_length;
        }
    }

    QByteArrayView bytes() const { return {reinterpret_cast<const char*>(m_buffer.data()), m_length}; }
    // The folded length of what starts before stepEnd(): a match starting there or later is the
    // next window's.
    qsizetype stepFolded() const { return m_stepFolded; }
    qsizetype stepEnd() const { return m_stepEnd; }
    // Where the folded character at `folded` came from in the text.
    qsizetype original(qsizetype folded) const
    {
        const auto after = std::upper_bound(m_breaks.begin(), m_breaks.end(), folded,
                                            [](qsizetype f, const std::pair<qsizetype, qsizetype>& b) { return f < b.first; });
        const auto& [at, from] = *std::prev(after);
        return from + (folded - at);
    }
    // Where the character at `original` in the text stands folded.
    qsizetype folded(qsizetype original) const
    {
        const auto after = std::upper_bound(m_breaks.begin(), m_breaks.end(), original,
                                            [](qsizetype o, const std::pair<qsizetype, qsizetype>& b) { return o < b.second; });
        const auto& [at, from] = *std::prev(after);
        return at + (original - from);
    }

private:
    void reserve(qsizetype more)
    {
        if (qsizetype(m_buffer.size()) < m_length + more)
            m_buffer.resize(size_t(std::max(m_length + more, qsizetype(m_buffer.size()) * 2)));
    }

    std::vector<uchar> m_buffer;
    qsizetype m_length = 0;
    std::vector<std::pair<qsizetype, qsizetype>> m_breaks;   // folded offset, text offset
    qsizetype m_stepEnd = 0;
    qsizetype m_stepFolded = 0;
};

const char* search(QByteArrayView in, qsizetype from, qsizetype to, const QByteArray& needle)
{
    if (to - from < needle.size())
        return nullptr;
    return static_cast<const char*>(
        ::memmem(in.data() + from, size_t(to - from), needle.constData(), size_t(needle.size())));
}
}

QByteArray folded(QByteArrayView utf8)
{
    FoldedWindow window;
    window.fill(utf8, 0, utf8.size(), 0);
    return window.bytes().toByteArray();
}

Literal::Literal(QStringView text, bool matchCase, bool wholeWord)
    : m_needle(text.toUtf8())
    , m_fold(!matchCase)
    , m_wholeWord(wholeWord)
{
    if (m_fold)
        m_needle = folded(m_needle);
}

bool Literal::isWhole(QByteArrayView bytes) const
{
    return (m_fold ? QByteArrayView(folded(bytes)) : bytes) == QByteArrayView(m_needle);
}

bool Literal::standsAlone(QByteArrayView text, qsizetype start, qsizetype end) const
{
    if (m_wholeWord && (wordrule::wordCharacterBefore(text, start) || wordrule::wordCharacterAt(text, end)))
        return false;
    return !vm::charsets::continuesAt(text, start) && !vm::charsets::continuesAt(text, end);
}

void Literal::scan(QByteArrayView text, qsizetype from, qsizetype lastStart, const std::function<bool(ByteRange)>& visit,
                   const std::function<void(qint64)>& progress) const
{
    if (m_needle.isEmpty())
        return;
    const qsizetype n = m_needle.size();
    // A step at least as long as what is found, so each byte is gone through at most twice.
    const qsizetype step = std::max(kStep, n);
    FoldedWindow window;
    for (qsizetype pos = std::max<qsizetype>(from, 0); pos <= lastStart && pos < text.size();) {
        QByteArrayView in;
        qsizetype limit;   // a match starting here or later is the next step's
        qsizetype stepEnd;
        if (m_fold) {
            window.fill(text, pos, step, n - 1);
            in = window.bytes();
            limit = window.stepFolded();
            stepEnd = window.stepEnd();
        } else {
            stepEnd = std::min(text.size(), pos + step);
            in = text.sliced(pos, std::min(text.size(), stepEnd + n - 1) - pos);
            limit = stepEnd - pos;
        }
        const auto original = [&](qsizetype at) { return m_fold ? window.original(at) : pos + at; };
        qsizetype next = stepEnd;
        for (qsizetype at = 0; const char* hit = search(in, at, in.size(), m_needle);) {
            const qsizetype found = hit - in.data();
            if (found >= limit)
                break;
            const ByteRange match{original(found), original(found + n)};
            if (match.start > lastStart)
                return;
            if (!standsAlone(text, match.start, match.end)) {
                // A whole word starts only after a character that is none of a word: the starts
                // before the next such character are passed over at once, so a long run of
                // letters holding the text over and over is gone through once.
                int length = 1;
                const bool inWord = wordrule::wordCharacterAt(text, match.start, &length);
                qsizetype skip = match.start + length;
                if (m_wholeWord && inWord) {
                    skip = wordrule::wordEnd(text, skip);
                    wordrule::wordCharacterAt(text, skip, &length);
                    skip = std::min(text.size(), skip + length);
                }
                // A run going on past this step is not gone through again by the next.
                next = std::max(next, skip);
                at = std::max(found + 1, m_fold ? window.folded(skip) : skip - pos);
                continue;
            }
            if (!visit(match))
                return;
            at = found + n;
            next = std::max(stepEnd, match.end);
        }
        pos = next;
        if (progress)
            progress(std::min(pos, text.size()));
    }
}

std::optional<ByteRange> findForward(QByteArrayView text, qsizetype from, const Literal& literal, bool wrap,
                                     const Progress& progress)
{
    from = std::clamp<qsizetype>(from, 0, text.size());
    std::optional<ByteRange> found;
    const auto first = [&found](ByteRange m) {
        found = m;
        return false;
    };
    // The bytes after `from`, then those before it.
    const qint64 total = wrap ? text.size() : text.size() - from;
    literal.scan(text, from, text.size(), first, [&](qint64 at) {
        if (progress)
            progress(at - from, total);
    });
    if (found || !wrap)
        return found;
    literal.scan(text, 0, from, first, [&](qint64 at) {
        if (progress)
            progress(text.size() - from + std::min<qint64>(at, from), total);
    });
    return found;
}

std::optional<ByteRange> findBackward(QByteArrayView text, qsizetype from, const Literal& literal, bool wrap,
                                      const Progress& progress)
{
    from = std::clamp<qsizetype>(from, 0, text.size());
    std::optional<ByteRange> last;
    const auto lastEndingBy = [&](qsizetype floor, qsizetype end, qint64 before) {
        literal.scan(
            text, floor, end,
            [&](ByteRange m) {
                if (m.end > end)
                    return false;
                last = m;
                return true;
            },
            [&](qint64 at) {
                if (progress)
                    progress(before + std::min<qint64>(at, end) - floor, text.size());
            });
    };
    lastEndingBy(0, from, 0);
    // Round from the end: the last match of all, one the anchor stands inside included.
    if (!last && wrap)
        lastEndingBy(0, text.size(), 0);
    return last;
}

void forEachMatch(QByteArrayView text, const Literal& literal, const std::function<void(ByteRange)>& visit,
                  const Progress& progress)
{
    literal.scan(
        text, 0, text.size(),
        [&visit](ByteRange m) {
            visit(m);
            return true;
        },
        [&](qint64 at) {
            if (progress)
                progress(at, text.size());
        });
}

}
