#pragma once

#include <QtGlobal>

namespace vm::proofing {

// Bytes this process can still take: the memory the system has free, within the address
// space it allows the process; -1 when neither can be read.
qint64 availableMemoryBytes();

// Whether a tree of a file of `fileBytes` fits in `availableBytes` (-1: not known, so yes).
bool treeFitsInMemory(qint64 fileBytes, qint64 availableBytes);

}
