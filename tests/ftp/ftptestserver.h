#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

// A loopback FTP server of the tests (tests/support/ftp_server.py), started by the constructor
// and stopped by the destructor. root() is the user's folder; log() the commands it received.
class FtpTestServer {
public:
    explicit FtpTestServer(const QStringList& options = {});
    ~FtpTestServer();
    bool ok() const { return m_port > 0; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString root() const { return m_root.path(); }
    QString commandLog() const;

private:
    QTemporaryDir m_root;
    QTemporaryDir m_work;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// Debian's pure-ftpd in the foreground on a free loopback port with a private virtual user
// "u" / "secret" (needs root), with more of its `options`. root() is the user's folder.
class PureFtpd {
public:
    explicit PureFtpd(const QStringList& options = {});
    ~PureFtpd();
    bool ok() const { return m_port > 0; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString root() const;

private:
    void start(const QString& pdb, const QStringList& options);

    QTemporaryDir m_work;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// Runs `act` once, as soon as `path` exists, then lets the server go on: a server hook
// ("--before VERB:NAME=" + heldUntilActed(PATH)) makes it and holds the command in flight
// until then, however busy the machine.
QString heldUntilActed(const QString& path);
class WhenFileAppears {
public:
    WhenFileAppears(const QString& path, std::function<void()> act);

private:
    QTimer m_poll;
};
