/*
 * Makes a FAT image in a temporary folder, formats it and mounts it beside itself, each step
 * through runChild(). The constructor leaves either a folder or a reason, and the destructor
 * unmounts only when there is a folder.
 */
#include "support/fatmount.h"

#include "support/childprocess.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace vm::test {

namespace {
// False when it failed; `stalled` (and `why`) then tell one that did not end in time.
bool run(const QString& program, const QStringList& arguments, bool* stalled = nullptr, QString* why = nullptr)
{
    const ChildRun child = runChild(program, arguments);
    if (!child.ran() && stalled && child.failure.contains(QLatin1String("did not end"))) {
        *stalled = true;
        *why = child.failure;
    }
    return child.succeeded();
}
}

FatMount::FatMount()
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable("mkfs.vfat").isEmpty()
        || QStandardPaths::findExecutable("fusefat").isEmpty()) {
        m_why = "mounting a FAT file system needs root, mkfs.vfat and fusefat";
        return;
    }
    const QString image = m_dir.filePath("fat.img");
    const QString folder = m_dir.filePath("mnt");
    QFile file(image);
    QString stall;
    // The order matters: the image needs its 4 MiB before mkfs.vfat, and the mount needs the
    // formatted image and the folder. The first failure skips the rest.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(4 << 20) || !QDir().mkdir(folder)
        || !run("mkfs.vfat", {image}, &m_stalled, &stall) || !run("fusefat", {"-o", "rw+", image, folder}, &m_stalled, &stall)) {
        m_why = m_stalled ? stall : QStringLiteral("fusefat cannot mount here");
        return;
    }
    m_folder = folder;
}

FatMount::~FatMount()
{
    // Runs before m_dir is destroyed, so the mount is gone when the temporary folder is removed.
    if (!m_folder.isEmpty())
        run("umount", {m_folder});
}

}
