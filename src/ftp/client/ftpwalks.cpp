#include "ftp/client/ftpwalks.h"

#include "ftp/client/download.h"
#include "ftp/client/listingparser.h"
#include "ftp/client/localfile.h"
#include "ftp/client/localfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

namespace vm::ftp {

namespace {

constexpr int kMaxDepth = 64;
// No real site comes near this many bytes of folder names held at once (those left to visit
// and those visited); a server that nests huge listings without end is stopped here.
constexpr qint64 kMaxHeldNames = 64 * 1024 * 1024;
constexpr qint64 kPerName = 64;   // what keeping one name costs besides its bytes
qint64 heldNamesBound = kMaxHeldNames;

struct Walk {
    Walk(FtpSession& s, bool force, const QByteArray& topFolder) : session(s), forceList(force), top(topFolder) {}

    FtpSession& session;
    bool forceList;
    QByteArray top;
    QSet<QByteArray> visited;
    qint64 held = 0;
    bool stopped = false;
    QString aborted;   // what the log says when an abort ends the walk
    FtpResult last;

    // Every failure has its own line in the log; the walk returns the last one.
    void record(const FtpResult& r)
    {
        if (r.ok())
            return;
        last = r;
        session.note(r.description);
    }

    // Keeps a name of `bytes` more; past the bound the walk stops, saying so once.
    bool hold(qsizetype bytes)
    {
        if (stopped)
            return false;
        if (held + bytes + kPerName > heldNamesBound) {
            stopped = true;
            record({FtpErrTooLong, QStringLiteral("The download of %1 was stopped: it has more folders than any site "
                                                  "holds (over %2 MB of folder names).")
                                       .arg(decodeName(top))
                                       .arg(heldNamesBound / (1024 * 1024))});
            return false;
        }
        held += bytes + kPerName;
        return true;
    }
    void release(qsizetype bytes) { held -= bytes + kPerName; }

