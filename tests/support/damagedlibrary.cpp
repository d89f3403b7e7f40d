/*
 * Writes a copy of a library with one range of bytes set to zero. The range comes from the ELF
 * program headers or from the file size, and is checked against the bytes read before anything is
 * cleared or written.
 */
#include "support/damagedlibrary.h"

#include <QFile>

#include <elf.h>
#include <cstring>

namespace vm::test {

namespace {
// Where the loader finds the library's dynamic section: {offset, length}, or {0, 0}.
std::pair<qint64, qint64> dynamicSection(const QByteArray& bytes)
{
    Elf64_Ehdr header;
    if (bytes.size() < qsizetype(sizeof header))
        return {0, 0};
    std::memcpy(&header, bytes.constData(), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        const qint64 at = qint64(header.e_phoff) + qint64(i) * qint64(sizeof segment);
        // A header table that runs past the end of a cut-off file stops the search before memcpy()
        // would read beyond the buffer.
        if (at + qint64(sizeof segment) > bytes.size())
            break;
        std::memcpy(&segment, bytes.constData() + at, sizeof segment);
        if (segment.p_type == PT_DYNAMIC)
            return {qint64(segment.p_offset), qint64(segment.p_filesz)};
    }
    return {0, 0};
}
}

bool copyDamaged(const QString& library, const QString& copy, Damage damage)
{
    QFile in(library);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    // Rounds the middle down to a page start: 20000 bytes give 10000, then offset 8192.
    auto [offset, length] = damage == Damage::ZeroedPage ? std::pair<qint64, qint64>{bytes.size() / 2 & ~qint64(4095), 4096}
                                                         : dynamicSection(bytes);
    if (length <= 0 || offset + length > bytes.size())
        return false;
    std::memset(bytes.data() + offset, 0, size_t(length));
    QFile out(copy);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

}
