/*
 * Turns each FTP operation into a call that blocks its caller while events keep arriving. Most
 * public methods resolve a path to the server's bytes and give a lambda to run(), which posts it
 * to the worker thread and spins a local loop until the result is posted back. The calls share the
 * current folder, the raw names learned from listings and the options, which run() hands to the
 * session before each operation. The caller's thread keeps these members; the lambdas work on the
 * session and on values captured for them.
 */
#include "ftp/client/ftpclient.h"

#include "ftp/client/download.h"
#include "ftp/client/ftpwalks.h"
#include "ftp/client/localfile.h"
#include "ftp/client/listingparser.h"
#include "platform/system/threadstart.h"
#include "platform/windows/nestedloop.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QStringList>

namespace vm::ftp {

namespace {
// A trailing slash does not count: "/a/b/" gives "/a", while "/a" and "/" both give "/".
QString parentOf(const QString& absolute)
{
    QString p = absolute;
    if (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : p.left(slash);
}

QString leafOf(const QString& absolute)
{
    QString p = absolute;
    if (p.endsWith(u'/'))
        p.chop(1);
    return p.mid(p.lastIndexOf(u'/') + 1);
}
}

FtpClient::FtpClient(QObject* parent) : QObject(parent), m_session(std::make_unique<FtpSession>())
{
    // It has no parent because an object with one cannot be moved to another thread. Its only use
    // is as the target that makes posted lambdas run on m_thread.
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    QPointer<FtpClient> self(this);
    m_session->setProgress([self](int command, int status, const QString& text, qint64 bytes) {
        // Runs on the worker: hand the event to the caller's thread.
        QMetaObject::invokeMethod(
            self.data(), [self, command, status, text, bytes] {
                if (self)
                    emit self->progress(command, status, text, bytes);
            },
            Qt::QueuedConnection);
    });
}

FtpClient::~FtpClient()
{
    // The abort comes first, so that wait() below does not sit through the rest of a long
    // transfer.
    m_session->abort();
    // Only a thread that ran emits finished, which deletes the worker. For one that never started,
    // the worker has to be deleted here.
    const bool started = m_thread.isRunning() || m_thread.isFinished();
    m_thread.quit();
    m_thread.wait();
    if (!started)
        delete m_worker;   // else it goes with the thread
    // The destructor may run from an event handled inside run()'s own loop. Ending that loop lets
    // the waiting call return.
    if (m_loop)
        m_loop->exit(1);
}

FtpResult FtpClient::run(const std::function<FtpResult(FtpSession&)>& op)
{
    // The local loop goes on delivering events, so a second call can arrive while the first still
    // waits.
    if (m_busy)
        return {FtpErrBusy, QStringLiteral("The FTP connection is busy with another command.")};
    // The worker starts with the first command; one the system refused is tried again with the next.
    if (QString reason; !m_thread.isRunning() && !vm::startThread(&m_thread, &reason))
        return {FtpErrSessionLost, vm::cannotStartText(QStringLiteral("the FTP connection"), reason)};
    m_busy = true;
    // Inside a batch the abort stays in force, so the calls queued after the aborted one fail too.
    // The Batch itself clears it when the outermost one opens.
    if (m_batches == 0)
        m_session->clearAbort();
    // The worker is idle at this point. An option changed during a call therefore reaches the
    // session with the next call.
    m_session->setOptions(m_options);
    struct Call {
        FtpResult result;
        bool done = false;
        QEventLoop* loop = nullptr;
    };
    // Shared by both threads' lambdas and this frame, because a result may be delivered after this
    // function has returned.
    auto call = std::make_shared<Call>();
    QEventLoop loop;
    call->loop = &loop;
    m_loop = &loop;
    // Plain pointers are enough for the worker, as the destructor waits for the thread before the
    // members go.
    FtpSession* session = m_session.get();
    FtpClient* client = this;
    QMetaObject::invokeMethod(m_worker, [session, op, call, client] {
        const FtpResult r = op(*session);
        // Back to the caller's thread; the client joins this thread before it goes away.
        QMetaObject::invokeMethod(
            client, [call, r] {
                call->result = r;
                call->done = true;
                if (call->loop)
                    call->loop->quit();
            },
            Qt::QueuedConnection);
    });
    // A handler run by the loop may delete the client, so members are touched afterwards only when
    // this pointer still holds.
    QPointer<FtpClient> self(this);
    vm::runLoop(loop);
    // The loop dies with this frame; a result delivered later must find no loop to quit.
    call->loop = nullptr;
    if (!call->done)   // the client or the application went away during the call
        return {FtpErrSessionLost, QStringLiteral("The call was interrupted.")};
    if (self) {
        m_loop = nullptr;
        m_busy = false;
    }
    return call->result;
}

void FtpClient::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    emit stateChanged();
}

QString FtpClient::absolutePath(const QString& path) const
{
    if (path.isEmpty())
        return m_cwd;
    // With "/a/b" as the current folder, "../c" becomes "/a/b/../c" and then "/a/c". A ".." at the
    // root is dropped, so the result never climbs above "/".
    QString p = path.startsWith(u'/') ? path : (m_cwd.endsWith(u'/') ? m_cwd : m_cwd + u'/') + path;
    QStringList parts;
    for (const QString& s : p.split(u'/', Qt::SkipEmptyParts)) {
        if (s == QLatin1String("."))
            continue;
        if (s == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << s;
    }
    return u'/' + parts.join(u'/');
}

QByteArray FtpClient::rawPath(const QString& absolute) const
{
    QByteArray out;
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    // Each segment goes out with the bytes the server listed for it, if they were remembered, and
    // otherwise as UTF-8.
    for (const QString& s : parts)
        out += '/' + m_rawNames.value(s, s.toUtf8());
    return out.isEmpty() ? QByteArray("/") : out;
}

void FtpClient::remember(const FtpListing& listing)
{
    for (const FtpEntry& e : listing.entries)
        if (e.rawName != e.name.toUtf8())
            m_rawNames.insert(e.name, e.rawName);
}

FtpResult FtpClient::login(const QString& host, const QString& user, const QString& password, const QString&, int port)
{
    m_options.host = host;
    m_options.user = user;
    m_options.password = password;
    m_options.port = port;
    auto entry = std::make_shared<QByteArray>();
    bool resume = false;
    const FtpResult r = run([entry, &resume](FtpSession& s) {
        FtpResult res = s.login(entry.get());
        resume = s.canResume();
        return res;
    });
    if (!r.ok()) {
        setConnected(false);
        return r;
    }
    m_canResume = resume;
    // The folder the server reports at login becomes the current one. When decoding changed its
    // bytes, the raw last segment is remembered so that rawPath() can send it back as it came.
    m_cwd = decodeName(*entry);
    if (decodeName(*entry).toUtf8() != *entry)
        m_rawNames.insert(leafOf(m_cwd), entry->mid(entry->lastIndexOf('/') + 1));
    // Cleared first so that setConnected() sees a change: a new login on a connected client emits
    // stateChanged too.
    m_connected = false;
    setConnected(true);
    return r;
}

FtpResult FtpClient::setCurrentDirectory(const QString& folder)
{
    const QString target = folder.isEmpty() ? m_cwd : absolutePath(folder);
    const QByteArray raw = rawPath(target);
    const FtpResult r = run([raw](FtpSession& s) { return s.checkFolder(raw); });
    // The current folder moves only after the server has accepted the target, so a failure leaves
    // relative paths as they were.
    if (r.ok())
        m_cwd = target;
    return r;
}

FtpResult FtpClient::toParent()
{
    return setCurrentDirectory(parentOf(m_cwd));
}

FtpResult FtpClient::list(const QString& folder)
{
    const QByteArray raw = rawPath(absolutePath(folder));
    auto listing = std::make_shared<FtpListing>();
    const bool force = m_forceList;
    const FtpResult r = run([raw, listing, force](FtpSession& s) { return s.list(raw, listing.get(), force); });
    if (r.ok()) {
        m_listing = *listing;
        remember(m_listing);
    } else {
        // A failed listing also drops the previous one, so listing() never shows another folder's
        // entries as the result of this call.
        m_listing = {};
    }
    return r;
}

FtpResult FtpClient::size(const QString& path, qint64* size)
{
    const QByteArray raw = rawPath(absolutePath(path));
    // Starts at -1, which is what the caller gets when the session writes no size.
    auto out = std::make_shared<qint64>(-1);
    const FtpResult r = run([raw, out](FtpSession& s) { return s.size(raw, out.get()); });
    *size = *out;
    return r;
}

void FtpClient::noteEbcdic()
{
    if (m_options.transferType == 2)
        emit progress(CmdControl, 1, QStringLiteral("EBCDIC is sent as binary.\r\n"), 0);
}

FtpResult FtpClient::download(const QString& remotePath, const QString& target, qint64 offset, qint64 listedSize)
{
    const QByteArray raw = rawPath(absolutePath(remotePath));
    noteEbcdic();
    return run([raw, target, offset, listedSize](FtpSession& s) {
        // The last value is keepNewPartial: a new file that breaks off stays under its own name
        // for a resume.
        const FtpResult r = vm::ftp::download(s, {raw, target, offset, listedSize, true});
        if (r.ok()) {
            const QFileInfo done(target);
            removeStalePartials(done.absolutePath(), {done.fileName()});
        }
        return r;
    });
}

FtpResult FtpClient::store(const QString& remotePath, const QString& localPath, qint64 offset, qint64* moved)
{
    const QByteArray raw = rawPath(absolutePath(remotePath));
    // Restart mode 0 turns a resume into a full upload: an offset of 5000 becomes 0. Downloads do
    // not consult this mode.
    if (m_restartMode == 0 && offset > 0)
        offset = 0;
    noteEbcdic();
    auto sent = std::make_shared<qint64>(0);
    const FtpResult r = run([raw, localPath, offset, sent](FtpSession& s) { return s.store(localPath, raw, offset, sent.get()); });
    // Set after a failure too, so the caller can tell how much was sent.
    if (moved)
        *moved = *sent;
    return r;
}

FtpResult FtpClient::retrieveFolder(const QString& remoteFolder, const QString& localFolder)
{
    const QByteArray raw = rawPath(absolutePath(remoteFolder));
    const bool force = m_forceList;
    return run([raw, localFolder, force](FtpSession& s) { return retrieveTree(s, raw, localFolder, force); });
}

FtpResult FtpClient::storeFolder(const QString& localFolder, const QString& remoteFolder)
{
    const QByteArray raw = rawPath(absolutePath(remoteFolder));
    return run([raw, localFolder](FtpSession& s) { return storeTree(s, localFolder, raw); });
}

FtpResult FtpClient::makeDirectory(const QString& path)
{
    const QByteArray raw = rawPath(absolutePath(path));
    return run([raw](FtpSession& s) { return s.command(CmdMkdir, {"MKD " + raw}); });
}

bool FtpClient::existsOnServer(const QString& absolute)
{
    const QByteArray parent = rawPath(parentOf(absolute));
    // Cuts off the parent and its slash: "/a/b" loses 3 bytes and leaves "b", while "/b" under the
    // root loses only 1. The comparison below is on raw bytes, so names that decode alike are not
    // mixed up.
    const QByteArray leaf = rawPath(absolute).mid(parent.size() == 1 ? 1 : parent.size() + 1);
    auto listing = std::make_shared<FtpListing>();
    const bool force = m_forceList;
    const FtpResult r = run([parent, listing, force](FtpSession& s) { return s.list(parent, listing.get(), force); });
    if (!r.ok())
        return true;   // unknown: assume it is there
    for (const FtpEntry& e : listing->entries)
        if (e.rawName == leaf)
            return true;
    return false;
}

FtpResult FtpClient::confirmMissing(const QString& absolute, FtpResult failed)
{
    // A quote error says only that the server refused the command. It becomes FtpErrNotFound when
    // a fresh listing of the parent lacks the name; if that listing fails, the first error stands.
    if (failed.code == FtpErrCurlBase + 21 && !existsOnServer(absolute))   // quote error
        failed.code = FtpErrNotFound;
    return failed;
}

FtpResult FtpClient::deleteFile(const QString& path)
{
    const QString abs = absolutePath(path);
    const QByteArray raw = rawPath(abs);
    const FtpResult r = run([raw](FtpSession& s) { return s.command(CmdQuote, {"DELE " + raw}); });
    return r.ok() ? r : confirmMissing(abs, r);
}

FtpResult FtpClient::removeDirectory(const QString& path)
{
    const QString abs = absolutePath(path);
    const QByteArray raw = rawPath(abs);
    const FtpResult r = run([raw](FtpSession& s) { return s.command(CmdQuote, {"RMD " + raw}); });
    return r.ok() ? r : confirmMissing(abs, r);
}

FtpResult FtpClient::rename(const QString& oldName, const QString& newName)
{
    if (newName.isEmpty() || newName.contains(u'/'))
        return {FtpErrUnsafeName, QStringLiteral("Invalid name: ") + newName};
    const QString from = absolutePath(oldName);
    const QString to = absolutePath(newName);
    // An unreadable parent folder counts as holding the name, so the rename is refused then as
    // well.
    if (existsOnServer(to))
        return {FtpErrExists, QStringLiteral("Cannot rename to %1: the name exists already.").arg(newName)};
    const QByteArray rawFrom = rawPath(from);
    // The new name is sent as UTF-8, not looked up among the remembered raw names. The root
    // already ends in a slash, so none is added there.
    const QByteArray rawTo = rawPath(parentOf(to)) + (parentOf(to) == QLatin1String("/") ? "" : "/") + newName.toUtf8();
    // The server takes RNTO only directly after RNFR, so both go in one command call.
    return run([rawFrom, rawTo](FtpSession& s) { return s.command(CmdQuote, {"RNFR " + rawFrom, "RNTO " + rawTo}); });
}

FtpResult FtpClient::logout()
{
    // The session is closed on this thread, which must not happen while the worker is using it.
    if (m_busy)
        return {FtpErrBusy, QStringLiteral("The FTP connection is busy with another command.")};
    m_session->close();
    setConnected(false);
    return {};
}

void FtpClient::close()
{
    // During a call the session is only told to stop; run() then returns the outcome to its own
    // caller.
    if (m_busy) {
        m_session->abort();
        return;
    }
    m_session->close();
    setConnected(false);
}

void FtpClient::abort()
{
    // Goes straight to the session, since run() would refuse it as busy during the very call it
    // has to stop.
    m_session->abort();
}

}
