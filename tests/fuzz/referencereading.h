#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Bytes read as the browsers' decoders read the multi-byte charsets, step by step as the
// Encoding Standard writes them, apart from the program's reader: where a sequence is invalid,
// which bytes it takes and which are read again. Each error is one U+FFFD.
namespace reference {

// What one code reads as, 0 for none: its bytes big-endian (two; EUC-JP's JIS X 0212 three,
// 0x8F first; gb18030's four). ISO-2022-JP asks EUC-JP for its JIS X 0208 codes.
using Codes = std::function<char32_t(const char* encoding, uint32_t code)>;

// `encoding` as the program names it ("Shift_JIS", "EUC-JP", "ISO-2022-JP", "GBK", "gb18030",
// "Big5", "EUC-KR").
std::u32string read(const char* encoding, std::string_view bytes, const Codes& codes);
}
