#include "platform/singleinstance.h"

#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray kAccepted = "OK\n";
const QByteArray kRefused = "BUSY\n";
constexpr qint64 kLongestRequest = 64 * 1024;

// The lock and the socket live in the user's private runtime folder, where no other user can
// take the lock first or listen in their place; the shared temporary folder only when that
// folder cannot be made.
QString instanceFolder()
{
    const QString runtime = vm::paths::runtimeDir();
    return vm::paths::ensurePrivateDir(runtime) ? runtime : QDir::tempPath();
}

// A plain Unix socket: the network module would cost every start its nine libraries for this
// one exchange.
QByteArray socketPath(const QString& key)
{
    return QFile::encodeName(QDir(SingleInstance::folder()).filePath(key));
}

bool fillAddress(sockaddr_un& address, const QByteArray& path)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Waits for `events` on `fd` until the deadline; false when it passed.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    pollfd p{fd, events, 0};
    while (true) {
        const int r = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user.isEmpty() ? QStringLiteral("user") : user;
}
}

QString SingleInstance::folder()
{
    return instanceFolder();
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
    if (m_serverFd >= 0) {
        ::close(m_serverFd);
        ::unlink(m_socketPath.constData());
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool SingleInstance::tryBecomePrimary()
{
    if (m_primary)
        return true;
    // A kernel lock on the file: it goes with its process, so a crash leaves nothing stale, and
    // taking it writes nothing to disk. QLockFile holders lock the same way.
    const QByteArray lockPath = QFile::encodeName(QDir(folder()).filePath(m_key + QStringLiteral(".lock")));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_lockFd = fd;
    m_primary = true;
    m_socketPath = socketPath(m_key);
    sockaddr_un address;
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A socket left by a crashed primary would refuse the bind; only its owner may connect.
    ::unlink(m_socketPath.constData());
    const mode_t mask = ::umask(0077);
    const bool listening = server >= 0 && fillAddress(address, m_socketPath)
        && ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(server, 32) == 0;
    ::umask(mask);
    if (!listening) {
        qWarning("single instance: cannot listen on %s: %s", m_socketPath.constData(), std::strerror(errno));
        if (server >= 0)
            ::close(server);
        return true;
    }
    m_serverFd = server;
    auto* notifier = new QSocketNotifier(server, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnection);
    return true;
}

void SingleInstance::acceptConnection()
{
    while (true) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        auto request = std::make_shared<QByteArray>();
        connect(notifier, &QSocketNotifier::activated, this,
                [this, fd, notifier, request] { readRequest(fd, notifier, request); });
    }
}

void SingleInstance::readRequest(int fd, QSocketNotifier* notifier, const std::shared_ptr<QByteArray>& request)
{
    const auto finish = [fd, notifier] {
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(fd);
    };
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        request->append(buffer, got);
    const qsizetype end = request->indexOf('\n');
    if (end < 0) {
        // Still coming, unless the peer went away or sends more than any path.
        if ((got < 0 && (errno == EAGAIN || errno == EINTR)) && request->size() <= kLongestRequest)
            return;
        finish();
        return;
    }
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(request->left(end)));
    const bool taken = !path.isEmpty() && openRequested && !(isBusy && isBusy());
    // The exchange ends here, before anything that could run a nested event loop.
    const QByteArray& answer = taken ? kAccepted : kRefused;
    [[maybe_unused]] const ssize_t sent = ::send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
    finish();
    if (!taken)
        return;
    m_pending.append(path);
    QMetaObject::invokeMethod(this, &SingleInstance::openPending, Qt::QueuedConnection);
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
    sockaddr_un address;
    if (!fillAddress(address, socketPath(m_key)))
        return HandOver::NoAnswer;
    int fd = -1;
    // The primary may hold the lock a moment before it listens.
    while (true) {
        // Non-blocking: a full queue at a hung primary refuses at once instead of holding the
        // connect past the deadline.
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return HandOver::NoAnswer;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            break;
        ::close(fd);
        if (deadline.hasExpired())
            return HandOver::NoAnswer;
        QThread::msleep(50);
    }
    const auto done = [fd](HandOver result) {
        ::close(fd);
        return result;
    };
    const QByteArray line = path.toUtf8().toPercentEncoding() + '\n';
    for (qsizetype written = 0; written < line.size();) {
        if (!waitFor(fd, POLLOUT, deadline))
            return done(HandOver::NoAnswer);
        const ssize_t n = ::send(fd, line.constData() + written, size_t(line.size() - written), MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR)
            return done(HandOver::NoAnswer);
        written += qMax<ssize_t>(n, 0);
    }
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        if (!waitFor(fd, POLLIN, deadline))
            return done(HandOver::NoAnswer);
        char buffer[16];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR))
            return done(HandOver::NoAnswer);
        answer.append(buffer, qMax<ssize_t>(n, 0));
    }
    return done(answer == kAccepted ? HandOver::Accepted : HandOver::Refused);
}
