#pragma once

#include "ftp/client/ftpentry.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>

class QFile;

typedef void CURL;
typedef void CURLM;

namespace vm::ftp {

// Our own failure numbers; libcurl's codes are carried as FtpErrCurlBase + code.
enum FtpError {
    FtpOk = 0,
    FtpErrBusy = 1,
    FtpErrSessionLost = 2,   // the connection is gone, or the call was aborted
    FtpErrNotFound = 3,      // the server says the path does not exist, and a check confirms it
    FtpErrUnsafeName = 4,
    FtpErrLocalFile = 5,
    FtpErrExists = 6,
    FtpErrIncomplete = 7,
    FtpErrNotConnected = 8,
    FtpErrTooLong = 9,       // a listing past any real folder's size
    FtpErrCurlBase = 100,
};

struct FtpResult {
    int code = FtpOk;
    QString description;
    bool ok() const { return code == FtpOk; }
};

struct FtpOptions {
    QString host;
    int port = 21;
    QString user;
    QString password;
    int timeoutSeconds = 180;
    bool passive = false;
    int transferType = 1;   // 0 ASCII, 1 binary, 2 EBCDIC (sent as binary)
};

// Command codes of the progress events.
enum FtpCommand { CmdControl = 0, CmdLogin = 1, CmdRetrieve = 14, CmdList = 15, CmdStore = 17, CmdMkdir = 25, CmdQuote = 30 };

// One FTP session over libcurl. Every call blocks the calling thread; abort() may be called
// from any thread and ends the running call at once, and every later one until clearAbort():
// a walk of many calls ends as a whole. Paths are absolute, raw server bytes.
class FtpSession {
public:
    using Progress = std::function<void(int command, int status, const QString& text, qint64 bytes)>;

    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    void setOptions(const FtpOptions& options) { m_options = options; }
    const FtpOptions& options() const { return m_options; }

    FtpResult login(QByteArray* entryPath);
    bool canResume() const { return m_canResume; }
    bool usesMlsd() const { return m_mlsd; }
    FtpResult checkFolder(const QByteArray& folder);
    FtpResult list(const QByteArray& folder, FtpListing* out, bool forceList = false);
    FtpResult size(const QByteArray& path, qint64* size);
    // Writes into an open file from `offset`. *announced is the size the server gave for the
    // rest of the file, which the transfer was checked against, or -1 when it gave none.
    // *lineEnds, when given, counts the line feeds received.
    FtpResult retrieveInto(const QByteArray& remote, int fd, qint64 offset, qint64* moved, qint64* announced,
                           qint64* lineEnds = nullptr);
    // Sends the local file from `offset` (APPE when above 0). A whole file goes to a temporary
    // name beside the target and is renamed onto it when complete, so an interrupted upload
    // leaves the old file whole; on a server that refuses the temporary or the rename it goes
    // straight to the name, as the log says once (a folder that refused a temporary's name is
    // not asked again until the next log-in). A temporary the server keeps is named in the log.
    FtpResult store(const QString& local, const QByteArray& remote, qint64 offset, qint64* moved);
    // The same from a file open for reading; a local failure's reason does not name it.
    FtpResult store(QFile& file, const QByteArray& remote, qint64 offset, qint64* moved);
    FtpResult command(int commandCode, const QList<QByteArray>& lines);
    void abort();
    void clearAbort() { m_clearedAt.store(m_aborts.load()); }
    bool aborted() const { return m_aborts.load() != m_clearedAt.load(); }
    void close();
    // A line of our own in the log.
    void note(const QString& line) { if (m_progress) m_progress(CmdControl, 1, line + QStringLiteral("\r\n"), 0); }

private:
    // A tidy-up step runs even after an abort (only a new one stops it).
    FtpResult perform(int command, bool tidyUp = false);
    FtpResult storeAt(QFile& file, const QByteArray& remote, qint64 offset, qint64* moved);
    FtpResult storeDirect(QFile& file, const QByteArray& remote, qint64* moved, const QString& why);
    // Deletes an upload's temporary; what stays is named in the log.
    void removeTemporary(const QByteArray& temp, const QString& name);
    FtpResult quote(int commandCode, const QList<QByteArray>& lines, bool tidyUp);
    bool replyStarted(char digit, const QByteArray& code = QByteArray()) const;
    int remoteMode(const QByteArray& path);
    void prepare(const QByteArray& path, int command);
    QByteArray url(const QByteArray& path) const;
    QByteArray rootUrl() const;
    FtpResult failure(int curlCode, int command);
    void reply(const QByteArray& line);
    void sent(const QByteArray& line);

    static int debugCallback(CURL*, int type, char* data, size_t size, void* self);
    static int progressCallback(void* self, qint64, qint64 dlnow, qint64, qint64 ulnow);

    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    FtpOptions m_options;
    Progress m_progress;
    std::atomic<unsigned> m_aborts{0};
    std::atomic<unsigned> m_clearedAt{0};
    unsigned m_stopUnless = 0;   // the count of aborts the running call goes on with
    bool m_storeDirect = false;   // the server does not rename: uploads go straight to the name
    bool m_saidDirect = false;
    QSet<QByteArray> m_refusesTemporary;   // folders where the server refused a temporary's name
    bool m_canResume = false;
    bool m_mlsd = false;
    bool m_loggedIn = false;
    bool m_stepped = false;   // the last call of the transfer moved on the control connection
    int m_command = 0;
    qint64 m_lastEmit = 0;
    qint64 m_moved = 0;
    QByteArray m_pending;
    QByteArray m_lastReply;
    QByteArray m_lastSent;
    QList<QByteArray> m_replies;
    char m_error[256] = {};
};

}
