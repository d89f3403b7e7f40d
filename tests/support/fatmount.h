#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vm::test {
// A small FAT file system mounted through FUSE (fusefat), as a USB stick is: it keeps no file
// modes, and its mode changes answer ENOSYS. Needs root, mkfs.vfat and fusefat; folder() is
// empty, and why() says so, where it cannot be had.
class FatMount {
public:
    FatMount();
    ~FatMount();
    QString folder() const { return m_folder; }
    QString why() const { return m_why; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_why;
};
}