    // False once the walk is to end; an abort ends it as a whole, said once.
    bool goOn()
    {
        if (!stopped && session.aborted()) {
            stopped = true;
            record({FtpErrSessionLost, aborted});
        }
        return !stopped;
    }
};

QByteArray joinRemote(const QByteArray& folder, const QByteArray& name)
{
    return (folder.endsWith('/') ? folder : folder + '/') + name;
}

void down(Walk& w, const QByteArray& remote, const LocalFolder& local, int depth);

// A folder of the walk that another file took the place of; its files went where it was moved.
FtpResult displacedFolder(const LocalFolder& folder)
{
    const QString now = folder.whereNow();
    return {FtpErrLocalFile, displacedText(folder.path())
                                 + (now.isEmpty() ? QString() : QStringLiteral("; what was downloaded is in ") + now)};
}

// Downloads the files of one server folder and gives the names of its subfolders: all the
// walk keeps of the listing while it goes deeper.
QList<QByteArray> downloadFiles(Walk& w, const QByteArray& remote, const LocalFolder& local)
{
    FtpListing listing;
    const FtpResult r = w.session.list(remote, &listing, w.forceList);
    if (!r.ok()) {
        w.record({r.code, QStringLiteral("Cannot list %1: %2").arg(decodeName(remote), r.description)});
        return {};
    }
    QList<QByteArray> folders;
    QSet<QString> downloaded;
    for (const FtpEntry& e : listing.entries) {
        if (!w.goOn())
            break;
        if (e.rawName == "." || e.rawName == "..")
            continue;
        const QString refusal = e.unsafe ? QStringLiteral("Unsafe name not written: ") + e.name : local.refusal(e.name);
        if (!refusal.isEmpty()) {
            w.record({FtpErrUnsafeName, refusal});
            continue;
        }
        const QByteArray path = joinRemote(remote, e.rawName);
        bool folder = e.type == QLatin1String("d");
        const bool link = e.type.compare(QLatin1String("l"), Qt::CaseInsensitive) == 0;
        if (link)
            folder = w.session.checkFolder(path).ok();
        if (folder) {
            if (!w.hold(e.rawName.size()))
                break;
            folders << e.rawName;
            continue;
        }
        // No resume in a walk: a new file, too, appears only when complete. A link's
        // listed size is that of the link, not of the file.
        const FtpResult got =
            download(w.session, {path, local.pathOf(e.name), 0, link ? -1 : e.size, false, &local});
        w.record(got);
        if (got.ok())
            downloaded.insert(e.name);
    }
    removeStalePartials(local, downloaded);
    return folders;
}

void downFolder(Walk& w, const QByteArray& remote, const QByteArray& rawName, const LocalFolder& local, int depth)
{
    const QString name = decodeName(rawName);
    bool made = false;
    QString why;
    const LocalFolder child = local.child(name, &made, &why);
    if (!child.isOpen()) {
        w.record({FtpErrLocalFile, why});
        return;
    }
    down(w, joinRemote(remote, rawName), child, depth + 1);
    // The user looks for the files at the folder's name.
    if (!local.holds(name, child.fd()))
        w.record(displacedFolder(child));
    else if (made && w.stopped)   // an aborted walk leaves no empty folder of its own behind
        ::unlinkat(local.fd(), QFile::encodeName(name).constData(), AT_REMOVEDIR);
}

void down(Walk& w, const QByteArray& remote, const LocalFolder& local, int depth)
{
    if (depth > kMaxDepth || w.visited.contains(remote)) {
        w.session.note(QStringLiteral("Skipped %1: too deep or visited already").arg(QString::fromUtf8(remote)));
        return;
    }
    if (!w.hold(remote.size()))
        return;
    w.visited.insert(remote);
    const QList<QByteArray> folders = downloadFiles(w, remote, local);
    for (const QByteArray& name : folders) {
        if (w.goOn())
            downFolder(w, remote, name, local, depth);
        w.release(name.size());
    }
}

void up(Walk& w, const LocalFolder& local, const QByteArray& remote, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (const QByteArray& raw : entryNames(local)) {
        if (!w.goOn())
            break;
        const QString name = QFile::decodeName(raw);
        const QString path = local.pathOf(name);
        const QByteArray target = joinRemote(remote, name.toUtf8());
        LocalSource source = openSource(local, name);
        if (source.kind == LocalSource::LinkedFolder) {
            ::close(source.fd);
            w.session.note(QStringLiteral("Linked folder not followed: ") + path);
        } else if (source.kind == LocalSource::Folder) {
            // An existing folder is fine; the stores below report real failures.
            w.session.command(CmdMkdir, {"*MKD " + target});
            up(w, LocalFolder::adopt(source.fd, path), target, depth + 1);
        } else if (source.kind == LocalSource::File) {
            QFile file;
            file.open(source.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
            qint64 moved = 0;
            FtpResult r = w.session.store(file, target, 0, &moved);
            if (r.code == FtpErrLocalFile)
                r.description = path + QStringLiteral(": ") + r.description;
            w.record(r);
        } else if (source.kind == LocalSource::ForeignLink || source.kind == LocalSource::Refused) {
            w.record({FtpErrLocalFile, sourceRefusal(source, path)});
        }
    }
}

} // namespace

QString localChild(const QString& folder, const QString& name)
{
    return localChildRefusal(folder, name).isEmpty() ? QDir::cleanPath(folder + u'/' + name) : QString();
}

QString localChildRefusal(const QString& folder, const QString& name)
{
    if (!plainLocalName(name))
        return QStringLiteral("Unsafe name not written: ") + name;
    // The same check as a walk's, through the folder held by the path rule. A folder that
    // cannot be had is refused with its reason when the file is opened in it.
    QString why;
    const LocalFolder held = LocalFolder::open(QDir::cleanPath(folder), &why);
    return held.isOpen() ? held.refusal(name) : QString();
}

FtpResult retrieveTree(FtpSession& session, const QByteArray& remoteFolder, const QString& localFolder, bool forceList)
{
    Walk w(session, forceList, remoteFolder);
    w.aborted = QStringLiteral("Aborted: the rest of %1 was not downloaded.").arg(decodeName(remoteFolder));
    const QFileInfo info(QDir::cleanPath(localFolder));
    QString why;
    const LocalFolder parent = LocalFolder::open(info.absolutePath(), &why);
    if (!parent.isOpen()) {
        w.record({FtpErrLocalFile, info.absolutePath() + QStringLiteral(": ") + why});
        return w.last;
    }
    bool made = false;
    const LocalFolder top = parent.child(info.fileName(), &made, &why);
    if (!top.isOpen()) {
        w.record({FtpErrLocalFile, why});
        return w.last;
    }
    down(w, remoteFolder, top, 0);
    if (!parent.holds(info.fileName(), top.fd()))
        w.record(displacedFolder(top));
    else if (!w.last.ok() && made)   // no empty folder of its own is left behind; a filled one stays
        ::unlinkat(parent.fd(), QFile::encodeName(info.fileName()).constData(), AT_REMOVEDIR);
    return w.last;
}

FtpResult storeTree(FtpSession& session, const QString& localFolder, const QByteArray& remoteFolder)
{
    Walk w(session, false, remoteFolder);
    w.aborted = QStringLiteral("Aborted: the rest of %1 was not uploaded.").arg(QDir::cleanPath(localFolder));
    const QFileInfo info(QDir::cleanPath(localFolder));
    QString why;
    const LocalFolder parent = LocalFolder::open(info.absolutePath(), &why);
    LocalSource top = parent.isOpen() ? openSource(parent, info.fileName()) : LocalSource{LocalSource::Missing, -1, why};
    // The folder chosen may be a link of the user's own, as before.
    if (top.kind == LocalSource::Folder || top.kind == LocalSource::LinkedFolder)
        up(w, LocalFolder::adopt(top.fd, info.filePath()), remoteFolder, 0);
    else if (top.kind == LocalSource::File) {
        ::close(top.fd);
        w.record({FtpErrLocalFile, info.filePath() + QStringLiteral(": not a folder")});
    } else {
        w.record({FtpErrLocalFile, sourceRefusal(top, info.filePath())});
    }
    return w.last;
}

void boundFolderNamesForTests(qint64 bytes)
{
    heldNamesBound = bytes > 0 ? bytes : kMaxHeldNames;
}

}
