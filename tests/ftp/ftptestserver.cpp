#include "ftptestserver.h"

#include <QDir>
#include <QFile>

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
