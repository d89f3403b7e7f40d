/*
 * Turns the placeholders in a written row into the held characters of a page, matched by their
 * byte alone.
 */
#include "support/heldrows.h"

#include "platform/text/kept.h"

#include <algorithm>
#include <string>

namespace vm::test {

QString held(uchar byte)
{
    // held(0x41) is U+F741; all 256 bytes fill U+F700 to U+F7FF, the range withHeldOf() tests for.
    return QChar(char16_t(0xF700 + byte));
}

std::optional<QByteArray> withHeldOf(const QByteArray& page, const QString& rowForm)
{
    const std::u32string read = QString::fromUtf8(page).toStdU32String();
    std::u32string text;
    for (const char32_t cp : rowForm.toStdU32String()) {
        if (cp < 0xF700 || cp > 0xF7FF) {
            text += cp;
            continue;
        }
        const auto ofByte = [&](char32_t h) { return charsets::isHeld(h) && charsets::heldOf(h).byte == cp - 0xF700; };
        // With two of the same byte, nothing would tell which one the row means.
        if (std::count_if(read.begin(), read.end(), ofByte) != 1)
            return std::nullopt;
        text += *std::find_if(read.begin(), read.end(), ofByte);
    }
    return QString::fromStdU32String(text).toUtf8();
}
}
