#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

class QProcess;

namespace vm::test {

// How long a test waits for a program or thread it started: far beyond what any takes on a quiet machine,
// so that a loaded one only makes the test slower, yet well inside a test program's own limit
// (vm_test derives that from the same number), so that a hang fails the test with its reason
// instead of the whole program being killed.
constexpr int kLongWaitMs = VM_TEST_LONG_WAIT_MS;
// How long a test waits for a run of its own, which may itself wait the long wait: the run's
// failure is told before the run is killed.
constexpr int kChildWaitMs = 2 * kLongWaitMs;

// Waits for a started child at most `timeoutMs`; one still going then is killed. Empty when it
// ended by itself, whatever its exit code; else what happened.
QString waitForChild(QProcess& child, int timeoutMs = kLongWaitMs);

// Asks a started child to end, and kills it when it has not within 5 s.
void stopChild(QProcess& child);

// Reads the output of a child started with merged channels until a line matches `pattern`, the child
// ends or `timeoutMs` passes: for a server that says when it is ready. The match, or nothing
// with the reason and what the child said in `failure`.
std::optional<QRegularExpressionMatch> waitForOutput(QProcess& child, const QRegularExpression& pattern,
                                                     QString* failure, int timeoutMs = kLongWaitMs);

struct ChildRun {
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
    QString failure;   // empty when the program ran and ended by itself with any exit code
    bool ran() const { return failure.isEmpty(); }
    bool succeeded() const { return ran() && exitCode == 0; }
};

// Runs a program to its end, waiting at most `timeoutMs`.
ChildRun runChild(const QString& program, const QStringList& arguments, int timeoutMs = kLongWaitMs,
                  const std::optional<QProcessEnvironment>& environment = std::nullopt);

// The environment of a program run alone below `home`: its own settings and runtime folder,
// offscreen.
QProcessEnvironment programAloneIn(const QString& home);

// Waits for a fork()ed child at most `timeoutMs`; one still going then is killed and reaped.
// The wait status when it ended by itself.
std::optional<int> waitForForked(pid_t child, int timeoutMs = kLongWaitMs);

// Runs `work` in a fork()ed child whose files may not grow past `limit` bytes: a write beyond it
// kills the child (SIGXFSZ) part way, as a crash would. True when the child died so.
bool cutOffByFileSize(const std::function<void()>& work, qint64 limit);

}
