/*
 * Measures a text about to enter the page and, for UTF-8, rewrites its line ends. Both shapeOf()
 * overloads run one template, over bytes or UTF-16 units, and differ in how bytesOf() sizes a
 * unit. withLineEnds() follows the same rules for breaks and NUL and reserves its buffer from that
 * count, so the two must change together.
 */
#include "editor/pastedtext.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace pastedtext {

namespace {

QByteArrayView lineEnd(EolMode eolMode)
{
    // Any other mode, -1 included, falls to CRLF; callers leave the result unused for -1.
    return eolMode == QsciScintillaBase::SC_EOL_CR ? "\r" : eolMode == QsciScintillaBase::SC_EOL_LF ? "\n" : "\r\n";
}

// Through unsigned char, so byte 0xC3 gives 0x00C3 and not 0xFFC3 where char is signed.
char16_t code(char c) { return char16_t(static_cast<unsigned char>(c)); }
char16_t code(QChar c) { return c.unicode(); }

// UTF-8 bytes of the unit at `at`, which moves past it: one byte of UTF-8, or a UTF-16 code unit
// (a pair four bytes, a lone surrogate the '?' QString::toUtf8 makes of it).
int bytesOf(const char*& at, const char*)
{
    ++at;
    return 1;
}

int bytesOf(const QChar*& at, const QChar* end)
{
    const char16_t u = (at++)->unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (!QChar::isSurrogate(u))
        return 3;
    if (QChar::isHighSurrogate(u) && at < end && at->isLowSurrogate()) {
        ++at;
        return 4;
    }
    return 1;
}

template <typename Unit>
Shape shapeOfUnits(const Unit* at, const Unit* end, EolMode eolMode)
{
    // With -1 the text is not cut, and a NUL counts as an ordinary unit.
    if (eolMode >= 0)
        end = std::find_if(at, end, [](Unit u) { return code(u) == 0; });
    const qint64 eol = lineEnd(eolMode).size();
    Shape shape;
    qint64 line = 0;
    qint64 pendingBreaks = 0;
    while (at < end) {
        const char16_t u = code(*at);
        if (u != '\r' && u != '\n') {
            const int size = bytesOf(at, end);
            line += size;
            shape.rowBytes += size;
            shape.longestLine = std::max(shape.longestLine, line);
            // Breaks are added only once text follows them, which drops the trailing ones:
            // "ab\r\n\nc\n" made CRLF gives rowBytes 3, rowBreaks 2 and bytes 9.
            shape.rowBreaks += std::exchange(pendingBreaks, 0);
            continue;
        }
        const bool pair = u == '\r' && at + 1 < end && code(at[1]) == '\n';
        shape.bytes += eolMode >= 0 ? eol : pair ? 2 : 1;
        at += pair ? 2 : 1;
        ++pendingBreaks;
        line = 0;
    }
    shape.bytes += shape.rowBytes;
    return shape;
}

}

Shape shapeOf(QByteArrayView utf8, EolMode eolMode)
{
    return shapeOfUnits(utf8.data(), utf8.data() + utf8.size(), eolMode);
}

Shape shapeOf(QStringView text, EolMode eolMode)
{
    return shapeOfUnits(text.data(), text.data() + text.size(), eolMode);
}

QByteArray withLineEnds(const QByteArray& text, EolMode eolMode)
{
    if (eolMode < 0)
        return text;
    const QByteArrayView eol = lineEnd(eolMode);
    const qsizetype nul = text.indexOf('\0');
    const char* at = text.constData();
    const char* const end = at + (nul < 0 ? text.size() : nul);
    QByteArray out;
    out.reserve(shapeOf(QByteArrayView(text), eolMode).bytes);
    while (at < end) {
        const char* next = at;
        while (next < end && *next != '\r' && *next != '\n')
            ++next;
        out.append(at, next - at);
        if (next == end)
            break;
        out.append(eol);
        // CR LF is one break, but LF CR is two, as in the count.
        at = next + (*next == '\r' && next + 1 < end && next[1] == '\n' ? 2 : 1);
    }
    return out;
}

}
