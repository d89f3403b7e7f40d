#include "support/ownprocess.h"

#include "support/childprocess.h"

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
    QString failure = waitForChild(run, timeoutMs);
    if (!failure.isEmpty())
        failure = function + QStringLiteral(": ") + failure;
    else if (run.exitCode() != 0)
        failure = QStringLiteral("%1 failed (exit code %2)").arg(function).arg(run.exitCode());
    if (failure.isEmpty())
        return {};
    return failure + QStringLiteral("; its output:\n") + QString::fromLocal8Bit(run.readAll());
}

}
