#include "ftp/client/replacefile.h"

#include "platform/savefile.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::ftp {

QString replacementPath(const QString& target)
{
    return vm::savefile::temporaryPrefix(target) + QStringLiteral("part");
}

namespace {
// The new bytes reach the disk before the rename does, so a crash cannot leave an empty target.
bool syncToDisk(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}
}

FtpResult replaceWith(const QString& download, const QString& target)
{
    const QByteArray from = QFile::encodeName(download);
    const QByteArray to = QFile::encodeName(target);
    struct stat st {};
    // The old file's mode is on the new one before it shows; one rename then swaps them, so
    // the target is always the old file or the new one, never missing.
    const bool oldFile = ::stat(to.constData(), &st) == 0 && S_ISREG(st.st_mode);
    if ((oldFile && ::chmod(from.constData(), st.st_mode & 07777) != 0) || !syncToDisk(from)
        || std::rename(from.constData(), to.constData()) != 0)
        return {FtpErrLocalFile, QStringLiteral("Cannot replace ") + target + QStringLiteral(": ")
                                     + QString::fromLocal8Bit(std::strerror(errno))};
    return {};
}

}
