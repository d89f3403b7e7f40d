#pragma once

#include <QString>

#include <functional>

#include <sys/types.h>

namespace vm::test {

// Runs `work` in a forked child as the user `uid` (no groups), bounded by the long wait; its
// exit code, or -1 when it did not end by itself. Needs root.
int runAs(uid_t uid, const std::function<int()>& work);

// Gives the file, folder or link at `path` (not what a link leads to) to `uid`.
bool giveTo(const QString& path, uid_t uid);

}
