/*
 * Deletes queued rows one after another, on the server through the FTP client or on the local disk
 * through Qt. Both queue methods show the item, delete it as a file or hand it to a recursive
 * walk, blank the display again and add a status row, with a log line on failure. The walks empty
 * a folder before they remove it and return the failure that stands at the end. They differ on
 * errors: the remote walk goes on past a failed sub-folder unless the session is lost, while the
 * local one stops there.
 */
#include "ftp/deleterun.h"

#include "ftp/client/ftpclient.h"
#include "ftp/ftprules.h"
#include "ftp/modftpglob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm::ftp {

namespace {
// The folder a walk starts with is depth 0, so depth 64 is still entered and 65 is refused. The
// limit keeps the recursion from using up the stack.
constexpr int kMaxDepth = 64;

// An item that is already gone is what the user wanted, so "not found" counts as done.
bool countsAsDeleted(const FtpResult& r)
{
    return r.ok() || r.code == FtpErrNotFound;
}
}

DeleteRun::DeleteRun(FtpClient* client, modftpglob& session, StatusSink& status, RunHooks hooks)
    : m_client(client), m_s(session), m_status(status), m_hooks(std::move(hooks))
{
}

void DeleteRun::log(const QString& line) const
{
    if (m_hooks.log)
        m_hooks.log(line + QStringLiteral("\r\n"));
}

QStringList DeleteRun::deleteRemote(const QList<TransferItem>& queue)
{
    QStringList deleted;
    const FtpClient::Batch batch(*m_client);
    for (const TransferItem& item : queue) {
        if (item.Icon == QLatin1String("Cdup") || item.Name.isEmpty())
            continue;   // the up entry is never an item
        QString dir = item.Dir;
        const QString p = NormaliseFolderPath(dir, true) + item.Name;
        // After an abort the remaining items get their status row but send no command.
        if (m_client->aborted()) {
            m_status.AddStatusRow(QStringLiteral("Aborted"), QString(), item.Size, QString(), p, m_s.FtpHost);
            continue;
        }
        const bool folder = isFolderIcon(item.Icon);
        if (m_hooks.showFile)
            m_hooks.showFile((folder ? QStringLiteral("Folder:") : QStringLiteral("File:")) + item.Name,
                             folder ? QString() : item.Size);
        const FtpResult r = folder ? DeleteRemoteTree(p) : m_client->deleteFile(p);
        if (m_hooks.showFile)
            m_hooks.showFile(QString(), QString());
        if (countsAsDeleted(r))
            deleted << item.Name;
        else
            log(r.description);
        // An item that was already gone is passed on as a plain success, so its row does not read
        // as denied.
        m_status.AddStatusRow(itemStatus(countsAsDeleted(r) ? FtpResult() : r, m_client->aborted(), QStringLiteral("Delete"),
                                         QStringLiteral("Delete Denied")),
                              QString(), item.Size, QString(), p, m_s.FtpHost);
    }
    return deleted;
}

FtpResult DeleteRun::DeleteRemoteTree(const QString& folder, int depth)
{
    FtpResult last;
    if (depth > kMaxDepth)
        return {FtpErrLocalFile, QStringLiteral("Folders nested too deeply: ") + folder};
    FtpResult r = m_client->list(folder);
    // Nothing more can be done without a session, so this result passes straight up through all
    // levels of the walk.
    if (r.code == FtpErrSessionLost)
        return r;
    // A folder that cannot be listed is still offered for removal below, but the listing's failure
    // stays in the result even if the removal works.
    if (!r.ok()) {
        last = r;
    } else {
        // A copy is needed: the recursive call lists another folder with the same client, which
        // would replace the listing while this loop reads it.
        const QList<FtpEntry> entries = m_client->listing().entries;
        const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
        for (const FtpEntry& e : entries) {
            if (e.rawName == "." || e.rawName == "..")
                continue;
            // The entry is reported and not touched, and the other entries are still deleted.
            if (e.unsafe) {
                last = {FtpErrUnsafeName, QStringLiteral("Unsafe name left alone: ") + e.name};
                continue;
            }
            if (e.type.compare(QLatin1String("l"), Qt::CaseInsensitive) == 0)
                continue;   // links are left alone
            // A sub-folder that fails is not tried again; the walk goes on with the rest.
            r = e.type == QLatin1String("d") ? DeleteRemoteTree(base + e.name, depth + 1) : m_client->deleteFile(base + e.name);
            if (r.code == FtpErrSessionLost)
                return r;
            if (!countsAsDeleted(r))
                last = r;
        }
    }
    // Tried even when entries were left behind. If the server then refuses, its answer replaces
    // the earlier failure in the result.
    r = m_client->removeDirectory(folder);
    if (!countsAsDeleted(r))
        last = r;
    return last;
}

