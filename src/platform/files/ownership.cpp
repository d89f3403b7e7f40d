/*
 * Compares an owner with the effective user and returns a refusal text, where an empty one means
 * no objection. Files must be the user's own, while folders may also be root's. A failed stat is
 * itself a refusal, except for a name that does not exist.
 */
#include "platform/files/ownership.h"

#include "platform/files/failure.h"
#include "platform/files/linkrule.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vm::ownership {
namespace {
QString tr(const char* text) { return QCoreApplication::translate("ownership", text); }
}

QString fileRefusal(const struct stat& st, const QString& path)
{
    if (st.st_uid == ::geteuid())
        return {};
    return tr("%1 belongs to user %2, left alone").arg(QDir::toNativeSeparators(path), linkrule::userName(st.st_uid));
}

QString nameRefusal(int dirFd, const QByteArray& name, const QString& path)
{
    struct stat st {};
    // A link is judged by its own owner, not its target's.
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? QString() : errnoText(errno);
    return fileRefusal(st, path);
}

QString folderRefusal(int dirFd, const QString& path)
{
    struct stat st {};
    if (::fstat(dirFd, &st) != 0)
        return errnoText(errno);
    // Root may read and change everything anyway, as the path rule trusts its links.
    if (st.st_uid == ::geteuid() || st.st_uid == 0)
        return {};
    return tr("The folder %1 belongs to user %2").arg(QDir::toNativeSeparators(path), linkrule::userName(st.st_uid));
}

}
