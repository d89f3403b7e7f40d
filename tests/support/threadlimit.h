#pragma once

namespace vm::test {

// The address space the process uses now, in bytes (VmSize), or -1.
long long addressSpaceInUse();

// Lowers the soft address-space limit (`ulimit -v`) to what the process uses now plus `headroom`
// bytes: room for small allocations, none for a thread's stack. False when it could not.
bool leaveNoRoomForThreads(long long headroom = 6ll << 20);

// Lifts the soft limit back to the hard one.
bool liftAddressSpaceLimit();

}
