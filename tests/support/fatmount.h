#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vm::test {
// A small FAT file system mounted through FUSE (fusefat), as a USB stick is: it keeps no file
// modes, and its mode changes answer ENOSYS. Needs root, mkfs.vfat and fusefat; folder() is
// empty, and why() says so, where it cannot be had. A helper that did not end within the long
// wait is no reason to go without it: stalled() says so, and the test fails.
class FatMount {
public:
    FatMount();
    ~FatMount();
    QString folder() const { return m_folder; }
    QString why() const { return m_why; }
    bool stalled() const { return m_stalled; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_why;
    bool m_stalled = false;
};
}
