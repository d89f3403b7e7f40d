/*
 * Decides which characters make up a word and finds the run of them around a byte position in
 * UTF-8 text. The position functions decode one character at a time and leave the choice to one
 * shared test, so steps forward and backward agree.
 */
#include "editor/wordrule.h"

#include "platform/text/utf8.h"

#include <QChar>

namespace wordrule {

bool isWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // These categories are \p{L}, \p{M} and \p{N}, so this list and kPatternClass in the header
    // must change together.
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool wordCharacterAt(QByteArrayView utf8, qsizetype at, int* length)
{
    if (length)
        *length = 1;
    if (at < 0 || at >= utf8.size())
        return false;
    qsizetype size = 1;
    const int32_t c = vm::utf8::nextCodePoint(utf8.data() + at, utf8.data() + utf8.size(), &size);
    if (c < 0)
        return false;
    if (length)
        *length = int(size);
    return isWordCharacter(char32_t(c));
}

bool wordCharacterBefore(QByteArrayView utf8, qsizetype at)
{
    if (at <= 0 || at > utf8.size())
        return false;
    // The lead byte of the character that ends at `at`: at most three continuation bytes back.
    qsizetype lead = at - 1;
    while (lead > 0 && at - lead < 4 && (uchar(utf8[lead]) & 0xC0) == 0x80)
        --lead;
    int length = 0;
    // The character must end exactly at `at`. For the bytes C3 A9 A9 and `at` 3 the walk back
    // reaches C3, whose character is 2 bytes long, so the stray last byte is no word character.
    return wordCharacterAt(utf8, lead, &length) && lead + length == at;
}

qsizetype wordEnd(QByteArrayView utf8, qsizetype at)
{
    for (int length = 1; wordCharacterAt(utf8, at, &length);)
        at += length;
    return at;
}

textops::ByteRange wordAround(QByteArrayView utf8, qsizetype at)
{
    qsizetype start = at;
    while (wordCharacterBefore(utf8, start)) {
        --start;
        while (start > 0 && (uchar(utf8[start]) & 0xC0) == 0x80)
            --start;
    }
    return {start, wordEnd(utf8, at)};
}

}
