#include "platform/text/lettercase.h"

#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/stringoptions.h>

#include <QHash>

#include <new>

namespace vm::lettercase {
namespace {

// The root locale: the same result whatever language the desktop runs in.
constexpr const char* kRoot = "";

// ICU counts in int32_t: a longer text goes in parts, each cut after a word's end, where no
// mapping looks across.
constexpr qsizetype kLongestPart = qsizetype(1) << 30;

using Mapping = int32_t (*)(const char*, uint32_t, const char16_t*, int32_t, char16_t*, int32_t, icu::Edits*, UErrorCode&);

void check(UErrorCode error)
{
    // Nothing but memory can fail once the buffer is large enough.
    if (U_FAILURE(error))
        throw std::bad_alloc();
}

QString mappedPart(QStringView text, Mapping map, icu::Edits* edits)
{
    const auto* source = reinterpret_cast<const char16_t*>(text.utf16());
    QString out(text.size() + 16, Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = map(kRoot, 0, source, int32_t(text.size()), reinterpret_cast<char16_t*>(out.data()),
                         int32_t(out.size()), edits, error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(length);
        error = U_ZERO_ERROR;
        if (edits)
            edits->reset();
        length = map(kRoot, 0, source, int32_t(text.size()), reinterpret_cast<char16_t*>(out.data()),
                     int32_t(out.size()), edits, error);
    }
    check(error);
    out.resize(length);
    return out;
}

// Where the part starting at `from` ends: the whole rest, or just after the last separator
// before the longest part (a text with none is cut anywhere but inside a surrogate pair).
qsizetype partEnd(QStringView text, qsizetype from)
{
    if (text.size() - from <= kLongestPart)
        return text.size();
    for (qsizetype at = from + kLongestPart; at > from + kLongestPart / 2; --at)
        if (separatesWords(text.at(at - 1).unicode()))
            return at;
    const qsizetype at = from + kLongestPart;
    return text.at(at - 1).isHighSurrogate() ? at - 1 : at;
}

QString mapped(QStringView text, Mapping map)
{
    if (text.size() <= kLongestPart)
        return mappedPart(text, map, nullptr);
    QString out;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = partEnd(text, from);
        out += mappedPart(text.sliced(from, end - from), map, nullptr);
        from = end;
    }
    return out;
}

int32_t toLower(const char* locale, uint32_t options, const char16_t* src, int32_t srcLength, char16_t* dest,
                int32_t destCapacity, icu::Edits* edits, UErrorCode& error)
{
    return icu::CaseMap::toLower(locale, options, src, srcLength, dest, destCapacity, edits, error);
}

int32_t toUpper(const char* locale, uint32_t options, const char16_t* src, int32_t srcLength, char16_t* dest,
                int32_t destCapacity, icu::Edits* edits, UErrorCode& error)
{
    return icu::CaseMap::toUpper(locale, options, src, srcLength, dest, destCapacity, edits, error);
}

// One character's full title-case mapping.
QString titleOf(char32_t c)
{
    // Never QString::fromUcs4, which drops a U+FEFF.
    const auto one = QChar::fromUcs4(c);
    char16_t out[8];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = icu::CaseMap::toTitle(kRoot, U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_LOWERCASE | U_TITLECASE_NO_BREAK_ADJUSTMENT,
                                                 nullptr, one.begin(), int32_t(one.size()),
                                                 out, 8, nullptr, error);
    check(error);
    return QString(reinterpret_cast<const QChar*>(out), length);
}

QString capitalizedPart(QStringView text)
{
    // Lowered whole, so that a sigma sees the letters around it; the edits say where each
    // word's first character went.
    icu::Edits edits;
    const QString lowered = mappedPart(text, toLower, &edits);
    icu::Edits::Iterator where = edits.getFineIterator();
    QHash<char32_t, QString> titles;
    QString out;
    out.reserve(lowered.size());
    qsizetype copied = 0;
    bool wordStart = true;
    for (qsizetype at = 0; at < text.size();) {
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) : text.at(at).unicode();
        const qsizetype next = at + (pair ? 2 : 1);
        const bool separator = separatesWords(c);
        if (wordStart && !separator) {
            UErrorCode error = U_ZERO_ERROR;
            const qsizetype from = where.destinationIndexFromSourceIndex(int32_t(at), error);
            const qsizetype to = where.destinationIndexFromSourceIndex(int32_t(next), error);
            check(error);
            auto title = titles.find(c);
            if (title == titles.end())
                title = titles.insert(c, titleOf(c));
            out += QStringView(lowered).sliced(copied, from - copied);
            out += *title;
            copied = to;
        }
        wordStart = separator;
        at = next;
    }
    out += QStringView(lowered).sliced(copied);
    return out;
}

}

QString lower(QStringView text)
{
    return mapped(text, toLower);
}

QString upper(QStringView text)
{
    return mapped(text, toUpper);
}

QString capitalized(QStringView text)
{
    if (text.size() <= kLongestPart)
        return capitalizedPart(text);
    QString out;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = partEnd(text, from);
        out += capitalizedPart(text.sliced(from, end - from));
        from = end;
    }
    return out;
}

}
