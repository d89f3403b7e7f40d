#include "ftptestserver.h"

#include "support/childprocess.h"

#include <QDeadlineTimer>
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
    if (!m_process.waitForStarted(-1)) {
        m_error = QStringLiteral("The FTP test server did not start: ") + m_process.errorString();
        return;
    }
    // Its port, once it listens. A busy machine may take long to get there: the tests' long
    // wait, then the failure says so.
    const QDeadlineTimer deadline(vm::test::kLongWaitMs);
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running && !deadline.hasExpired())
        m_process.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(1000))));
    if (m_process.canReadLine())
        m_port = m_process.readLine().trimmed().toInt();
    if (m_port <= 0) {
        m_port = 0;
        const bool running = m_process.state() == QProcess::Running;
        m_process.waitForFinished(1000);
        m_error = (running ? QStringLiteral("The FTP test server did not listen within %1 s: ").arg(vm::test::kLongWaitMs / 1000)
                           : QStringLiteral("The FTP test server ended before it listened: "))
            + QString::fromUtf8(m_process.readAllStandardError()).trimmed();
    }
}

FtpTestServer::~FtpTestServer()
{
    vm::test::stopChild(m_process);
}

QString FtpTestServer::commandLog() const
{
    QFile f(QDir(m_work.path()).filePath(QStringLiteral("commands.log")));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

PureFtpd::PureFtpd(const QStringList& options)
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
    // The user's line written directly, with a cheap SHA-512 hash of "secret": what pure-pw
    // would write costs seconds of CPU to make and again at every log-in.
    QFile users(passwd);
    const QByteArray line = "u:$6$vmtests$xaKhE7FCpN6A.h6HVIZU9Pw9ifV/vflIn21Jb3XYN0Ke8HQLYaolkeZ5nOKR4onOgbOIPQvnTxzgh5Zavmfgq/"
                            ":65534:65534::" + QFile::encodeName(root()) + "/./::::::::::::\n";
    if (!users.open(QIODevice::WriteOnly) || users.write(line) != line.size() || !users.flush()) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(passwd, users.errorString());
        return;
    }
    users.close();
    QProcess pw;
    pw.start(QStringLiteral("/usr/bin/pure-pw"), {QStringLiteral("mkdb"), pdb, QStringLiteral("-f"), passwd});
    if (!pw.waitForFinished(-1) || pw.exitStatus() != QProcess::NormalExit || pw.exitCode() != 0) {
        m_error = QStringLiteral("pure-pw failed: ") + pw.errorString() + u' ' + QString::fromUtf8(pw.readAllStandardError());
        return;
    }
    // A free port may be taken by another test between the probe and the server's own bind:
    // the server then ends, and another port is tried.
    for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt)
        start(pdb, options);
}

void PureFtpd::start(const QString& pdb, const QStringList& options)
{
    int port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("/usr/sbin/pure-ftpd"),
                    QStringList{QStringLiteral("-S"), QStringLiteral("127.0.0.1,%1").arg(port), QStringLiteral("-l"),
                                QStringLiteral("puredb:") + pdb, QStringLiteral("-E"), QStringLiteral("-A"), QStringLiteral("-H")}
                        + options);
    if (!m_process.waitForStarted(-1)) {
        m_error = QStringLiteral("pure-ftpd did not start: ") + m_process.errorString();
        return;
    }
    // Ready once its own greeting comes on the port (not another server's that took it), within
    // the tests' long wait.
    const QDeadlineTimer deadline(vm::test::kLongWaitMs);
    const auto left = [&] { return int(qMax(qint64(1), deadline.remainingTime())); };
    while (m_process.state() == QProcess::Running && !deadline.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (s.waitForConnected(left())) {
            QByteArray greeting;
            while (!greeting.contains('\n') && s.waitForReadyRead(left()))
                greeting += s.readAll();
            if (greeting.contains("Pure-FTPd") && m_process.state() == QProcess::Running) {
                m_port = port;
                return;
            }
        }
        QThread::msleep(20);
    }
    m_error = (m_process.state() == QProcess::Running
                   ? QStringLiteral("pure-ftpd did not greet within %1 s: ").arg(vm::test::kLongWaitMs / 1000)
                   : QStringLiteral("pure-ftpd ended before it listened: "))
        + QString::fromUtf8(m_process.readAll());
}

PureFtpd::~PureFtpd()
{
    vm::test::stopChild(m_process);
}

QString PureFtpd::root() const
{
    return m_work.path() + QStringLiteral("/home");
}

namespace {
QString released(const QString& path) { return path + QStringLiteral(".go"); }
}

QString heldUntilActed(const QString& path)
{
    // At most the long wait, so that a test that never acts fails rather than hangs.
    return QStringLiteral("touch '%1'; i=0; while [ ! -e '%2' ] && [ $i -lt %3 ]; do sleep 0.05; i=$((i+1)); done")
        .arg(path, released(path))
        .arg(vm::test::kLongWaitMs / 50);
}

WhenFileAppears::WhenFileAppears(const QString& path, std::function<void()> act)
{
    QObject::connect(&m_poll, &QTimer::timeout, [this, path, act] {
        if (QFile::exists(path)) {
            m_poll.stop();
            act();
            QFile(released(path)).open(QIODevice::WriteOnly);
        }
    });
    m_poll.start(10);
}