QStringList DeleteRun::deleteLocal(const QList<TransferItem>& queue)
{
    QStringList deleted;
    for (const TransferItem& item : queue) {
        if (item.Icon == QLatin1String("Cdup") || item.Name.isEmpty())
            continue;
        QString dir = item.Dir;
        const QString p = NormaliseFolderPath(dir) + item.Name;
        const QFileInfo fi(p);
        // isDir() looks through a link, so without the second test the walk would enter a linked
        // folder and delete what is in the link's target.
        const bool folder = fi.isDir() && !fi.isSymLink();
        if (m_hooks.showFile)
            m_hooks.showFile((folder ? QStringLiteral("Folder:") : QStringLiteral("File:")) + item.Name,
                             folder ? QString() : item.Size);
        FtpResult r;
        if (folder) {
            r = DeleteLocalTree(p);
        } else {
            QFile f(p);
            // A link is removed as a link; its target stays.
            if (!fi.isSymLink())
                f.setPermissions(f.permissions() | QFile::WriteOwner);
            // A name that no longer exists fails here and is reported as denied, unlike on the
            // server side.
            if (!f.remove())
                r = {FtpErrLocalFile, p + QStringLiteral(": ") + f.errorString()};
        }
        if (m_hooks.showFile)
            m_hooks.showFile(QString(), QString());
        if (r.ok()) {
            deleted << item.Name;
            m_status.AddStatusRow(QStringLiteral("Delete"), p, item.Size, QString(), QString(), QString());
        } else {
            log(r.description);
            m_status.AddStatusRow(QStringLiteral("Delete Denied"), p, item.Size, QString(), QString(), QString());
        }
    }
    return deleted;
}

// A file that cannot be removed is noted and its neighbours are still deleted, but a sub-folder
// that fails ends the walk of this folder and of those above it. What was deleted until then stays
// deleted.
FtpResult DeleteRun::DeleteLocalTree(const QString& folder, int depth)
{
    if (depth > kMaxDepth)
        return {FtpErrLocalFile, QStringLiteral("Folders nested too deeply: ") + folder};
    FtpResult last;
    // Hidden (dot) entries are not listed and so not deleted: such a folder stays.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& fi : entries) {
        // A link to a folder falls through to the file branch and is removed as a link.
        if (fi.isDir() && !fi.isSymLink()) {
            const FtpResult sub = DeleteLocalTree(fi.filePath(), depth + 1);
            if (!sub.ok())
                return sub;
            continue;
        }
        QFile f(fi.filePath());
        // setPermissions() follows links, so for a link it would change the mode of the target.
        if (!fi.isSymLink())
            f.setPermissions(f.permissions() | QFile::WriteOwner);
        if (!f.remove())
            last = {FtpErrLocalFile, fi.filePath() + QStringLiteral(": ") + f.errorString()};
    }
    // rmdir() takes an empty folder only. After a file that stayed, this message therefore
    // replaces the file's own.
    if (!QDir().rmdir(folder))
        last = {FtpErrLocalFile, QStringLiteral("Cannot remove the folder ") + folder};
    return last;
}

}
