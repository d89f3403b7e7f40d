#include "platform/system/singleinstance.h"

#include "platform/files/failure.h"
#include "platform/files/paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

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
// A start sends its line as soon as it is connected; a peer silent this long is dropped.
constexpr int kRequestTimeoutMs = 3000;
// Requests read at once; further starts wait in the listen queue.
constexpr int kMostOpenRequests = 8;
// Out of file handles: how long the listener rests before it tries again.
constexpr int kOutOfHandlesPauseMs = 500;

// A plain Unix socket: the network module would cost every start its nine libraries for this
// one exchange.
QByteArray socketPath(const QString& folder, const QString& key)
{
    return QFile::encodeName(QDir(folder).filePath(key));
}

QString native(const QByteArray& path) { return QDir::toNativeSeparators(QFile::decodeName(path)); }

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

bool peerIsOwnUser(int fd)
{
    ucred peer {};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer
        && peer.uid == ::geteuid();
}

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user.isEmpty() ? QStringLiteral("user") : user;
}
}

// The lock and the socket live in the user's private runtime folder, where no other user can
// take the lock first or listen in the primary's place; never in a shared folder.
QString SingleInstance::folder(QString* why)
{
    return vm::paths::runtimeDir(why);
}

// A connection of a second start, from accept to its answer.
class SingleInstance::Peer : public QObject {
public:
    Peer(int socket, QObject* parent) : QObject(parent), fd(socket), notifier(socket, QSocketNotifier::Read, this)
    {
        idle.setSingleShot(true);
        idle.start(kRequestTimeoutMs);
    }
    ~Peer() override
    {
        notifier.setEnabled(false);
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
    QByteArray request;
    QSocketNotifier notifier;
    QTimer idle{this};
};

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

bool SingleInstance::runAlone(const QString& why)
{
    m_problem = why;
    m_primary = true;
    return true;
}

bool SingleInstance::tryBecomePrimary()
{
    if (m_primary)
        return true;
    QString why;
    const QString dir = folder(&why);
    if (dir.isEmpty())
        return runAlone(QStringLiteral("no private folder for the single-instance lock (%1)").arg(why));
    // A kernel lock on the file: it goes with its process, so a crash leaves nothing stale, and
    // taking it writes nothing to disk. QLockFile holders lock the same way.
    const QByteArray lockPath = QFile::encodeName(QDir(dir).filePath(m_key + QStringLiteral(".lock")));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return runAlone(QStringLiteral("cannot open the lock %1: %2").arg(native(lockPath), vm::errnoText(errno)));
    // Only a lock of the user's own tells that the user's program runs.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return runAlone(QStringLiteral("the lock %1 is not a file of this user").arg(native(lockPath)));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        const QString reason = vm::errnoText(errno);
        ::close(fd);
        return held ? false : runAlone(QStringLiteral("cannot take the lock %1: %2").arg(native(lockPath), reason));
    }
    m_lockFd = fd;
    m_primary = true;
    m_socketPath = socketPath(dir, m_key);
    sockaddr_un address;
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A socket left by a crashed primary would refuse the bind; only its owner may connect.
    ::unlink(m_socketPath.constData());
    const mode_t mask = ::umask(0077);
    const bool listening = server >= 0 && fillAddress(address, m_socketPath)
        && ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(server, 32) == 0;
    ::umask(mask);
    if (!listening) {
        qWarning("single instance: cannot listen on %s: %s", m_socketPath.constData(), qPrintable(vm::errnoText(errno)));
        if (server >= 0)
            ::close(server);
        return true;
    }
    m_serverFd = server;
    m_listener = new QSocketNotifier(server, QSocketNotifier::Read, this);
    connect(m_listener, &QSocketNotifier::activated, this, &SingleInstance::acceptConnection);
    m_resumeListening = new QTimer(this);
    m_resumeListening->setSingleShot(true);
    connect(m_resumeListening, &QTimer::timeout, m_listener, [this] { m_listener->setEnabled(true); });
    return true;
}

void SingleInstance::acceptConnection()
{
    while (m_peers < kMostOpenRequests) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0 && errno == EINTR)
            continue;
        if (fd < 0) {
            // Out of handles, the waiting connection keeps the listener readable: rest instead
            // of spinning, until a request ends or the pause is over.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                m_listener->setEnabled(false);
                m_resumeListening->start(kOutOfHandlesPauseMs);
            }
            return;
        }
        auto* peer = new Peer(fd, this);
        ++m_peers;
        connect(&peer->notifier, &QSocketNotifier::activated, this, [this, peer] { readRequest(peer); });
        connect(&peer->idle, &QTimer::timeout, this, [this, peer] { dropPeer(peer); });
    }
    // As many requests as are served at once: the next starts wait in the listen queue.
    m_listener->setEnabled(false);
}

void SingleInstance::dropPeer(Peer* peer)
{
    if (peer->fd < 0)
        return;
    peer->notifier.setEnabled(false);
    peer->idle.stop();
    ::close(peer->fd);
    peer->fd = -1;
    peer->deleteLater();
    --m_peers;
    m_resumeListening->stop();
    m_listener->setEnabled(true);
}

void SingleInstance::readRequest(Peer* peer)
{
    if (peer->fd < 0)
        return;
    QByteArray& request = peer->request;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(peer->fd, buffer, sizeof buffer)) > 0)
        request.append(buffer, got);
    const qsizetype end = request.indexOf('\n');
    if (end < 0) {
        // Still coming, unless the peer went away or sends more than any path.
        if ((got < 0 && (errno == EAGAIN || errno == EINTR)) && request.size() <= kLongestRequest)
            return;
        dropPeer(peer);
        return;
    }
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(request.left(end)));
    const bool taken = !path.isEmpty() && openRequested && !(isBusy && isBusy());
    // The exchange ends here, before anything that could run a nested event loop.
    const QByteArray& answer = taken ? kAccepted : kRefused;
    [[maybe_unused]] const ssize_t sent = ::send(peer->fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
    dropPeer(peer);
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
    QString why;
    const QString dir = folder(&why);
    if (dir.isEmpty()) {
        m_problem = QStringLiteral("no private folder for the single-instance socket (%1)").arg(why);
        return HandOver::Untrusted;
    }
    const QByteArray socket = socketPath(dir, m_key);
    sockaddr_un address;
    if (!fillAddress(address, socket))
        return HandOver::NoAnswer;
    int fd = -1;
    // The primary may hold the lock a moment before it listens.
    while (true) {
        // A file name goes only to a socket of the user's own.
        struct stat st {};
        if (::lstat(socket.constData(), &st) == 0 && (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())) {
            m_problem = QStringLiteral("the socket %1 is not one of this user").arg(native(socket));
            return HandOver::Untrusted;
        }
        // Non-blocking: a full queue at a hung primary refuses at once instead of holding the
        // connect past the deadline.
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return HandOver::NoAnswer;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            // The name may have been swapped since the look at it: the one listening counts.
            if (peerIsOwnUser(fd))
                break;
            ::close(fd);
            m_problem = QStringLiteral("the program listening at %1 is not one of this user").arg(native(socket));
            return HandOver::Untrusted;
        }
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
