/*
 * Runs a test function again in a child process of the same test program and turns how that child
 * ended into a text, empty for a pass. An environment variable set for the child marks it as such
 * a run. Runs begun ahead stay in a shared table until the wait for the same function and data row
 * takes them out.
 */
#include "support/ownprocess.h"

#include "support/childprocess.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <memory>

namespace vm::test {

namespace {
constexpr char kOwnProcess[] = "VM_TEST_OWN_PROCESS";

// Runs begun ahead by startInOwnProcesses, by "function:tag". One never waited for goes with
// the application, which ends it.
QHash<QString, QProcess*>& startedRuns()
{
    static QHash<QString, QProcess*> runs;
    return runs;
}

std::unique_ptr<QProcess> startRun(const QString& function, const QStringList& launcher = {})
{
    auto run = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kOwnProcess), QStringLiteral("1"));
    env.insert(QStringLiteral("QTEST_DISABLE_STACK_TRACE"), QStringLiteral("1"));
    run->setProcessEnvironment(env);
    run->setProcessChannelMode(QProcess::MergedChannels);
    // With a launcher, its program comes first and this test program becomes one of its arguments;
    // without one, this program is the command.
    const QStringList command = launcher + QStringList{QCoreApplication::applicationFilePath(), function};
    run->start(command.first(), command.mid(1));
    return run;
}
}

bool inOwnProcess()
{
    return qEnvironmentVariableIsSet(kOwnProcess);
}

void startInOwnProcesses(const QStringList& functions)
{
    if (inOwnProcess())
        return;
    for (const QString& function : functions) {
        QProcess* run = startRun(function).release();
        run->setParent(QCoreApplication::instance());
        startedRuns().insert(function, run);
    }
}

QString runInOwnProcess(int timeoutMs, const QStringList& launcher)
{
    // Builds the key the table uses: row "big" of function "load" gives "load:big", which QtTest
    // also takes as an argument to run just that row.
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(tag);
    // A run begun ahead was started without a launcher, so it cannot stand in for one that needs
    // it.
    std::unique_ptr<QProcess> run(launcher.isEmpty() ? startedRuns().take(function) : nullptr);
    // The unique_ptr is the owner from here on; a parent left in place would be a second one.
    if (run)
        run->setParent(nullptr);
    else
        run = startRun(function, launcher);
    QString failure = waitForChild(*run, std::max(timeoutMs, kChildWaitMs));
    // A crash is looked at before the exit code, because on Unix the code then holds the signal's
    // number.
    if (!failure.isEmpty())
        failure = function + QStringLiteral(": ") + failure;
    else if (run->exitStatus() == QProcess::CrashExit)
        failure = QStringLiteral("%1 was ended by signal %2").arg(function).arg(run->exitCode());
    else if (run->exitCode() != 0)
        failure = QStringLiteral("%1 failed (exit code %2)").arg(function).arg(run->exitCode());
    if (failure.isEmpty())
        return {};
    return failure + QStringLiteral("; its output:\n") + QString::fromLocal8Bit(run->readAll());
}

}
