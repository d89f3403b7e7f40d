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

HeldCount countHeld(QByteArrayView utf8)
{
    HeldCount count;
    qsizetype after = -1;   // just past the last held character
    for (qsizetype at = nextHeld(utf8); at >= 0; at = nextHeld(utf8, at + kHeldUtf8Size)) {
        ++count.characters;
        count.sequences += !(at == after && heldOf(heldAt(utf8.sliced(at))).continues);
        after = at + kHeldUtf8Size;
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
    qsizetype after = -1;
    for (; at >= 0; at = nextHeld(utf8, at + kHeldUtf8Size)) {
        const bool continues = !eachCharacter && at == after && heldOf(heldAt(QByteArrayView(utf8).sliced(at))).continues;
        out += QByteArrayView(utf8).sliced(from, at - from);
        if (!continues) {
            out += replacement;
            if (stoodFor)
                stoodFor->append(QByteArray());
        }
        if (stoodFor)
            stoodFor->last() += QByteArrayView(utf8).sliced(at, kHeldUtf8Size);
        from = after = at + kHeldUtf8Size;
    }
    out += QByteArrayView(utf8).sliced(from);
    return out;
}
}
