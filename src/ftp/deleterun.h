#pragma once

#include "ftp/client/ftpsession.h"
#include "ftp/transferrun.h"

namespace vm::ftp {

// Deleting queued pane rows, on the server or on the local disk. Every item ends as one
// status row, "Delete", "Delete Denied" or "Aborted"; a failure also goes to the log.
class DeleteRun {
public:
    DeleteRun(FtpClient* client, modftpglob& session, StatusSink& status, RunHooks hooks);

    // Returns the names of the items that were deleted.
    QStringList deleteRemote(const QList<TransferItem>& queue);
    QStringList deleteLocal(const QList<TransferItem>& queue);

    // The walks; their outcome is the failure they leave (empty on success).
    FtpResult DeleteRemoteTree(const QString& folder, int depth = 0);
    FtpResult DeleteLocalTree(const QString& folder, int depth = 0);

private:
    void log(const QString& line) const;

    FtpClient* m_client;
    modftpglob& m_s;
    StatusSink& m_status;
    RunHooks m_hooks;
};

}
