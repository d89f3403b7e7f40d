/*
 * Runs a piece of work in a forked child that has switched to another user, and hands files over
 * to such a user.
 */
#include "support/otheruser.h"

#include "support/childprocess.h"

#include <QFile>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vm::test {

int runAs(uid_t uid, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The user id changes last: once root is given up, the groups could no longer be set.
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(100);
        ::_exit(work());
    }
    const std::optional<int> status = waitForForked(child);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

bool giveTo(const QString& path, uid_t uid)
{
    return ::lchown(QFile::encodeName(path).constData(), uid, uid) == 0;
}

}
