#pragma once

#include <QString>

namespace vm::ftp {

// The FTP session record shared by the window, the settings dialog and the exists prompt.
// It outlives the window.
struct modftpglob {
    bool FtpCancel = false;
    bool FtpSettingsLocked = false;
    QString FtpHost;
    QString FtpUser;
    QString FtpPassword;
    QString FtpRemoteDir;
    int FtpPort = 21;
    int FtpTimeout = 180;
    bool FtpPassive = false;
    int FtpTransferType = 1;
    QString FtpCurrentDir;
    bool FtpCanResume = false;

    // The transfer item in hand and the prompt's answer.
    QString XferLocalDir;
    QString XferLocalName;
    qint64 XferLocalSize = 0;
    QString XferRemoteDir;
    QString XferRemoteName;
    qint64 XferRemoteSize = 0;
    bool XferUploading = false;
    bool XferOverwrite = false;
    int XferApplyToAll = 0;
    // A folder item, or a target matched only without regard to case: the prompt offers no Resume.
    bool XferNoResume = false;
    bool XferIsFolder = false;
};

modftpglob& session();

}
