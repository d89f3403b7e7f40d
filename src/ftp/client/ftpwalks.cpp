#include "ftp/client/ftpwalks.h"

#include "ftp/client/replacefile.h"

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

    void record(const FtpResult& r)
    {
        if (!r.ok())
            last = r;
    }
};

QByteArray joinRemote(const QByteArray& folder, const QByteArray& name)
{
    return (folder.endsWith('/') ? folder : folder + '/') + name;
}

// An existing file is only replaced by a complete download; a new one is written in place.
FtpResult retrieveFile(FtpSession& session, const QByteArray& remote, const QString& target)
{
    qint64 moved = 0;
    if (!QFileInfo::exists(target))
        return session.retrieve(remote, target, 0, &moved);
    const QString part = replacementPath(target);
    FtpResult r = session.retrieve(remote, part, 0, &moved);
    if (r.ok())
        r = replaceWith(part, target);
    if (!r.ok())
        QFile::remove(part);   // the old file is as it was
    return r;
}

void down(Walk& w, const QByteArray& remote, const QString& local, int depth)
{
    if (depth > kMaxDepth || w.visited.contains(remote)) {
        w.session.note(QStringLiteral("Skipped %1: too deep or visited already").arg(QString::fromUtf8(remote)));
        return;
    }
    w.visited.insert(remote);
    FtpListing listing;
    FtpResult r = w.session.list(remote, &listing, w.forceList);
    w.record(r);
    if (!r.ok())
        return;
    for (const FtpEntry& e : listing.entries) {
        if (e.rawName == "." || e.rawName == "..")
            continue;
        const QString target = e.unsafe ? QString() : localChild(local, e.name);
        if (target.isEmpty()) {
            w.record({FtpErrUnsafeName, QStringLiteral("Unsafe name not written: ") + e.name});
            w.session.note(w.last.description);
            continue;
        }
        const QByteArray path = joinRemote(remote, e.rawName);
        bool folder = e.type == QLatin1String("d");
        if (e.type.compare(QLatin1String("l"), Qt::CaseInsensitive) == 0)
            folder = w.session.checkFolder(path).ok();
        if (folder) {
            if (!QFileInfo(target).isDir() && !QDir().mkdir(target)) {
                w.record({FtpErrLocalFile, QStringLiteral("Cannot create the folder ") + target});
                w.session.note(w.last.description);
                continue;
            }
            down(w, path, target, depth + 1);
        } else {
            w.record(retrieveFile(w.session, path, target));
        }
    }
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
