#include "platform/files/filemode.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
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

mode_t currentUmask()
{
    // Read where the system shows it: umask() can only be read by setting it, and a file another
    // thread creates meanwhile would get the wrong mode.
    if (const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC); fd >= 0) {
        char text[4096];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n > 0) {
            text[n] = '\0';
            if (const char* at = std::strstr(text, "\nUmask:"))
                return mode_t(std::strtoul(at + 8, nullptr, 8)) & 0777;
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t defaultNewFileMode() { return 0666 & ~currentUmask(); }

mode_t copyMode(mode_t source) { return source & 0777 & ~currentUmask(); }

void failModeChangesForTests(int error) { injected = error; }

int changeMode(int fd, mode_t mode)
{
    int result = injected ? (errno = injected, -1) : ::fchmod(fd, mode);
    // A folder held by O_PATH (one the user may pass but not list) takes no fchmod; its
    // descriptor's own entry in /proc names that very folder.
    if (result != 0 && errno == EBADF)
        result = ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode);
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
