/*
 * Finds, counts and replaces held characters in UTF-8 text, and settles the bytes they are written
 * back as. The UTF-8 functions all step through the text with nextHeld() and let continuesAt()
 * decide where one invalid sequence ends and the next begins. keepApart() works on the charset's
 * bytes instead, editing them in place, and needs its runs in ascending order without overlap.
 */
#include "platform/text/kept.h"

#include <cstring>

namespace vm::charsets {

qsizetype nextHeld(QByteArrayView utf8, qsizetype from)
{
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    // A `from` past the end is clamped, so the search then just finds nothing. An F4 that starts
    // another character is stepped over by one byte.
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
        // Only a character that starts a sequence adds one: a continued lead and its continuing
        // trail give 2 characters, 1 sequence.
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
        // The list has an entry by now, since the first held character found has none before it to
        // continue.
        if (stoodFor)
            stoodFor->last() += QByteArrayView(utf8).sliced(at, kHeldUtf8Size);
        from = at + kHeldUtf8Size;
    }
    out += QByteArrayView(utf8).sliced(from);
    return out;
}

namespace {
// How many bytes after a run its reading can depend on, with room to spare.
constexpr qsizetype kLookahead = 8;
}

void keepApart(QByteArray& out, const std::vector<HeldRun>& runs, const std::function<QByteArray(QByteArrayView)>& read)
{
    std::vector<bool> dropped;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const QByteArray bytes = out.sliced(run->at, run->size);
        QByteArray after;
        for (qsizetype at = run->at + run->size; at < out.size() && after.size() < kLookahead; ++at)
            if (dropped.empty() || !dropped[size_t(at)])
                after += out[at];
        QByteArray shown;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            appendHeld(shown, heldCharacter(uchar(bytes[i]), i > 0, i + 1 < bytes.size()));
        // In GBK, a held 81 before a typed A reads as one character, not as a held byte and A, so
        // the run fails.
        if (read(bytes + after) == shown + read(after))
            continue;
        if (dropped.empty())
            dropped.resize(size_t(out.size()));
        // Dropped bytes are only marked, so the positions of earlier runs stay valid and their
        // lookahead sees this FF.
        out[run->at] = '\xFF';
        for (qsizetype i = 1; i < run->size; ++i)
            dropped[size_t(run->at + i)] = true;
    }
    if (dropped.empty())
        return;
    qsizetype kept = 0;
    for (qsizetype at = 0; at < out.size(); ++at)
        if (!dropped[size_t(at)])
            out[kept++] = out[at];
    out.truncate(kept);
}
}
