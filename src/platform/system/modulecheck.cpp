#include "platform/system/modulecheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <elf.h>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace vm::modulecheck {

namespace {

template <typename T>
bool readAt(QFile& file, quint64 offset, T* out, qint64 count = 1)
{
    const qint64 bytes = qint64(sizeof(T)) * count;
    return file.seek(qint64(offset)) && file.read(reinterpret_cast<char*>(out), bytes) == bytes;
}

// The length a library's headers say its file has: its header tables and every segment the
// loader maps. The loader maps past a short file's end, and the first touch of such a page
// ends the whole program with SIGBUS.
template <typename Ehdr, typename Phdr, typename Shdr>
quint64 lengthTheHeadersNeed(QFile& file)
{
    Ehdr header;
    if (!readAt(file, 0, &header))
        return sizeof header;
    quint64 need = sizeof header;
    auto reach = [&need](quint64 offset, quint64 length) {
        const quint64 end = offset > std::numeric_limits<quint64>::max() - length ? std::numeric_limits<quint64>::max()
                                                                                  : offset + length;
        need = std::max(need, end);
    };
    if (header.e_shentsize == sizeof(Shdr))
        reach(header.e_shoff, quint64(header.e_shnum) * sizeof(Shdr));
    // Other shapes are left to the loader, which refuses them with its own reason.
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == PN_XNUM)
        return need;
    reach(header.e_phoff, quint64(header.e_phnum) * sizeof(Phdr));
    if (need > quint64(file.size()))
        return need;
    std::vector<Phdr> segments(header.e_phnum);
    if (!readAt(file, header.e_phoff, segments.data(), header.e_phnum))
        return need;
    for (const Phdr& segment : segments)
        if (segment.p_type == PT_LOAD)
            reach(segment.p_offset, segment.p_filesz);
    return need;
}

// Why `path` is a library cut short, or nothing: a file that is no library of this machine
// is left to the loader's own message.
QString truncation(QFile& file)
{
    const QString path = file.fileName();
    unsigned char ident[EI_NIDENT];
    if (!readAt(file, 0, ident, EI_NIDENT))
        return QString();
    const int ownOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != ownOrder)
        return QString();
    quint64 need = 0;
    if (ident[EI_CLASS] == ELFCLASS64)
        need = lengthTheHeadersNeed<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(file);
    else if (ident[EI_CLASS] == ELFCLASS32)
        need = lengthTheHeadersNeed<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(file);
    const quint64 have = quint64(file.size());
    if (need <= have)
        return QString();
    return QStringLiteral("%1 is truncated (%2 of %3 bytes): copy or install it again")
        .arg(QDir::toNativeSeparators(path)).arg(have).arg(need);
}

bool isElf(QFile& file)
{
    char magic[SELFMAG];
    return readAt(file, 0, magic, SELFMAG) && std::memcmp(magic, ELFMAG, SELFMAG) == 0;
}
}

QString defect(const QString& path, const char* sha256)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !isElf(file))
        return QString();
    if (const QString cut = truncation(file); !cut.isEmpty())
        return cut;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.seek(0) || !hash.addData(&file))
        return QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    if (hash.result().toHex() == QByteArray(sha256))
        return QString();
    return QStringLiteral("%1 is damaged or from another build: install it again").arg(QDir::toNativeSeparators(path));
}

}
