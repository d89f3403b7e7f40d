#include "ftptestserver.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QTcpServer>
#include <QTcpSocket>
#include <unistd.h>

FtpTestServer::FtpTestServer(const QStringList& options)
{
    const QString script = qEnvironmentVariable("VM_SOURCE_DIR") + QStringLiteral("/tests/support/ftp_server.py");
    QStringList args{script, QStringLiteral("--root"), m_root.path(), QStringLiteral("--log"),
                     QDir(m_work.path()).filePath(QStringLiteral("commands.log"))};
    args += options;
    // Debian's own interpreter: another python3 on PATH may lack the module.
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    for (int i = 0; i < 100 && m_port == 0; ++i) {
        if (!m_process.canReadLine())
            m_process.waitForReadyRead(100);
        if (m_process.canReadLine())
            m_port = m_process.readLine().trimmed().toInt();
        if (m_process.state() != QProcess::Running)
            break;
    }
    if (m_port == 0)
        m_error = QString::fromUtf8(m_process.readAllStandardError());
}

FtpTestServer::~FtpTestServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString FtpTestServer::commandLog() const
{
    QFile f(QDir(m_work.path()).filePath(QStringLiteral("commands.log")));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

PureFtpd::PureFtpd()
{
    if (::geteuid() != 0) {
        m_error = QStringLiteral("pure-ftpd runs as root only");
        return;
    }
    // The user's folder and its parents must be reachable by uid 65534.
    QFile::setPermissions(m_work.path(), QFileDevice::Permissions(0x7755));
    QDir(m_work.path()).mkdir(QStringLiteral("home"));
    QFile::setPermissions(root(), QFileDevice::Permissions(0x7777));
    ::chown(root().toLocal8Bit().constData(), 65534, 65534);
    const QString passwd = m_work.path() + QStringLiteral("/pureftpd.passwd");
    const QString pdb = m_work.path() + QStringLiteral("/pureftpd.pdb");
    QProcess pw;
    pw.start(QStringLiteral("/usr/bin/pure-pw"), {QStringLiteral("useradd"), QStringLiteral("u"), QStringLiteral("-u"), QStringLiteral("65534"),
                                                  QStringLiteral("-g"), QStringLiteral("65534"), QStringLiteral("-d"), root(),
                                                  QStringLiteral("-f"), passwd, QStringLiteral("-m"), QStringLiteral("-F"), pdb});
    pw.waitForStarted();
    pw.write("secret\nsecret\n");
    pw.closeWriteChannel();
    if (!pw.waitForFinished(10000) || pw.exitCode() != 0) {
        m_error = QStringLiteral("pure-pw failed: ") + QString::fromUtf8(pw.readAllStandardError());
        return;
    }
    int port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("/usr/sbin/pure-ftpd"),
                    {QStringLiteral("-S"), QStringLiteral("127.0.0.1,%1").arg(port), QStringLiteral("-l"), QStringLiteral("puredb:") + pdb,
                     QStringLiteral("-E"), QStringLiteral("-A"), QStringLiteral("-H")});
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    for (int i = 0; i < 100 && m_process.state() == QProcess::Running; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (s.waitForConnected(100)) {
            m_port = port;
            return;
        }
        QThread::msleep(100);
    }
    m_error = QStringLiteral("pure-ftpd did not listen: ") + QString::fromUtf8(m_process.readAll());
}

PureFtpd::~PureFtpd()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString PureFtpd::root() const
{
    return m_work.path() + QStringLiteral("/home");
}

WhenFileAppears::WhenFileAppears(const QString& path, std::function<void()> act)
{
    QObject::connect(&m_poll, &QTimer::timeout, [this, path, act] {
        if (QFile::exists(path)) {
            m_poll.stop();
            act();
        }
    });
    m_poll.start(10);
}
