#pragma once

#include <sys/types.h>

namespace vm {

// fchmod for a file or folder the program has written or holds (by O_PATH too): 0, or -1 with
// errno. A file system that keeps no modes (FAT and exFAT, natively or through FUSE) refuses
// every change; there the file keeps the mode the mount gives all files, and the write goes
// on. A caller that needs the mode (a private folder) checks what it came to.
int changeMode(int fd, mode_t mode);

// The mode of a copy the program writes of a file of mode `source` (backup, template, preview,
// printed pages): never wider than the file itself, nor than the user's default for new files.
mode_t copyMode(mode_t source);

// The user's default mode for new files (0666 less the umask).
mode_t defaultNewFileMode();
mode_t currentUmask();

// Test seam: the change itself fails with `error` (0: it runs), as on such a file system.
void failModeChangesForTests(int error);

}
