#pragma once

#include "ftp/client/ftpsession.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>

class QEventLoop;

namespace vm::ftp {

// The FTP client control. Each call runs on a worker thread while the caller waits in a local
// event loop, so progress and state events arrive during the call; a second call while one
// runs fails at once with FtpErrBusy. Paths are server paths ("/a/b"), relative ones are taken
// from the current folder.
class FtpClient : public QObject {
    Q_OBJECT
public:
    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;

    int state() const { return m_connected ? 2 : 0; }
    bool busy() const { return m_busy; }
    void setTimeout(int milliseconds) { m_options.timeoutSeconds = std::max(1, milliseconds / 1000); }
    void setPassive(bool passive) { m_options.passive = passive; }
    void setTransferType(int type) { m_options.transferType = type; }
    int transferType() const { return m_options.transferType; }
    void setRestartMode(int mode) { m_restartMode = mode; }
    int restartMode() const { return m_restartMode; }
    // Tests: list with LIST even when the server offers MLSD.
    void setForceList(bool force) { m_forceList = force; }

    FtpResult login(const QString& host, const QString& user, const QString& password,
                    const QString& account, int port);
    bool canResume() const { return m_canResume; }
    QString currentDirectory() const { return m_cwd; }
    FtpResult setCurrentDirectory(const QString& folder);
    FtpResult toParent();
    FtpResult list(const QString& folder = QString());
    const FtpListing& listing() const { return m_listing; }
    FtpResult size(const QString& path, qint64* size);
    // A download: see download() in download.h; a new file is kept for a resume when the
    // transfer breaks. listedSize is the listing's size, or -1 when there is none.
    FtpResult download(const QString& remotePath, const QString& target, qint64 offset, qint64 listedSize);
    // *moved, when given, gets the bytes sent by this call.
    FtpResult store(const QString& remotePath, const QString& localPath, qint64 offset, qint64* moved = nullptr);
    FtpResult retrieveFolder(const QString& remoteFolder, const QString& localFolder);
    FtpResult storeFolder(const QString& localFolder, const QString& remoteFolder);
    FtpResult makeDirectory(const QString& path);
    FtpResult deleteFile(const QString& path);
    FtpResult removeDirectory(const QString& path);
    // Refused when the new name exists already (a server would silently replace it).
    FtpResult rename(const QString& oldName, const QString& newName);
    FtpResult logout();
    void close();
    // Stops the running call. A call started afterwards works normally, unless it belongs to
    // the same batch: then it fails at once too, so an aborted run ends as a whole.
    void abort();
    bool aborted() const { return m_session->aborted(); }

    // The calls made while one is open form one operation (a queue of transfers).
    class Batch {
    public:
        explicit Batch(FtpClient& client) : m_client(client)
        {
            if (m_client.m_batches++ == 0)
                m_client.m_session->clearAbort();
        }
        ~Batch() { --m_client.m_batches; }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        FtpClient& m_client;
    };

    // The absolute path for a folder or file text, and its raw bytes for the server.
    QString absolutePath(const QString& path) const;
    QByteArray rawPath(const QString& absolute) const;

signals:
    void progress(int command, int status, const QString& text, qint64 bytes);
    void stateChanged();

private:
    FtpResult run(const std::function<FtpResult(FtpSession&)>& op);
    void remember(const FtpListing& listing);
    FtpResult confirmMissing(const QString& path, FtpResult failed);
    bool existsOnServer(const QString& absolute);
    void setConnected(bool connected);
    void noteEbcdic();

    QThread m_thread;
    QObject* m_worker = nullptr;
    std::unique_ptr<FtpSession> m_session;
    FtpOptions m_options;
    FtpListing m_listing;
    QHash<QString, QByteArray> m_rawNames;
    QString m_cwd;
    QEventLoop* m_loop = nullptr;
    bool m_busy = false;
    bool m_connected = false;
    bool m_canResume = false;
    bool m_forceList = false;
    int m_restartMode = 0;
    int m_batches = 0;
};

}
