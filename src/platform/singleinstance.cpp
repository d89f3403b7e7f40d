#include "platform/singleinstance.h"

#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QFile>
#include <QPointer>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QByteArray kAccepted = "OK\n";
const QByteArray kRefused = "BUSY\n";
constexpr qint64 kLongestRequest = 64 * 1024;

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user.isEmpty() ? QStringLiteral("user") : user;
}
}

QString SingleInstance::defaultKey()
{
    const QByteArray hash = QCryptographicHash::hash(QDir(vm::paths::configDir()).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("velmorane-%1-%2").arg(userName(), QString::fromLatin1(hash));
}

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_key(key.isEmpty() ? defaultKey() : key)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool SingleInstance::tryBecomePrimary()
{
    if (m_primary)
        return true;
    // A kernel lock on the file: it goes with its process, so a crash leaves nothing stale, and
    // taking it writes nothing to disk. QLockFile holders lock the same way.
    const QByteArray lockPath = QFile::encodeName(QDir(QDir::tempPath()).filePath(m_key + QStringLiteral(".lock")));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_lockFd = fd;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a crashed primary would refuse the listen.
    QLocalServer::removeServer(m_key);
    if (!m_server->listen(m_key)) {
        qWarning("single instance: cannot listen on %s: %s", qPrintable(m_key), qPrintable(m_server->errorString()));
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    m_primary = true;
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLongestRequest)
                    socket->abort();
                return;
            }
            const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(socket->readLine().chopped(1)));
            const bool taken = !path.isEmpty() && openRequested && !(isBusy && isBusy());
            // The exchange ends here, before anything that could run a nested event loop.
            socket->write(taken ? kAccepted : kRefused);
            socket->flush();
            socket->disconnectFromServer();
            if (!taken)
                return;
            m_pending.append(path);
            QMetaObject::invokeMethod(this, &SingleInstance::openPending, Qt::QueuedConnection);
        });
    }
}

void SingleInstance::openPending()
{
    // One at a time: an open that shows a message box must not start the next one inside it.
    if (m_opening)
        return;
    QPointer<SingleInstance> self(this);
    m_opening = true;
    while (self && !m_pending.isEmpty()) {
        const QString path = m_pending.takeFirst();
        if (openRequested)
            openRequested(path);
    }
    if (self)
        m_opening = false;
}

SingleInstance::HandOver SingleInstance::handOver(const QString& path, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    const auto remaining = [&deadline] { return int(qMax<qint64>(1, deadline.remainingTime())); };
    QLocalSocket socket;
    // The primary may hold the lock a moment before it listens.
    while (true) {
        socket.connectToServer(m_key);
        if (socket.waitForConnected(remaining()))
            break;
        if (deadline.hasExpired())
            return HandOver::NoAnswer;
        QThread::msleep(50);
    }
    socket.write(path.toUtf8().toPercentEncoding() + '\n');
    if (!socket.waitForBytesWritten(remaining()))
        return HandOver::NoAnswer;
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(remaining()))
            return HandOver::NoAnswer;
        answer += socket.readAll();
    }
    return answer == kAccepted ? HandOver::Accepted : HandOver::Refused;
}
