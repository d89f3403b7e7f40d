#include "platform/filemode.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace vm {

namespace {
int injected = 0;

// File systems that show one mode for all files, set when mounted.
bool keepsNoModes(int fd)
{
    constexpr long kMsdos = 0x4d44, kExfat = 0x2011bab0, kFuse = 0x65735546;   // fuseblk too
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    const long type = long(fs.f_type);
    return type == kMsdos || type == kExfat || type == kFuse;
}
}

void failModeChangesForTests(int error) { injected = error; }

int changeMode(int fd, mode_t mode)
{
    const int result = injected ? (errno = injected, -1) : ::fchmod(fd, mode);
    if (result == 0)
        return 0;
    const int e = errno;
    // ENOSYS and EOPNOTSUPP say the file system has no modes at all; EPERM says so only there.
    if (e == ENOSYS || e == EOPNOTSUPP || (e == EPERM && keepsNoModes(fd)))
        return 0;
    errno = e;
    return -1;
}

}
