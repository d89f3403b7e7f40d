/*
 * Measures the address space of the process and moves its soft limit, down until no thread can
 * start and back up again.
 */
#include "support/threadlimit.h"

#include <QFile>

#include <pthread.h>
#include <sys/resource.h>

namespace vm::test {

long long addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The kernel gives the size in kB: "VmSize:  2000 kB" is cut to "2000" and returned as 2048000
    // bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

namespace {
// Finds out by starting a real thread that ends at once; the join frees what it held.
bool threadFits()
{
    pthread_t thread;
    if (pthread_create(&thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0)
        return false;
    pthread_join(thread, nullptr);
    return true;
}
}

bool leaveNoRoomForThreads(long long headroom)
{
    const long long used = addressSpaceInUse();
    rlimit limit{};
    if (used <= 0 || getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = rlim_t(used + headroom);
    // Setting the limit is not enough: success also needs a thread that really fails to start.
    return setrlimit(RLIMIT_AS, &limit) == 0 && !threadFits();
}

bool liftAddressSpaceLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    // A process may raise its soft limit up to the hard one without privileges.
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

}
