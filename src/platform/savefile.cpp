#include "platform/savefile.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace vm {
bool writeAndCommit(QSaveFile& file, const QByteArray& bytes, QString* reason)
{
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        if (reason) {
            *reason = file.error() != QFileDevice::NoError
                ? file.errorString()
                : QCoreApplication::translate("TextFile", "only part of the text could be written (disk full or file too large)");
        }
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}
}
