/*
 * Moves a queue of files and folders between the local disk and an FTP server, one item at a time.
 * Each direction normalises the destination, resets the shared session record, then hands each
 * item to a file or folder routine. That routine fills the record with the item in hand, may put a
 * question to the prompt, runs the transfer and adds a status row. The prompt answers by writing
 * to the same record, so its fields must be set before the question and read again after it. Once
 * the client reports an abort, the items still waiting get an "Aborted" row and no transfer.
 */
#include "ftp/transferrun.h"

#include "ftp/client/bytecount.h"
#include "ftp/client/ftpclient.h"
#include "ftp/client/ftpwalks.h"
#include "ftp/ftprules.h"
#include "ftp/modftpglob.h"
#include "platform/files/linkrule.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace vm::ftp {

namespace {
const QString kDownDir = QStringLiteral("<--");
const QString kUpDir = QStringLiteral("-->");

// The size of what a transfer of `path` reads or replaces: the user's own link counts as the
// file it leads to, as the transfer follows it; nothing the path rule refuses counts.
qint64 fileSize(const QString& path)
{
    vm::linkrule::Place place;
    struct stat st {};
    // The folder descriptor is used only if the path resolved. The name is then looked up inside
    // that open folder without following a link, so a link swapped in meanwhile is not measured;
    // folders, devices and failed calls count as 0.
    return vm::linkrule::resolve(path, &place, nullptr)
            && ::fstatat(place.folder.fd(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
        ? qint64(st.st_size)
        : 0;
}

// The pane's size text, unless the size was read again since (the server asked at the
// prompt, the local file measured now): then that one.
QString sizeShown(const QString& paneText, qint64 now)
{
    return paneText.toLongLong() == now ? paneText : QString::number(now);
}
}

// Success is tested before the abort, so an item that finished just as the user aborted still
// shows `done`.
QString itemStatus(const FtpResult& r, bool aborted, const QString& done, const QString& failed)
{
    // An item the user's abort ended says so, whatever failure the abort caused.
    return r.ok() ? done : aborted ? QStringLiteral("Aborted") : failed;
}

QString transferLabel(const QString& text)
{
    return text.size() <= 15 ? text : text.left(15) + QStringLiteral("...");
}

// Client, record, prompt and sink are kept as references and must outlive the run. Only the hooks
// are owned, and any of them may be empty: each is tested before it is called.
TransferRun::TransferRun(FtpClient& client, modftpglob& session, TransferPrompt& prompt, StatusSink& status, RunHooks hooks)
    : m_client(client), m_s(session), m_prompt(prompt), m_status(status), m_hooks(std::move(hooks))
{
}

void TransferRun::log(const QString& line) const
{
    if (m_hooks.log)
        m_hooks.log(line + QStringLiteral("\r\n"));
}

void TransferRun::row(const QString& status, const QString& local, const QString& size, bool download, const QString& remote)
{
    m_status.AddStatusRow(status, local, size, download ? kDownDir : kUpDir, remote, m_s.FtpHost);
}

void TransferRun::askIfNeeded()
{
    // An XferApplyToAll of 1 means an earlier answer stands for the rest of the queue, so the
    // XferOverwrite it left is used without asking.
    if (m_s.XferApplyToAll != 1) {
        m_prompt.ask(m_s);
        return;
    }
    // All + Resume on a target that is not shorter than its source: ask again for this one.
    if (!m_s.FtpCancel && !m_s.XferOverwrite && !transferResumeAllowed(m_s)) {
        m_s.XferApplyToAll = 0;
        m_prompt.ask(m_s);
    }
}

void TransferRun::download(const QList<TransferItem>& queue, const QString& destination)
{
    QString d = destination;
    NormaliseFolderPath(d);
    m_s.XferApplyToAll = 0;
    m_s.FtpCancel = false;
    m_s.XferUploading = false;
    const FtpClient::Batch batch(m_client);
    for (const TransferItem& item : queue) {
        // An item with an empty Dir is skipped without a row, yet itemDone still reports its index
        // below.
        if (!item.Dir.isEmpty() && m_client.aborted()) {
            notDone(item, d, true);
        } else if (!item.Dir.isEmpty()) {
            if (isFolderIcon(item.Icon))
                downloadFolder(item, d);
            else
                downloadFile(item, d);
        }
        if (m_hooks.itemDone)
            m_hooks.itemDone(item.Index);
    }
    m_s.FtpCancel = false;
}

// Changes nothing in the session record. `download` also tells which side item.Dir is on: remote
// for a download, local for an upload.
void TransferRun::notDone(const TransferItem& item, const QString& d, bool download)
{
    QString dir = item.Dir;
    NormaliseFolderPath(dir, download);
    const QString size = isFolderIcon(item.Icon) ? QString() : item.Size;
    if (download)
        row(QStringLiteral("Aborted"), d + item.Name, size, true, dir + item.Name);
    else
        row(QStringLiteral("Aborted"), dir + item.Name, size, false, d + item.Name);
}

void TransferRun::downloadFile(const TransferItem& item, const QString& d)
{
    QString dir = item.Dir;
    m_s.XferRemoteDir = NormaliseFolderPath(dir, true);
    m_s.XferRemoteName = item.Name;
    m_s.XferRemoteSize = item.Size.toLongLong();
    m_s.XferLocalDir = d;
    m_s.XferLocalName = item.Name;
    m_s.XferIsFolder = false;
    m_s.XferNoResume = false;
    const QString local = d + item.Name;
    const QString remote = m_s.XferRemoteDir + item.Name;
    const QString target = localChild(d, item.Name);
    // A name localChild refuses gives an empty target; the size is then 0 and the branch below
    // logs the refusal instead of starting a transfer.
    m_s.XferLocalSize = target.isEmpty() ? 0 : fileSize(target);
    if (!m_s.FtpCancel) {
        if (target.isEmpty()) {
            log(localChildRefusal(d, item.Name));
            row(QStringLiteral("Error"), local, item.Size, true, remote);
        } else {
            // An absent or empty local file has nothing to resume or lose, so it is not asked
            // about. After the prompt XferLocalSize doubles as the start offset: with 400 of 1000
            // bytes on disk, Resume starts at 400 and Overwrite at 0.
            if (m_s.XferLocalSize >= 1) {
                askIfNeeded();
                if (m_s.XferOverwrite)
                    m_s.XferLocalSize = 0;
            }
            if (!m_s.FtpCancel) {
                if (m_hooks.bar)
                    m_hooks.bar(m_s.XferRemoteSize, m_s.XferLocalSize);
                const QString size = sizeShown(item.Size, m_s.XferRemoteSize);
                if (m_hooks.showFile)
                    m_hooks.showFile(QStringLiteral("File:") + item.Name, size);
                m_client.setTransferType(m_s.FtpTransferType);
                const FtpResult r = m_client.download(remote, target, m_s.XferLocalSize, m_s.XferRemoteSize);
                if (m_hooks.showFile)
                    m_hooks.showFile(QString(), QString());
                if (!r.ok())
                    log(r.description);
                row(itemStatus(r, m_client.aborted(), QStringLiteral("Download"), QStringLiteral("Error")), local, size, true, remote);
            }
        }
    }
    if (m_hooks.bar)
        m_hooks.bar(-1, 0);
    ResetFtpCancel(m_s);
}

void TransferRun::downloadFolder(const TransferItem& item, const QString& d)
{
    QString dir = item.Dir;
    m_s.XferRemoteDir = NormaliseFolderPath(dir, true);
    m_s.XferRemoteName = item.Name;
    m_s.XferLocalDir = d;
    m_s.XferLocalName = item.Name;
    m_s.XferIsFolder = true;
    const QString local = d + item.Name;
    const QString remote = m_s.XferRemoteDir + item.Name;
    const QString target = localChild(d, item.Name);
    if (!m_s.FtpCancel) {
        if (target.isEmpty()) {
            log(localChildRefusal(d, item.Name));
            row(QStringLiteral("Error"), local, QString(), true, remote);
        } else {
            // A folder has no size to go by, so its mere presence is what triggers the prompt.
            if (QFileInfo::exists(target))
                askIfNeeded();
            if (!m_s.FtpCancel) {
                if (m_hooks.showFile)
                    m_hooks.showFile(QStringLiteral("Folder:") + item.Name, QString());
                m_client.setTransferType(m_s.FtpTransferType);
                // The walk makes the folder through the destination's descriptor, never through
                // a link, and logs each failed entry itself.
                const FtpResult r = m_client.retrieveFolder(remote, target);
                if (m_hooks.showFile)
                    m_hooks.showFile(QString(), QString());
                row(itemStatus(r, m_client.aborted(), QStringLiteral("Download"), QStringLiteral("Error")), local, QString(), true, remote);
            }
        }
    }
    m_s.XferIsFolder = false;
    ResetFtpCancel(m_s);
}

void TransferRun::upload(const QList<TransferItem>& queue, const QString& destination)
{
    QString d = destination;
    NormaliseFolderPath(d, true);
    m_s.XferApplyToAll = 0;
    m_s.FtpCancel = false;
    m_s.XferUploading = true;
    const FtpClient::Batch batch(m_client);
    // Names are matched against this one listing for the whole run. It is emptied first, so a
    // failed listing leaves no rows of an earlier run; the items then count as new and are stored
    // without a prompt.
    m_remoteRows.clear();
    if (m_client.list(d).ok())
        m_remoteRows = m_client.listing().entries;
    for (const TransferItem& item : queue) {
        if (!item.Dir.isEmpty() && m_client.aborted()) {
            notDone(item, d, false);
        } else if (!item.Dir.isEmpty()) {
            if (isFolderIcon(item.Icon))
                uploadFolder(item, d);
            else
                uploadFile(item, d);
        }
        if (m_hooks.itemDone)
            m_hooks.itemDone(item.Index);
    }
    m_s.FtpCancel = false;
}

// An exact match wins wherever it stands; failing that, the first match that differs only in case
// is returned. With rows "Index.html" and "index.html", asking for "index.html" gives the second
// row. The result points into m_remoteRows, so it is valid until that list changes; it is null
// when nothing matches.
const FtpEntry* TransferRun::remoteEntry(const QString& name, bool* exactCase) const
{
    const FtpEntry* loose = nullptr;
    for (const FtpEntry& e : m_remoteRows) {
        if (e.name == name) {
            *exactCase = true;
            return &e;
        }
        if (!loose && e.name.compare(name, Qt::CaseInsensitive) == 0)
            loose = &e;
    }
    *exactCase = false;
    return loose;
}

void TransferRun::uploadFile(const TransferItem& item, const QString& d)
{
    QString dir = item.Dir;
    m_s.XferRemoteDir = d;
    m_s.XferRemoteName = item.Name;
    m_s.XferLocalDir = NormaliseFolderPath(dir);
    m_s.XferLocalName = item.Name;
    m_s.XferIsFolder = false;
    const QString local = m_s.XferLocalDir + item.Name;
    const QString remote = d + item.Name;
    m_s.XferLocalSize = fileSize(local);   // now, not the pane's older text
    bool exact = false;
    const FtpEntry* e = remoteEntry(item.Name, &exact);
    m_s.XferRemoteSize = e ? e->size : 0;
    // A case-only match may be a different file on the server, so its length says nothing about
    // how much of this one is already there.
    m_s.XferNoResume = e && !exact;
    if (!m_s.FtpCancel) {
        if (m_s.XferRemoteSize > 0) {
            askIfNeeded();
            m_client.setRestartMode(m_s.XferOverwrite ? 0 : 2);
            if (m_s.XferOverwrite)
                m_s.XferRemoteSize = 0;
        }
        if (!m_s.FtpCancel) {
            // Resuming starts at the remote size: with 300 of 1000 bytes stored, the offset is
            // 300. Overwrite has already set that size to 0.
            const qint64 offset = m_s.XferNoResume ? 0 : m_s.XferRemoteSize;
            if (m_hooks.bar)
                m_hooks.bar(m_s.XferLocalSize, offset);
            const QString size = sizeShown(item.Size, m_s.XferLocalSize);
            if (m_hooks.showFile)
                m_hooks.showFile(QStringLiteral("File:") + item.Name, size);
            m_client.setTransferType(m_s.FtpTransferType);
            if (offset > 0)
                m_client.setRestartMode(2);
            qint64 moved = 0;
            FtpResult r = m_client.store(remote, local, offset, &moved);
            qint64 stored = -1;
            // A store that reports success is checked against the server's own size. With 1000
            // bytes here and 900 there the result becomes an error, so the row reads "Upload
            // Denied". Transfer type 0 skips the check, and a failed size request leaves the
            // success standing.
            if (r.ok() && m_s.FtpTransferType != 0 && m_client.size(remote, &stored).ok() && stored != m_s.XferLocalSize)
                r = {FtpErrIncomplete, QStringLiteral("The upload is incomplete.")};
            if (m_hooks.showFile)
                m_hooks.showFile(QString(), QString());
            // `stored` is -1 until the server has given a size; the log text gets 0 instead.
            if (!r.ok())
                log(r.description + failedTransferBytes(r, moved, std::max<qint64>(stored, 0), m_s.XferLocalSize));
            row(itemStatus(r, m_client.aborted(), QStringLiteral("Upload"), QStringLiteral("Upload Denied")), local, size, false, remote);
        }
    }
    m_s.XferNoResume = false;
    if (m_hooks.bar)
        m_hooks.bar(-1, 0);
    ResetFtpCancel(m_s);
}

void TransferRun::uploadFolder(const TransferItem& item, const QString& d)
{
    QString dir = item.Dir;
    m_s.XferRemoteDir = d;
    m_s.XferRemoteName = item.Name;
    m_s.XferLocalDir = NormaliseFolderPath(dir);
    m_s.XferLocalName = item.Name;
    m_s.XferIsFolder = true;
    const QString local = m_s.XferLocalDir + item.Name;
    const QString remote = d + item.Name;
    bool exact = false;
    const bool exists = remoteEntry(item.Name, &exact) != nullptr;
    if (!m_s.FtpCancel) {
        if (exists)
            askIfNeeded();
        if (!m_s.FtpCancel) {
            FtpResult r;
            // A case-only match gets its directory made as well, since on a case-sensitive server
            // the two names are different folders.
            if (!exists || !exact)
                r = m_client.makeDirectory(remote);
            if (m_hooks.showFile)
                m_hooks.showFile(QStringLiteral("Folder:") + item.Name, QString());
            m_client.setTransferType(m_s.FtpTransferType);
            // The walk logs each failed entry itself.
            const FtpResult walk = m_client.storeFolder(local, remote);
            // If a similar name was listed, the refusal may just mean that the server treats both
            // names as one, so it is not logged.
            if (!exists && !r.ok())
                log(r.description);
            if (m_hooks.showFile)
                m_hooks.showFile(QString(), QString());
            // A failed walk decides the status first. Otherwise a failed makeDirectory counts only
            // for a folder that was not listed: refused there, the row reads "Upload Denied" even
            // if the walk succeeded.
            row(itemStatus(!walk.ok() ? walk : exists ? FtpResult() : r, m_client.aborted(), QStringLiteral("Upload"), QStringLiteral("Upload Denied")),
                local, QString(), false, remote);
        }
    }
    m_s.XferIsFolder = false;
    ResetFtpCancel(m_s);
}

}
