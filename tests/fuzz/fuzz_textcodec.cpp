// Any bytes the codec accepts come back byte for byte from an unedited open and save.
#include "platform/textfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    vm::textfile::Decoded decoded;
    if (!vm::textfile::decode(bytes, &decoded))
        return 0;
    if (!vm::textfile::canEncode(decoded.utf8, decoded.format))
        std::abort();
    if (vm::textfile::encode(decoded.utf8, decoded.format) != bytes)
        std::abort();
    return 0;
}
