// Any bytes the codec accepts come back byte for byte from an unedited open and save, and a
// page whose declarations are rewritten to UTF-8 declares UTF-8.
#include "platform/text/charsetdeclarations.h"
#include "platform/text/charsets.h"
#include "platform/text/textfile.h"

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
    const QString text = QString::fromUtf8(decoded.utf8);
    const QString rewritten = vm::charsets::withUtf8Declarations(text);
    if (!vm::charsets::declaredLabel(text).isEmpty()
        && vm::charsets::encodingForLabel(vm::charsets::declaredLabel(rewritten)) != "UTF-8")
        std::abort();
    return 0;
}
