/*
 * Runs child processes under a time limit: those of QProcess, and plain fork()ed ones reaped with
 * waitpid(). runChild() starts a program and leaves the waiting to waitForChild(), as
 * cutOffByFileSize() does to waitForForked(). A child that outlasts its time is killed, except in
 * waitForOutput(), which leaves it running for the caller to stop.
 */
#include "support/childprocess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/wait.h>

namespace vm::test {

QString waitForChild(QProcess& child, int timeoutMs)
{
    // One that ended while the event loop ran is finished already.
    if (child.state() != QProcess::NotRunning && !child.waitForFinished(timeoutMs) && child.state() != QProcess::NotRunning) {
        // waitForFinished() also returns false for a child that failed to start, so the state is
        // asked again before one counts as still going.
        child.kill();
        child.waitForFinished(5000);
        // FatMount looks for "did not end" in this text to tell a stall from other failures.
        // Seconds are cut to whole ones: 1500 ms reads as 1 s.
        return QStringLiteral("%1 did not end within %2 s and was killed").arg(child.program()).arg(timeoutMs / 1000);
    }
    if (child.error() == QProcess::FailedToStart)
        return QStringLiteral("%1 did not run: %2").arg(child.program(), child.errorString());
    if (child.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("%1 crashed").arg(child.program());
    return {};
}

void stopChild(QProcess& child)
{
    child.terminate();
    if (!child.waitForFinished(5000)) {
        child.kill();
        child.waitForFinished(5000);
    }
}

std::optional<QRegularExpressionMatch> waitForOutput(QProcess& child, const QRegularExpression& pattern,
                                                     QString* failure, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray said;
    for (;;) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine();
            said += line;
            QRegularExpressionMatch match = pattern.match(QString::fromUtf8(line));
            if (match.hasMatch())
                return match;
        }
        // Asked only after the whole lines are drained, so a match printed just before the child
        // ended still counts. A last line without its newline only reaches the failure text.
        if (child.state() == QProcess::NotRunning) {
            said += child.readAll();
            *failure = QStringLiteral("%1 ended before it was ready: %2").arg(child.program(), QString::fromUtf8(said));
            return std::nullopt;
        }
        if (deadline.hasExpired()) {
            *failure = QStringLiteral("%1 was not ready within %2 s: %3")
                           .arg(child.program())
                           .arg(timeoutMs / 1000)
                           .arg(QString::fromUtf8(said));
            return std::nullopt;
        }
        // Kept within 1 to 1000 ms, since a negative time would wait for ever: 3500 ms left gives
        // 1000, none left gives 1.
        child.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(1000))));
    }
}

ChildRun runChild(const QString& program, const QStringList& arguments, int timeoutMs,
                  const std::optional<QProcessEnvironment>& environment)
{
    QProcess child;
    if (environment)
        child.setProcessEnvironment(*environment);
    child.start(program, arguments);
    ChildRun run;
    run.failure = waitForChild(child, timeoutMs);
    run.out = child.readAllStandardOutput();
    run.err = child.readAllStandardError();
    if (run.ran())
        run.exitCode = child.exitCode();
    return run;
}

std::optional<int> waitForForked(pid_t child, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    int pause = 1;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return status;
        if (ended < 0 && errno != EINTR)
            return std::nullopt;
        if (deadline.hasExpired())
            break;
        QThread::msleep(pause);
        // The pauses run 1, 2, 4, 8, 16, 32, then 50 ms: quick for short children, cheap for long
        // ones.
        pause = qMin(pause * 2, 50);
    }
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

bool cutOffByFileSize(const std::function<void()>& work, qint64 limit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Were the signal ignored, as a child can inherit it, the write would fail with EFBIG and
        // the child live on.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small {};
        // Read first so that the hard limit stays as it is and only the soft one changes.
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &small);
        work();
        ::_exit(0);
    }
    const std::optional<int> ended = waitForForked(child);
    return ended && WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGXFSZ;
}

QProcessEnvironment programAloneIn(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORANE_HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

}
