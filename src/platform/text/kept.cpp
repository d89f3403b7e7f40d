#include "platform/text/kept.h"

#include <cstring>

namespace vm::charsets {

qsizetype nextHeld(QByteArrayView utf8, qsizetype from)
{
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    for (const char* p = begin + std::min(from, utf8.size()); p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\xF4', size_t(end - p)));
        if (!p)
            return -1;
        if (heldAt(QByteArrayView(p, end - p)))
            return p - begin;
    }
    return -1;
}

bool holdsHeld(QStringView text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() && isHeld(QChar::surrogateToUcs4(text[i], text[i + 1])))
            return true;
    return false;
}

HeldCount countHeld(QByteArrayView utf8)
{
    HeldCount count;
    for (qsizetype at = nextHeld(utf8); at >= 0; at = nextHeld(utf8, at + kHeldUtf8Size)) {
        ++count.characters;
        count.sequences += !continuesAt(utf8, at);
    }
    return count;
}

QByteArray withHeldAs(const QByteArray& utf8, QByteArrayView replacement, bool eachCharacter, QList<QByteArray>* stoodFor)
{
    qsizetype at = nextHeld(utf8);
    if (at < 0)
        return utf8;
    QByteArray out;
    out.reserve(utf8.size());
    qsizetype from = 0;
    for (; at >= 0; at = nextHeld(utf8, at + kHeldUtf8Size)) {
        const bool continues = !eachCharacter && continuesAt(utf8, at);
        out += QByteArrayView(utf8).sliced(from, at - from);
        if (!continues) {
            out += replacement;
            if (stoodFor)
                stoodFor->append(QByteArray());
        }
        if (stoodFor)
            stoodFor->last() += QByteArrayView(utf8).sliced(at, kHeldUtf8Size);
        from = at + kHeldUtf8Size;
    }
    out += QByteArrayView(utf8).sliced(from);
    return out;
}
}
