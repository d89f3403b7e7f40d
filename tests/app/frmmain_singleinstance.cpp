// One running program per user: the lock, the hand-over of a second start's file.
#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "platform/files/paths.h"
#include "platform/store/registrystore.h"
#include "platform/system/singleinstance.h"
#include "support/childprocess.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <poll.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    // The lock files and sockets of the tests that make no home of their own go with this one.
    void initTestCase() { m_caseHome = std::make_unique<vm::test::TestHome>(); }
    void cleanupTestCase() { m_caseHome.reset(); }
    void handOver_data();
    void handOver();
    void staleFilesFromACrash();
    void privateFolder_data();
    void privateFolder();
    void oneOfTwoStartsWins();
    void secondStartWithFileOpensIt();
    void secondStartWithoutFileExitsWithOne();
    void fileSizeLimitDoesNotKill();
    void handOverThatCannotBeOpened_data();
    void handOverThatCannotBeOpened();
    void burstOfHandOvers();
    void handOverNotTaken_data();
    void handOverNotTaken();
    void silentStartsAreDroppedAndCapped();
    void outOfHandlesDoesNotSpin();
    void listenerOfAnotherUser_data();
    void listenerOfAnotherUser();

private:
    static QString uniqueKey() { return "vm-test-" + QString::number(QCoreApplication::applicationPid()) + "-" + QString::number(++s_count); }
    static int s_count;
    std::unique_ptr<vm::test::TestHome> m_caseHome;
    int runProgram(const QStringList& arguments, const QProcessEnvironment& env, QByteArray* errors = nullptr);
};

int SingleInstanceTest::s_count = 0;

