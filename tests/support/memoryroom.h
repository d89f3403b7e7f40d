#pragma once

#include "platform/text/memorybudget.h"

namespace vm::test {

// The least free memory in which the memory rule lets a step that needs `needed` bytes run.
inline qint64 leastRoomFor(qint64 needed)
{
    qint64 low = needed;
    qint64 high = needed + (qint64(1) << 30);
    while (low < high) {
        const qint64 mid = (low + high) / 2;
        if (vm::memorybudget::fits(needed, mid))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}
}
