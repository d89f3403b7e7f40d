#pragma once

#include "ftp/client/ftpsession.h"
#include "ftp/client/localfolder.h"

namespace vm::ftp {

struct DownloadRequest {
    QByteArray remote;
    QString target;              // the local file
    qint64 offset = 0;           // above 0: continue the user's own file at target from there
    qint64 listedSize = -1;      // from the listing: a shorter file is incomplete when the server gives no size
    bool keepNewPartial = false; // a new file is written under its own name and kept for a resume
    const LocalFolder* folder = nullptr;   // the target's folder, held by a walk; else opened by its path
};

// Downloads one file. An existing file is replaced only by a complete download, in one step;
// what another user planted at the target or beside it is never written through. Failures
// name the target, say how much arrived and whether the old file is unchanged.
FtpResult download(FtpSession& session, const DownloadRequest& request);

}
