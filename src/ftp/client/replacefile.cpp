#include "ftp/client/replacefile.h"

#include "platform/savefile.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace vm::ftp {

QString replacementPath(const QString& target)
{
    return vm::savefile::temporaryPrefix(target) + QStringLiteral("part");
}

FtpResult replaceWith(const QString& download, const QString& target)
{
    const QByteArray from = QFile::encodeName(download);
    const QByteArray to = QFile::encodeName(target);
    struct stat st {};
    // The old file's mode is on the new one before it shows; one rename then swaps them, so
    // the target is always the old file or the new one, never missing.
    const bool oldFile = ::stat(to.constData(), &st) == 0 && S_ISREG(st.st_mode);
    if ((oldFile && ::chmod(from.constData(), st.st_mode & 07777) != 0)
        || std::rename(from.constData(), to.constData()) != 0)
        return {FtpErrLocalFile, QStringLiteral("Cannot replace ") + target + QStringLiteral(": ")
                                     + QString::fromLocal8Bit(std::strerror(errno))};
    return {};
}

}
