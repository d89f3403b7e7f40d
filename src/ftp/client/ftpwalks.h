#pragma once

#include "ftp/client/ftpsession.h"

namespace vm::ftp {

// Whole-folder copies. Every file has its own transfer; dot-files are included; the walk goes
// on after a failed entry, notes each failure in the log and returns the last one. Unsafe server names are never written;
// an existing local file is replaced only by a complete download. A download makes the local
// folder when missing and reaches everything under it through held folders, never through a
// link; an upload leaves links of other users alone.
FtpResult retrieveTree(FtpSession& session, const QByteArray& remoteFolder, const QString& localFolder,
                       bool forceList);
FtpResult storeTree(FtpSession& session, const QString& localFolder, const QByteArray& remoteFolder);

// A local path for `name` inside `folder`, or empty when it would leave it or write through a link.
QString localChild(const QString& folder, const QString& name);
// Why localChild gives no path for `name`, for the log; empty when it gives one.
QString localChildRefusal(const QString& folder, const QString& name);

// Test seam: the bytes of folder names a download walk may hold; 0 restores the real bound.
void boundFolderNamesForTests(qint64 bytes);

}
