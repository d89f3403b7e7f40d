#include "ftp/client/download.h"

#include "ftp/client/bytecount.h"
#include "ftp/client/localfile.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>

namespace vm::ftp {

FtpResult download(FtpSession& session, const DownloadRequest& q)
{
    const QFileInfo info(q.target);
    struct stat st {};
    // Only which kind of file to make; whatever is there meanwhile, the file itself is had safely.
    const bool exists = q.folder ? ::fstatat(q.folder->fd(), QFile::encodeName(info.fileName()).constData(), &st,
                                             AT_SYMLINK_NOFOLLOW) == 0
                                 : ::lstat(QFile::encodeName(q.target).constData(), &st) == 0;
    const LocalFile::Kind kind = q.offset > 0                      ? LocalFile::Resume
                                 : q.keepNewPartial && !exists ? LocalFile::Fresh
                                                               : LocalFile::Staged;
    LocalFile file;
    QString why;
    if (!(q.folder ? file.open(*q.folder, info.fileName(), kind, &why) : file.open(q.target, kind, &why)))
        return {FtpErrLocalFile, q.target + QStringLiteral(": ") + why};
    qint64 moved = 0;
    qint64 announced = -1;
    qint64 lineEnds = 0;
    const bool ascii = session.options().transferType == 0;
    FtpResult r = session.retrieveInto(q.remote, file.descriptor(), q.offset, &moved, &announced, ascii ? &lineEnds : nullptr);
    const qint64 got = file.size();
    const qint64 expected = announced >= 0 ? q.offset + announced : q.listedSize;
    // With no size from the server nothing checked the transfer: the listing's size is all
    // there is to go by. In ASCII each line end may have gained or lost a CR on the way, so
    // counting one byte more per line end still reaches the size for a whole file.
    if (r.ok() && announced < 0 && got + (ascii ? lineEnds : 0) < q.listedSize)
        r = {FtpErrIncomplete, QStringLiteral("incomplete")};
    if (r.ok() && kind == LocalFile::Staged && !file.commit(&why))
        r = {FtpErrLocalFile, QStringLiteral("cannot be put in place: ") + why};
    if (!r.ok()) {
        r.description = QStringLiteral("%1: not downloaded%2: %3").arg(q.target, failedTransferBytes(r, moved, got, expected), r.description);
        if (file.replacesOldFile())
            r.description += QStringLiteral("; the old file is unchanged");
        file.abandon();
        return r;
    }
    file.close();
    return r;
}

}
