#include "support/ownprocess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace vm::test {

namespace {
constexpr char kOwnProcess[] = "VM_TEST_OWN_PROCESS";
}

bool inOwnProcess()
{
    return qEnvironmentVariableIsSet(kOwnProcess);
}

QString runInOwnProcess(int timeoutMs)
{
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(tag);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kOwnProcess), QStringLiteral("1"));
    env.insert(QStringLiteral("QTEST_DISABLE_STACK_TRACE"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {function});
    QString failure;
    if (!run.waitForFinished(timeoutMs)) {
        if (run.state() == QProcess::NotRunning)
            return QStringLiteral("%1 did not run: %2").arg(function, run.errorString());
        run.kill();
        run.waitForFinished(5000);
        failure = QStringLiteral("%1 did not end within %2 s and was killed").arg(function).arg(timeoutMs / 1000);
    } else if (run.exitStatus() != QProcess::NormalExit) {
        failure = QStringLiteral("%1 crashed").arg(function);
    } else if (run.exitCode() != 0) {
        failure = QStringLiteral("%1 failed (exit code %2)").arg(function).arg(run.exitCode());
    }
    if (failure.isEmpty())
        return {};
    return failure + QStringLiteral("; its output:\n") + QString::fromLocal8Bit(run.readAll());
}

}
