/*
 * Tests a path for an ordinary file, by a directory listing when the last part holds a wildcard
 * and by the file's own attributes otherwise.
 */
#include "settings/fileexists.h"

#include <QDir>
#include <QFileInfo>

namespace vm {

bool IsExistingFile(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Wildcards count in the last part only; folder names are taken literally.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        const QDir dir = info.dir();
        if (!dir.exists())
            return false;
        // Without QDir::Hidden and QDir::System, dot-files and dangling links are left out.
        return !dir.entryList({name}, QDir::Files).isEmpty();
    }
    return info.isFile() && !info.isHidden();
}

}