namespace {
// The primary answers from the event loop: the secondary's blocking call runs on a thread while
// the loop spins.
SingleInstance::HandOver handOverFromThread(const QString& key, const QString& path)
{
    SingleInstance::HandOver result = SingleInstance::HandOver::NoAnswer;
    QThread* thread = QThread::create([&] { result = SingleInstance(key).handOver(path, vm::test::kLongWaitMs); });
    thread->start();
    QDeadlineTimer deadline(vm::test::kLongWaitMs + 5000);
    while (!thread->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread->wait();
    delete thread;
    return result;
}
}

void SingleInstanceTest::handOver_data()
{
    QTest::addColumn<bool>("primaryTakes");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("primary takes the file") << true << true;
    QTest::newRow("busy primary refuses") << false << false;
}

void SingleInstanceTest::handOver()
{
    QFETCH(bool, primaryTakes);
    const QString key = uniqueKey();
    SingleInstance primary(key);
    QVERIFY(primary.tryBecomePrimary());
    QString received;
    primary.isBusy = [&] { return !primaryTakes; };
    primary.openRequested = [&](const QString& path) { received = path; };
    SingleInstance secondary(key);
    QVERIFY(!secondary.tryBecomePrimary());
    const QString path = "/tmp/with blank/\"quoted\"\nline.html";
    const SingleInstance::HandOver result = handOverFromThread(key, path);
    QTEST(result == SingleInstance::HandOver::Accepted, "accepted");
    if (primaryTakes)
        QTRY_COMPARE(received, path);   // opened after the answer
    else
        QCOMPARE(received, QString());
}

// A primary that crashed leaves its lock file (with an old process's id in it) and its socket.
void SingleInstanceTest::staleFilesFromACrash()
{
    const QString key = uniqueKey();
    QFile lock(QDir(SingleInstance::folder()).filePath(key + ".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write("2147483000\nvelmorane\nhost\n");
    lock.close();
    const QByteArray socketPath = QFile::encodeName(QDir(SingleInstance::folder()).filePath(key));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(left >= 0);
    QCOMPARE(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);   // the socket file stays, with nobody listening

    SingleInstance primary(key);
    QVERIFY(primary.tryBecomePrimary());
    primary.isBusy = [] { return false; };
    QString received;
    primary.openRequested = [&](const QString& path) { received = path; };
    QCOMPARE(handOverFromThread(key, "/site/a.html"), SingleInstance::HandOver::Accepted);
    QTRY_COMPARE(received, QString("/site/a.html"));
    QFile::remove(lock.fileName());
}

namespace {
enum Outcome { Listens, RunsAlone, SocketNotTrusted };
}

void SingleInstanceTest::privateFolder_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<int>("outcome");
    QTest::newRow("private runtime folder") << "" << int(Listens);
    QTest::newRow("a file in the runtime folder's place") << "runtime file" << int(RunsAlone);
    QTest::newRow("lock of another user") << "lock of nobody" << int(RunsAlone);
    QTest::newRow("lock is a link") << "lock link" << int(RunsAlone);
    QTest::newRow("socket of another user") << "socket of nobody" << int(SocketNotTrusted);
}

// Other users can neither take the lock first nor listen in the primary's place. What is not
// the user's own is never trusted: the start runs alone, nothing goes to the shared folder.
void SingleInstanceTest::privateFolder()
{
    QFETCH(QString, planted);
    QFETCH(int, outcome);
    if (planted.endsWith("of nobody") && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    vm::test::TestHome home;
    const QString runtime = QDir(home.path()).filePath("runtime");
    const QString key = uniqueKey();
    const QByteArray lock = QFile::encodeName(QDir(runtime).filePath(key + ".lock"));
    const QString linkTarget = QDir(home.path()).filePath("lock target");
    if (planted == "runtime file")
        QVERIFY(QFile(runtime).open(QIODevice::WriteOnly));
    else if (planted.startsWith("lock"))
        QVERIFY(QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (planted == "lock of nobody") {
        QVERIFY(QFile(QFile::decodeName(lock)).open(QIODevice::WriteOnly));
        QCOMPARE(::chown(lock.constData(), 65534, 65534), 0);
    } else if (planted == "lock link") {
        QVERIFY(QFile::link(linkTarget, QFile::decodeName(lock)));
    }

    SingleInstance primary(key);
    QVERIFY(primary.tryBecomePrimary());
    QString received;
    primary.isBusy = [] { return false; };
    primary.openRequested = [&](const QString& path) { received = path; };
    if (outcome == RunsAlone) {
        QVERIFY(!primary.problem().isEmpty());
        QVERIFY(SingleInstance(key).tryBecomePrimary());   // alone as well
        QVERIFY(!QFileInfo::exists(QDir(QDir::tempPath()).filePath(key)));
        QVERIFY(!QFileInfo::exists(linkTarget));
        return;
    }
    QCOMPARE(primary.problem(), QString());
    QCOMPARE(QFileInfo(SingleInstance::folder()).absoluteFilePath(), QFileInfo(runtime).absoluteFilePath());
    QCOMPARE(QFileInfo(runtime).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                                  | QFile::WriteUser | QFile::ExeUser),
             QFileDevice::Permissions());
    const QByteArray socket = QFile::encodeName(QDir(runtime).filePath(key));
    QVERIFY(QFileInfo::exists(QFile::decodeName(socket)));
    QVERIFY(!SingleInstance(key).tryBecomePrimary());
    if (outcome == SocketNotTrusted) {
        QCOMPARE(::chown(socket.constData(), 65534, 65534), 0);
        QCOMPARE(handOverFromThread(key, "/site/a.html"), SingleInstance::HandOver::Untrusted);
        QCOMPARE(received, QString());
        return;
    }
    QCOMPARE(handOverFromThread(key, "/site/a.html"), SingleInstance::HandOver::Accepted);
    QTRY_COMPARE(received, QString("/site/a.html"));
}

void SingleInstanceTest::oneOfTwoStartsWins()
{
    const QString key = uniqueKey();
    SingleInstance a(key), b(key);
    const bool first = a.tryBecomePrimary();
    const bool second = b.tryBecomePrimary();
    QVERIFY(first != second);
    SingleInstance c(uniqueKey());
    QVERIFY(c.tryBecomePrimary());
    SingleInstance lonely(uniqueKey());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(lonely.handOver("/x", 300), SingleInstance::HandOver::NoAnswer);
    QVERIFY(timer.elapsed() < 2000);
}

int SingleInstanceTest::runProgram(const QStringList& arguments, const QProcessEnvironment& env, QByteArray* errors)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(VM_PROGRAM, arguments);
    if (!process.waitForStarted(vm::test::kLongWaitMs))
        return -100;
    QDeadlineTimer deadline(vm::test::kLongWaitMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (process.state() != QProcess::NotRunning)
        return -300;
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -200;
}

void SingleInstanceTest::secondStartWithFileOpensIt()
{
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("handed over.html");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<p>handed</p>\n");
    f.close();

    frmMain frame;
    vm::app::loadMainWindow(frame, QString());
    SingleInstance primary;
    QVERIFY(primary.tryBecomePrimary());
    vm::app::acceptHandOvers(primary, frame);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORANE_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QCOMPARE(runProgram({path}, env), 0);
    bool found = false;
    for (DocumentWindow* doc : frame.documentHost()->documentWindows())
        found = found || doc->Caption() == path;
    QVERIFY(found);
}

void SingleInstanceTest::secondStartWithoutFileExitsWithOne()
{
    vm::test::TestHome home;
    QTemporaryDir dir;
    SingleInstance primary;
    QVERIFY(primary.tryBecomePrimary());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORANE_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORANE_DIALOG_LOG", dir.filePath("dialogs.log"));
    QCOMPARE(runProgram({}, env), 1);
    QFile log(dir.filePath("dialogs.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("velmorane is already running.\n"));
}

// Under `ulimit -f 0` the first settings write fails with its reason; the program is not
// killed by the signal the limit raises and ends as a second start does.
void SingleInstanceTest::fileSizeLimitDoesNotKill()
{
    vm::test::TestHome home;
    SingleInstance primary;
    QVERIFY(primary.tryBecomePrimary());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORANE_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORANE_DIALOG_LOG", home.path() + "/dialogs.log");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit none {};
        getrlimit(RLIMIT_FSIZE, &none);
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    });
    process.start(VM_PROGRAM, {});
    QVERIFY(process.waitForStarted(vm::test::kLongWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, vm::test::kLongWaitMs);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
}

namespace {
// A message box that, like a real modal one, runs a nested event loop until it is answered:
// here, when the second start has ended (a user slower than its wait).
class NestedLoopDialogs : public vm::test::ScriptedDialogs {
public:
    QProcess* secondStart = nullptr;
    vm::MsgAnswer message(QWidget* parent, const vm::MessageRequest& request) override
    {
        QDeadlineTimer deadline(vm::test::kLongWaitMs);
        while (secondStart && secondStart->state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::qWait(50);
        return ScriptedDialogs::message(parent, request);
    }
};

QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORANE_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}
}

void SingleInstanceTest::handOverThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("says");   // after the path
    QTest::newRow("missing file") << "missing.html" << "File not found: %1";
    QTest::newRow("folder") << "." << "%1 is not a regular file.";
}

// The running window reports the file it cannot open and lives on; the second start has
// its answer before that and ends.
void SingleInstanceTest::handOverThatCannotBeOpened()
{
    QFETCH(QString, path);
    QFETCH(QString, says);
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    QTemporaryDir dir;
    NestedLoopDialogs dialogs;
    frmMain frame;
    vm::app::loadMainWindow(frame, QString());
    SingleInstance primary;
    QVERIFY(primary.tryBecomePrimary());
    vm::app::acceptHandOvers(primary, frame);
    const int documents = frame.documentHost()->documentWindows().size();

    for (int start = 0; start < 2; ++start) {   // still the primary after the first
        dialogs.expectMessage(vm::MsgAnswer::OK);
        QProcess second;
        QProcessEnvironment env = programEnvironment(home.path());
        env.insert("VELMORANE_DIALOG_LOG", dir.filePath("second.log"));
        second.setProcessEnvironment(env);
        dialogs.secondStart = &second;
        second.start(VM_PROGRAM, {dir.filePath(path)});
        QVERIFY(second.waitForStarted(vm::test::kLongWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, vm::test::kLongWaitMs);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.pending(), 0, vm::test::kLongWaitMs);
        QCOMPARE(dialogs.requests().constLast().title, QString("Open File Error"));
        QCOMPARE(dialogs.requests().constLast().text, says.arg(QDir::cleanPath(dir.filePath(path))));
        QTest::qWait(100);   // the socket's own events after the box
        dialogs.secondStart = nullptr;
    }
    QCOMPARE(frame.documentHost()->documentWindows().size(), documents);
}

void SingleInstanceTest::handOverNotTaken_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("reason");
    QTest::newRow("busy primary") << true << "The running velmorane has a dialog open or is closing.";
    QTest::newRow("lock held, nobody listens") << false << "The running velmorane did not answer.";
}

// The second start ends by itself and says why, on stderr and in a message box of its own:
// started from a file manager, nothing else would show that the file did not open.
void SingleInstanceTest::handOverNotTaken()
{
    QFETCH(bool, listening);
    QFETCH(QString, reason);
    vm::test::TestHome home;
    SingleInstance primary;
    QLockFile lock(QDir(SingleInstance::folder()).filePath(SingleInstance::defaultKey() + ".lock"));
    if (listening) {
        QVERIFY(primary.tryBecomePrimary());
        primary.isBusy = [] { return true; };
        primary.openRequested = [](const QString&) { QFAIL("a busy primary opened a file"); };
    } else {
        QVERIFY(lock.tryLock(0));
    }
    QTemporaryDir dir;
    QProcessEnvironment env = programEnvironment(home.path());
    env.insert("VELMORANE_DIALOG_LOG", dir.filePath("dialogs.log"));
    QByteArray errors;
    QCOMPARE(runProgram({dir.filePath("a.html")}, env, &errors), 1);
    QVERIFY2(errors.contains("a.html was not opened"), errors.constData());
    QFile log(dir.filePath("dialogs.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()), reason + "\n" + dir.filePath("a.html") + " was not opened.\n");
}

// Many starts at once, some with nothing to open: each gets its answer, every file opens.
void SingleInstanceTest::burstOfHandOvers()
{
    const QString key = uniqueKey();
    SingleInstance primary(key);
    QVERIFY(primary.tryBecomePrimary());
    QStringList opened;
    primary.openRequested = [&](const QString& path) {
        QEventLoop loop;   // as a message box would
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        opened.append(path);
    };
    constexpr int kStarts = 20;
    QList<SingleInstance::HandOver> answers(kStarts, SingleInstance::HandOver::NoAnswer);
    QList<QThread*> threads;
    for (int i = 0; i < kStarts; ++i) {
        threads.append(QThread::create([&answers, key, i] {
            SingleInstance client(key);
            answers[i] = client.handOver(i == 0 ? QString() : QString("/f%1").arg(i), vm::test::kLongWaitMs);
        }));
        threads.last()->start();
    }
    for (QThread* thread : threads) {
        QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), vm::test::kLongWaitMs + 5000);
        delete thread;
    }
    QCOMPARE(answers.at(0), SingleInstance::HandOver::Refused);   // an empty path
    QCOMPARE(answers.count(SingleInstance::HandOver::Accepted), kStarts - 1);
    QTRY_COMPARE(opened.size(), kStarts - 1);
}

namespace {
// A start that connects to the primary's socket and, so far, sends nothing.
int connectSilently(const QString& key)
{
    const QByteArray path = QFile::encodeName(QDir(SingleInstance::folder()).filePath(key));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool closedByPeer(int fd)
{
    char c;
    return ::read(fd, &c, 1) == 0;
}

int openHandles()
{
    return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

void closeAll(const QList<int>& fds)
{
    for (int fd : fds)
        ::close(fd);
}
}

// Starts that connect and never send their line hold no more than a few handles of the
// program, are dropped after a few seconds, and the next start is served.
void SingleInstanceTest::silentStartsAreDroppedAndCapped()
{
    const QString key = uniqueKey();
    SingleInstance primary(key);
    QVERIFY(primary.tryBecomePrimary());
    primary.isBusy = [] { return false; };
    primary.openRequested = [](const QString&) {};
    const int before = openHandles();
    QList<int> silent;
    for (int i = 0; i < 100; ++i) {
        if (const int fd = connectSilently(key); fd >= 0)
            silent.append(fd);
    }
    QVERIFY(silent.size() > 16);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const int heldByProgram = openHandles() - before - int(silent.size());
    QVERIFY2(heldByProgram <= 12, qPrintable(QString::number(heldByProgram)));   // 33 when all are taken
    QTRY_VERIFY_WITH_TIMEOUT(closedByPeer(silent.constFirst()), vm::test::kLongWaitMs);
    closeAll(silent);
    QCOMPARE(handOverFromThread(key, "/site/a.html"), SingleInstance::HandOver::Accepted);
}

// With no file handle left the waiting start stays readable; the program rests instead of
// trying again and again, and serves it once handles are free.
void SingleInstanceTest::outOfHandlesDoesNotSpin()
{
    const QString key = uniqueKey();
    SingleInstance primary(key);
    QVERIFY(primary.tryBecomePrimary());
    QString received;
    primary.isBusy = [] { return false; };
    primary.openRequested = [&](const QString& path) { received = path; };
    // A start served before, as in any running program (and nothing the checked build's first
    // look at a type would need a handle for is left to the moment without handles).
    QCOMPARE(handOverFromThread(key, "/site/a.html"), SingleInstance::HandOver::Accepted);
    QTRY_COMPARE(received, QString("/site/a.html"));
    const int waiting = connectSilently(key);
    QVERIFY(waiting >= 0);
    const QByteArray line = QByteArray("/site/b.html").toPercentEncoding() + '\n';
    QCOMPARE(::write(waiting, line.constData(), size_t(line.size())), ssize_t(line.size()));
    int activations = 0;
    for (QSocketNotifier* notifier : primary.findChildren<QSocketNotifier*>())
        QObject::connect(notifier, &QSocketNotifier::activated, &primary, [&activations] { ++activations; });

    rlimit old {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit none = old;
    none.rlim_cur = rlim_t(lowestFree);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    ::setrlimit(RLIMIT_NOFILE, &old);

    QVERIFY2(activations <= 3, qPrintable(QString::number(activations)));   // 20 when it spins
    QTRY_COMPARE_WITH_TIMEOUT(received, QString("/site/b.html"), vm::test::kLongWaitMs);
    ::close(waiting);
}

namespace {
// Another user listening at the user's socket name (as after a swap of the folder for a link
// between the look at the name and the connect): the name is the user's, the listener is not.
// The child binds as the user, then listens as nobody; it reports how many bytes it was sent.
struct ForeignListener {
    pid_t pid = -1;
    int report = -1;
    bool start(const QByteArray& path)
    {
        int ready[2], sent[2];
        if (::pipe(ready) != 0 || ::pipe(sent) != 0)
            return false;
        pid = ::fork();
        if (pid == 0) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ::unlink(path.constData());
            if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::setgid(65534) != 0
                || ::setuid(65534) != 0 || ::listen(server, 4) != 0)
                ::_exit(2);
            [[maybe_unused]] ssize_t w = ::write(ready[1], "r", 1);
            pollfd p{server, POLLIN, 0};
            if (::poll(&p, 1, 30000) != 1)
                ::_exit(3);
            const int peer = ::accept(server, nullptr, nullptr);
            qint64 total = 0;
            char buffer[4096];
            for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;) {
                total += n;
                if (std::memchr(buffer, '\n', size_t(n)))
                    break;
            }
            w = ::write(sent[1], &total, sizeof total);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(sent[1]);
        report = sent[0];
        char c = 0;
        const bool up = pid > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        return up;
    }
    qint64 bytesSent() const
    {
        qint64 total = -1;
        return ::read(report, &total, sizeof total) == sizeof total ? total : -1;
    }
    ~ForeignListener()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (report >= 0)
            ::close(report);
    }
};
}

void SingleInstanceTest::listenerOfAnotherUser_data()
{
    QTest::addColumn<bool>("throughProgram");
    QTest::newRow("hand-over") << false;
    QTest::newRow("second start says why it runs alone") << true;
}

// Nothing goes to a listener of another user; the start runs alone and the window says why,
// as a start from a file manager has no terminal.
void SingleInstanceTest::listenerOfAnotherUser()
{
    QFETCH(bool, throughProgram);
    if (::geteuid() != 0)
        QSKIP("listening as another user needs root");
    vm::test::TestHome home;
    const QString key = throughProgram ? SingleInstance::defaultKey() : uniqueKey();
    QLockFile lock(QDir(SingleInstance::folder()).filePath(key + ".lock"));
    QVERIFY(lock.tryLock(0));
    ForeignListener listener;
    QVERIFY(listener.start(QFile::encodeName(QDir(SingleInstance::folder()).filePath(key))));
    if (!throughProgram) {
        SingleInstance second(key);
        QCOMPARE(second.handOver("/site/a.html", 3000), SingleInstance::HandOver::Untrusted);
        QVERIFY2(second.problem().contains("is not one of this user"), qPrintable(second.problem()));
        QCOMPARE(listener.bytesSent(), 0);
        return;
    }
    QTemporaryDir dir;
    QProcessEnvironment env = programEnvironment(home.path());
    env.insert("VELMORANE_DIALOG_LOG", dir.filePath("dialogs.log"));
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(VM_PROGRAM, {dir.filePath("a.html")});
    QVERIFY(second.waitForStarted(vm::test::kLongWaitMs));
    const auto told = [&dir] {
        QFile log(dir.filePath("dialogs.log"));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("this start runs alone");
    };
    QTRY_VERIFY_WITH_TIMEOUT(told(), vm::test::kLongWaitMs);
    QCOMPARE(second.state(), QProcess::Running);
    second.kill();
    vm::test::waitForChild(second);
    QCOMPARE(listener.bytesSent(), 0);
}

QTEST_MAIN(SingleInstanceTest)
#include "frmmain_singleinstance.moc"
