#pragma once

#include "ftp/client/ftpsession.h"

#include <QList>
#include <QString>
#include <functional>

namespace vm::ftp {

class FtpClient;
struct modftpglob;

// One queued pane row.
struct TransferItem {
    QString Name;
    QString Dir;
    QString Icon;
    QString Size;
    int Index = 0;
};

// The file-exists prompt: reads the item in hand, sets FtpCancel, XferOverwrite, XferApplyToAll.
class TransferPrompt {
public:
    virtual ~TransferPrompt() = default;
    virtual void ask(modftpglob& s) = 0;
};

class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void AddStatusRow(const QString& status, const QString& local, const QString& size,
                              const QString& direction, const QString& remote, const QString& host) = 0;
};

// What a run tells the window while it works.
struct RunHooks {
    std::function<void(const QString&)> log;                             // a line ending CR LF
    std::function<void(const QString&, const QString&)> showFile;        // ShowTransferFile
    std::function<void(qint64 maximum, qint64 value)> bar;               // progress bar before a file
    std::function<void(int index)> itemDone;                             // unmark the row
};

// The download and upload runs over a queue.
class TransferRun {
public:
    TransferRun(FtpClient& client, modftpglob& session, TransferPrompt& prompt, StatusSink& status, RunHooks hooks);

    void download(const QList<TransferItem>& queue, const QString& destination);
    void upload(const QList<TransferItem>& queue, const QString& destination);

private:
    void downloadFile(const TransferItem& item, const QString& d);
    void downloadFolder(const TransferItem& item, const QString& d);
    void uploadFile(const TransferItem& item, const QString& d);
    void uploadFolder(const TransferItem& item, const QString& d);
    // The row of an item an abort kept from its turn.
    void notDone(const TransferItem& item, const QString& d, bool download);
    void askIfNeeded();
    const FtpEntry* remoteEntry(const QString& name, bool* exactCase) const;
    void row(const QString& status, const QString& local, const QString& size, bool download, const QString& remote);
    void log(const QString& line) const;

    FtpClient& m_client;
    modftpglob& m_s;
    TransferPrompt& m_prompt;
    StatusSink& m_status;
    RunHooks m_hooks;
    QList<FtpEntry> m_remoteRows;
};

// A finished item's status: `done`, `failed`, or "Aborted" when the user's abort ended it.
QString itemStatus(const FtpResult& r, bool aborted, const QString& done, const QString& failed);

// "File:index_of_a..." : at most 15 characters, then "...".
QString transferLabel(const QString& text);

}
