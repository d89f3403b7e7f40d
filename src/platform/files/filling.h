#pragma once

#include <QByteArray>

// Writing a whole file's bytes through an open descriptor, for the writers of this folder.
namespace vm::savefile {

// Writes everything or returns the errno of the failing write; a file-size limit shows up
// as a short write followed by EFBIG (SIGXFSZ is ignored by the program).
int writeAll(int fd, const char* data, qint64 size);

// Writes, syncs (unless a run syncs all its files at once) and checks the size of an open
// file; 0 or the errno of the failing step.
int fillFile(int fd, const QByteArray& bytes, bool sync = true);

int closeChecked(int fd);

// Makes everything written on the file system of the folder held as `dirFd` durable; a folder
// it may pass but not read is synced with everything else. 0 or the errno.
int syncFileSystemAt(int dirFd);

// Makes the names in the folder held as `dirFd` durable (a folder held by O_PATH syncs nothing
// by itself); 0 or the errno.
int syncFolder(int dirFd);
}
