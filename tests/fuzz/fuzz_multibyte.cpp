// Each multi-byte charset, chosen by the first byte: the rest read, written back and read
// again is the same text with the same invalid sequences, each one U+FFFD written as UTF-8.
// The bytes may differ: escapes, and a character read in two of its codes.
#include "platform/text/charsets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vm::charsets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::array<QByteArray, 7> kCharsets = {"Shift_JIS", "EUC-JP", "ISO-2022-JP", "GBK",
                                                        "gb18030",   "Big5",   "EUC-KR"};
    if (size == 0)
        return 0;
    const QByteArray& encoding = kCharsets[data[0] % kCharsets.size()];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const multibyte::Reading read = multibyte::read(encoding, bytes);
    bool lossless = false;
    const QByteArray written = multibyte::write(encoding, read.utf8, read.forms, read.held, &lossless);
    if (!lossless)
        std::abort();
    const multibyte::Reading again = multibyte::read(encoding, written);
    if (again.utf8 != read.utf8 || again.held.bytes != read.held.bytes || again.errors != read.errors)
        std::abort();
    qsizetype shown = 0;
    const QByteArray asUtf8 = withKeptBytesAs(read.utf8, read.held, "\xEF\xBF\xBD", &shown, encoding);
    if (shown != read.errors || withKeptBytesAs(again.utf8, again.held, "\xEF\xBF\xBD", nullptr, encoding) != asUtf8)
        std::abort();
    return 0;
}
