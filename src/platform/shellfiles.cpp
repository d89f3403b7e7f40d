/*
 * Runs the "Open" verb on a document from the home folder and reports the outcome as one number.
 */
#include "platform/shellfiles.h"

#include "platform/shellopen.h"

#include <QDir>

namespace vm {

int ShellOpenDocument(const QString& path)
{
    if (ShellExecuteWithErrors(path, 1, QString(), QDir::homePath(), QStringLiteral("Open"), nullptr))
        return 33;
    return lastShellCode();
}

}
