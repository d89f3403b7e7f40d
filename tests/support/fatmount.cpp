#include "support/fatmount.h"

#include "support/childprocess.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace vm::test {

namespace {
bool run(const QString& program, const QStringList& arguments)
{
    return runChild(program, arguments).succeeded();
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
    if (!file.open(QIODevice::WriteOnly) || !file.resize(4 << 20) || !QDir().mkdir(folder) || !run("mkfs.vfat", {image})
        || !run("fusefat", {"-o", "rw+", image, folder})) {
        m_why = "fusefat cannot mount here";
        return;
    }
    m_folder = folder;
}

FatMount::~FatMount()
{
    if (!m_folder.isEmpty())
        run("umount", {m_folder});
}

}
