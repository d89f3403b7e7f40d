#pragma once

#include "platform/text/memorybudget.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <utility>

namespace vm::test {

// A memory cgroup of its own limited to `bytes`, removed with the object; not made (`folder`
// empty) where the machine has none this process may make (it needs root and a memory
// controller, v1 or v2).
struct MemoryGroup {
    QString folder;
    explicit MemoryGroup(qint64 bytes)
    {
        const QString name = QStringLiteral("vm-memorylimit-%1").arg(getpid());
        for (const auto& [parent, limit] : {std::pair{"/sys/fs/cgroup/memory", "memory.limit_in_bytes"},
                                            std::pair{"/sys/fs/cgroup", "memory.max"}}) {
            const QString at = QString::fromLatin1(parent) + u'/' + name;
            if (!QDir().mkdir(at))
                continue;
            // Where the parent is no cgroup (a tmpfs where the v2 one would be), the folder is a
            // plain one: the kernel makes no cgroup.procs in it and would limit nothing.
            if (!QFile::exists(at + QStringLiteral("/cgroup.procs"))) {
                QDir().rmdir(at);
                continue;
            }
            QFile file(at + u'/' + QLatin1StringView(limit));
            if (file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(bytes)) > 0 && file.flush()) {
                folder = at;
                return;
            }
            QDir().rmdir(at);
        }
    }
    ~MemoryGroup()
    {
        if (!folder.isEmpty())
            QDir().rmdir(folder);
    }
    MemoryGroup(const MemoryGroup&) = delete;
    MemoryGroup& operator=(const MemoryGroup&) = delete;
    // A launcher for runInOwnProcess(): the run joins the group before it starts.
    QStringList launcher() const
    {
        return {"/bin/sh", "-c", R"(echo $$ > "$1/cgroup.procs" && shift && exec "$@")", "sh", folder};
    }
    // How many times the kernel killed a process of the group for want of memory; -1 when the
    // group does not say.
    qint64 oomKills() const
    {
        for (const char* events : {"memory.events", "memory.oom_control"}) {
            QFile file(folder + u'/' + QLatin1StringView(events));
            if (file.open(QIODevice::ReadOnly))
                for (const QByteArray& line : file.readAll().split('\n'))
                    if (line.startsWith("oom_kill "))
                        return line.mid(9).toLongLong();
        }
        return -1;
    }
};

// A figure in kB of this process's /proc/self/status ("VmRSS:", "VmHWM:"); -1 when missing.
inline qint64 statusKb(QByteArrayView field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The largest page the memory rule admits with `available` bytes free, on one line or in lines
// of `lineSize` bytes.
inline qint64 largestAdmitted(qint64 available, bool oneLine, qint64 lineSize)
{
    qint64 low = 0;
    qint64 high = available;
    while (low < high) {
        const qint64 size = (low + high + 1) / 2;
        if (vm::memorybudget::fits(vm::memorybudget::documentBytes(size, oneLine ? size : lineSize), available))
            low = size;
        else
            high = size - 1;
    }
    return low;
}

// Writes a page of `record`s of about `size` bytes in pieces, on one line or one a line, between
// `head` and `tail`, and drops it from the page cache, which a memory group would count until the
// kernel needs the room. The records written, or -1.
inline qint64 writeRecords(const QString& path, qint64 size, const QByteArray& record, bool oneLine,
                           const QByteArray& head, const QByteArray& tail)
{
    const QByteArray line = record + (oneLine ? "" : "\n");
    QByteArray piece;
    while (piece.size() < (1 << 20))
        piece += line;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return -1;
    qint64 written = 0;
    for (qint64 left = size - head.size() - tail.size(); left > 0;) {
        const qint64 records = std::max<qint64>(1, std::min<qint64>(left, piece.size()) / line.size());
        if (file.write(piece.constData(), records * line.size()) != records * line.size())
            return -1;
        left -= records * line.size();
        written += records;
    }
    if (file.write(tail) != tail.size() || !file.flush() || fdatasync(file.handle()) != 0)
        return -1;
    posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
    return written;
}

// Makes what this process frees go back to the system, so that its resident size follows what
// it takes: large blocks always mapped on their own, the heap's free top trimmed. (The
// allocator's own choice, the threshold rising with each large block freed, would keep them
// resident and hide the next step's take.)
inline void measureResidentTakes()
{
    mallopt(M_MMAP_THRESHOLD, 64 << 10);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
}

// The peak resident size this process reaches while `step` runs, above what it held just before
// it (the process's own counters: free memory given back and the peak reset first).
template <class Step>
qint64 peakAbove(Step&& step)
{
    malloc_trim(0);
    if (QFile clear("/proc/self/clear_refs"); clear.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        clear.write("5");
    const qint64 before = statusKb("VmRSS:");
    std::forward<Step>(step)();
    return (statusKb("VmHWM:") - before) * 1024;
}

}
