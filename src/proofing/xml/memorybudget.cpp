#include "proofing/xml/memorybudget.h"

#include <QFile>

#include <sys/resource.h>

#include <algorithm>

namespace vm::proofing {

namespace {

// A field of a /proc file in kB, as bytes; -1 when it is missing.
qint64 procKb(const QString& path, QByteArrayView field)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

qint64 availableMemoryBytes()
{
    qint64 available = procKb(QStringLiteral("/proc/meminfo"), "MemAvailable:");
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 used = procKb(QStringLiteral("/proc/self/status"), "VmSize:");
        const qint64 room = std::max<qint64>(0, qint64(limit.rlim_cur) - std::max<qint64>(used, 0));
        available = available < 0 ? room : std::min(available, room);
    }
    return available;
}

bool treeFitsInMemory(qint64 fileBytes, qint64 availableBytes)
{
    // A tree takes about three bytes for each byte of its file (node arrays and its text
    // as UTF-16), and the rest of the program needs room beside it.
    constexpr qint64 kBytesPerFileByte = 3;
    constexpr qint64 kSpare = qint64(64) << 20;
    return availableBytes < 0 || fileBytes <= (availableBytes - kSpare) / kBytesPerFileByte;
}

}
