/*
 * Records a file's stat fields as a stamp, and passes announced writes on to the open documents
 * they cover, which then decide themselves whether to reload.
 */
#include "document/diskstamp.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "platform/windows/dialogservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString sameFileKey(const QString& path)
{
    // The canonical path is empty for a file that does not exist, so a deleted file is still
    // compared by its cleaned absolute path.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// Whether an announced path (a file, or a folder and all below it) takes in the file.
bool covers(const QString& written, const QString& fileKey)
{
    const QString key = sameFileKey(written);
    // The added slash keeps /a/site from covering /a/site2/x.html while still covering
    // /a/site/x.html.
    return fileKey == key || fileKey.startsWith(key.endsWith(u'/') ? key : key + u'/');
}

} // namespace

DiskStamp diskStampOf(const QString& path)
{
    DiskStamp stamp;
    stamp.known = true;
    struct stat st {};
    // A missing file still gives a known stamp, with exists false.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = st.st_size;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return stamp;
}

void reloadWrittenFiles(const QStringList& paths)
{
    DocumentHost* host = DocumentHost::instance();
    if (!host || paths.isEmpty())
        return;
    for (DocumentWindow* doc : host->documentWindows()) {
        if (doc->isUntitled())
            continue;
        const QString key = sameFileKey(doc->Caption());
        if (std::any_of(paths.begin(), paths.end(), [&](const QString& p) { return covers(p, key); }))
            doc->reloadIfChangedOnDisk();
    }
}
