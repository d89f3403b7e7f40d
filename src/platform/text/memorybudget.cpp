#include "platform/text/memorybudget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vm::memorybudget {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TextFile", text);
}

constexpr qint64 kNotSet = -2;
qint64 g_forTests = kNotSet;

// Room the rest of the program keeps beside a document or tree: windows, fonts, undo of a few
// edits.
constexpr qint64 kSpare = qint64(64) << 20;

// Measured with bench/large_file.sh (peak resident size after open, a key at the end, Find and
// Save, less the program's own, per byte of the file: 3.3 bytes a byte for lines of a hundred
// bytes, 11.4 for one line), with some room for the allocator's slack: a line's layout (its
// characters, styles and positions) costs 9 more for each byte of the longest line.
constexpr qint64 kDocumentBytesPerByte = 4;
constexpr qint64 kLayoutBytesPerLineByte = 9;

// A tree takes about three bytes for each byte of its file (node arrays and its text as UTF-16).
constexpr qint64 kTreeBytesPerByte = 3;

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(1 << 16) : QByteArray();
}

// A field of a /proc file in kB, as bytes; -1 when it is missing.
qint64 procKb(const QString& path, QByteArrayView field)
{
    for (const QByteArray& line : readSmallFile(path).split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// A number in a cgroup file; -1 for "max", a missing file or a limit too high to mean one.
qint64 cgroupNumber(const QString& path)
{
    bool ok = false;
    const qint64 value = readSmallFile(path).trimmed().toLongLong(&ok);
    return ok && value < (qint64(1) << 60) ? value : -1;
}

// What the control group still lets the process take: its limit less what it uses, page cache
// that can be dropped not counted as used; -1 when it has no limit.
qint64 cgroupRoom()
{
    QString v1Path;
    QString v2Path;
    for (const QByteArray& line : readSmallFile(QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 3)
            continue;
        if (parts.at(0) == "0" && parts.at(1).isEmpty())
            v2Path = QString::fromUtf8(parts.at(2));
        else if (parts.at(1).split(',').contains("memory"))
            v1Path = QString::fromUtf8(parts.at(2));
    }
    struct Layout {
        QString root, limit, usage, inactive;
    };
    const Layout layouts[] = {
        {QStringLiteral("/sys/fs/cgroup/memory"), QStringLiteral("memory.limit_in_bytes"),
         QStringLiteral("memory.usage_in_bytes"), QStringLiteral("total_inactive_file ")},
        {QStringLiteral("/sys/fs/cgroup"), QStringLiteral("memory.max"), QStringLiteral("memory.current"),
         QStringLiteral("inactive_file ")},
    };
    qint64 room = -1;
    for (const Layout& layout : layouts) {
        const QString own = &layout == &layouts[0] ? v1Path : v2Path;
        // Inside a container its own group is the root of the mount.
        for (const QString& folder : {layout.root + own, layout.root}) {
            const qint64 limit = cgroupNumber(folder + u'/' + layout.limit);
            if (limit < 0)
                continue;
            qint64 used = std::max<qint64>(0, cgroupNumber(folder + u'/' + layout.usage));
            for (const QByteArray& line : readSmallFile(folder + QStringLiteral("/memory.stat")).split('\n'))
                if (line.startsWith(layout.inactive.toLatin1()))
                    used -= std::min(used, line.mid(layout.inactive.size()).toLongLong());
            const qint64 left = std::max<qint64>(0, limit - used);
            room = room < 0 ? left : std::min(room, left);
            break;
        }
    }
    return room;
}

qint64 lowerKnown(qint64 a, qint64 b)
{
    return a < 0 ? b : b < 0 ? a : std::min(a, b);
}

// A size in megabytes (10^6 bytes) or gigabytes, rounded up: a file just over a figure never
// reads as the figure itself.
QString sizeText(qint64 size)
{
    const bool giga = size >= 1'000'000'000;
    const double value = std::ceil(double(size) / (giga ? 1e8 : 1e5)) / 10;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(giga ? QStringLiteral("GB") : QStringLiteral("MB"));
}

} // namespace

qint64 availableBytes()
{
    if (g_forTests != kNotSet)
        return g_forTests;
    qint64 available = lowerKnown(procKb(QStringLiteral("/proc/meminfo"), "MemAvailable:"), cgroupRoom());
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 used = procKb(QStringLiteral("/proc/self/status"), "VmSize:");
        available = lowerKnown(available, std::max<qint64>(0, qint64(limit.rlim_cur) - std::max<qint64>(used, 0)));
    }
    return available;
}

bool fits(qint64 needed, qint64 available)
{
    return available < 0 || needed <= available - kSpare;
}

qint64 documentBytes(qint64 size, qint64 longestLine)
{
    return size * kDocumentBytesPerByte + std::min(longestLine, size) * kLayoutBytesPerLineByte;
}

qint64 treeBytes(qint64 size)
{
    return size * kTreeBytesPerByte;
}

QString documentRefusal(const QString& path, qint64 size, qint64 longestLine)
{
    const qint64 needed = documentBytes(size, longestLine);
    const qint64 available = availableBytes();
    if (fits(needed, available))
        return QString();
    return tr("The file %1 is too large to open: it holds %2 and would need about %3 of memory, "
              "and %4 is free.")
        .arg(QDir::toNativeSeparators(path), sizeText(size), sizeText(needed + kSpare),
             sizeText(std::max<qint64>(0, available)));
}

void LongestLine::add(const char* data, qsizetype size)
{
    const char* const end = data + size;
    while (data < end) {
        const auto* lf = static_cast<const char*>(std::memchr(data, '\n', size_t(end - data)));
        const char* stop = lf ? lf : end;
        // Only a stretch that could be the longest is looked at again for a lone CR.
        if (m_run + (stop - data) > m_longest) {
            for (const char* cr; (cr = static_cast<const char*>(std::memchr(data, '\r', size_t(stop - data))));) {
                m_longest = std::max(m_longest, m_run + (cr - data));
                m_run = 0;
                data = cr + 1;
            }
        }
        m_run += stop - data;
        m_longest = std::max(m_longest, m_run);
        if (!lf)
            break;
        m_run = 0;
        data = lf + 1;
    }
}

AvailableForTests::AvailableForTests(qint64 bytes) : m_previous(std::exchange(g_forTests, bytes)) {}

AvailableForTests::~AvailableForTests()
{
    g_forTests = m_previous;
}

}
