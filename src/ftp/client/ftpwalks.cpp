#include "ftp/client/ftpwalks.h"

#include "ftp/client/download.h"
#include "ftp/client/listingparser.h"
#include "ftp/client/localfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vm::ftp {

namespace {

constexpr int kMaxDepth = 64;

struct Walk {
    FtpSession& session;
    bool forceList;
    QSet<QByteArray> visited;
    FtpResult last;

    // Every failure has its own line in the log; the walk returns the last one.
    void record(const FtpResult& r)
    {
        if (r.ok())
            return;
        last = r;
        session.note(r.description);
    }
};

QByteArray joinRemote(const QByteArray& folder, const QByteArray& name)
{
    return (folder.endsWith('/') ? folder : folder + '/') + name;
}

void down(Walk& w, const QByteArray& remote, const QString& local, int depth)
{
    if (depth > kMaxDepth || w.visited.contains(remote)) {
        w.session.note(QStringLiteral("Skipped %1: too deep or visited already").arg(QString::fromUtf8(remote)));
        return;
    }
    w.visited.insert(remote);
    FtpListing listing;
    const FtpResult r = w.session.list(remote, &listing, w.forceList);
    if (!r.ok()) {
        w.record({r.code, QStringLiteral("Cannot list %1: %2").arg(decodeName(remote), r.description)});
        return;
    }
    QSet<QString> downloaded;
    for (const FtpEntry& e : listing.entries) {
        if (e.rawName == "." || e.rawName == "..")
            continue;
        const QString target = e.unsafe ? QString() : localChild(local, e.name);
        if (target.isEmpty()) {
            w.record({FtpErrUnsafeName, e.unsafe ? QStringLiteral("Unsafe name not written: ") + e.name
                                                 : localChildRefusal(local, e.name)});
            continue;
        }
        const QByteArray path = joinRemote(remote, e.rawName);
        bool folder = e.type == QLatin1String("d");
        const bool link = e.type.compare(QLatin1String("l"), Qt::CaseInsensitive) == 0;
        if (link)
            folder = w.session.checkFolder(path).ok();
        if (folder) {
            if (!QFileInfo(target).isDir() && !QDir().mkdir(target)) {
                w.record({FtpErrLocalFile, QStringLiteral("Cannot create the folder ") + target});
                continue;
            }
            down(w, path, target, depth + 1);
        } else {
            // No resume in a walk: a new file, too, appears only when complete. A link's
            // listed size is that of the link, not of the file.
            const FtpResult got = download(w.session, {path, target, 0, link ? -1 : e.size, false});
            w.record(got);
            if (got.ok())
                downloaded.insert(e.name);
        }
    }
    removeStalePartials(local, downloaded);
}

void up(Walk& w, const QString& local, const QByteArray& remote, int depth)
{
    if (depth > kMaxDepth)
        return;
    const QFileInfoList entries = QDir(local).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries) {
        const QByteArray path = joinRemote(remote, fi.fileName().toUtf8());
        if (fi.isSymLink() && fi.isDir()) {
            w.session.note(QStringLiteral("Linked folder not followed: ") + fi.filePath());
            continue;
        }
        if (fi.isDir()) {
            // An existing folder is fine; the stores below report real failures.
            w.session.command(CmdMkdir, {"*MKD " + path});
            up(w, fi.filePath(), path, depth + 1);
        } else if (fi.isFile()) {
            qint64 moved = 0;
            w.record(w.session.store(fi.filePath(), path, 0, &moved));
        }
    }
}

} // namespace

QString localChild(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/')
        || name.contains(QChar(0)))
        return QString();
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(base + u'/' + name);
    if (!path.startsWith(base == QLatin1String("/") ? base : base + u'/'))
        return QString();
    if (QFileInfo(path).isSymLink())
        return QString();
    return path;
}

QString localChildRefusal(const QString& folder, const QString& name)
{
    if (!localChild(folder, name).isEmpty())
        return QString();
    // localChild refused a link only when the name itself stays in the folder.
    const QString path = QDir::cleanPath(folder + u'/' + name);
    if (!name.contains(u'/') && name != QLatin1String("..") && QFileInfo(path).isSymLink())
        return path + QStringLiteral(": a link, left alone");
    return QStringLiteral("Unsafe name not written: ") + name;
}

FtpResult retrieveTree(FtpSession& session, const QByteArray& remoteFolder, const QString& localFolder, bool forceList)
{
    Walk w{session, forceList, {}, {}};
    down(w, remoteFolder, localFolder, 0);
    return w.last;
}

FtpResult storeTree(FtpSession& session, const QString& localFolder, const QByteArray& remoteFolder)
{
    Walk w{session, false, {}, {}};
    up(w, localFolder, remoteFolder, 0);
    return w.last;
}

}
