/*
 * Reads each file and writes its copy in turn, all or nothing: the first one that cannot be read
 * or written ends the call with its reason.
 */
#include "platform/files/privatecopies.h"

#include "platform/files/paths.h"
#include "platform/files/regularfile.h"

#include <QDir>
#include <QFileInfo>

namespace vm {

std::optional<PrivateCopies> privateCopies(const QStringList& files, QString* why)
{
    PrivateCopies copies;
    copies.folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("velmorane-copies-XXXXXX")));
    if (!copies.folder->isValid()) {
        *why = copies.folder->errorString();
        return std::nullopt;
    }
    for (const QString& file : files) {
        QByteArray bytes;
        QString reason;
        const QString copy = copies.folder->filePath(QFileInfo(file).fileName());
        if (!regularfile::read(file, &bytes, &reason) || !paths::writePrivateFile(copy, bytes, &reason)) {
            *why = QStringLiteral("%1: %2").arg(file, reason);
            // Leaving here destroys the local `copies`, whose folder object removes the folder and
            // the copies already made.
            return std::nullopt;
        }
        copies.paths << copy;
    }
    return copies;
}

}
