#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace vm {
// Writes all bytes into an open QSaveFile and commits it. A short write (full disk, file-size
// limit) can pass unnoticed by write(), so the size on disk is compared before the rename:
// the target is never replaced by a truncated file. On failure, reason says why.
bool writeAndCommit(QSaveFile& file, const QByteArray& bytes, QString* reason);
}
