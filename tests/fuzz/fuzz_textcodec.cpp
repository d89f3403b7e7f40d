// Any bytes the codec accepts come back byte for byte from an unedited open and save (an
// ISO-2022-JP page, whose escapes may be written otherwise, as the same text read in it), and a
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
    const QByteArray saved = vm::textfile::encode(decoded.utf8, decoded.format);
    if (decoded.format.charset == "ISO-2022-JP") {
        QByteArray again;
        qsizetype held = 0;
        if (!vm::charsets::toUtf8(decoded.format.charset, saved, &again, &held) || again != decoded.utf8)
            std::abort();
    } else if (saved != bytes) {
        std::abort();
    }
    const QString text = QString::fromUtf8(decoded.utf8);
    const QString rewritten = vm::charsets::withUtf8Declarations(text);
    if (!vm::charsets::declaredLabel(text).isEmpty()
        && vm::charsets::encodingForLabel(vm::charsets::declaredLabel(rewritten)) != "UTF-8")
        std::abort();
    return 0;
}
