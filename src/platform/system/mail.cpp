#include "platform/system/mail.h"

#include "platform/system/helperoutput.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace vm {
namespace {
QString& mailProgram()
{
    static QString program;
    return program;
}

// xdg-email's documented exit codes.
QString exitReason(int code)
{
    switch (code) {
    case 1: return QStringLiteral("Error in command line syntax.");
    case 2: return QStringLiteral("One of the files passed on the command line did not exist.");
    case 3: return QStringLiteral("A required tool could not be found: no mail program is set up.");
    case 4: return QStringLiteral("The mail program failed.");
    case 5: return QStringLiteral("A file could not be read.");
    default: return QStringLiteral("The mail program ended with status %1.").arg(code);
    }
}

// The helper's own lines ("xdg-email: ..."), without the noise of the programs it tried;
// all of it when it has none.
QString helperMessage(const QStringList& errorLines, const QString& name)
{
    const QString own = QFileInfo(name).fileName() + u':';
    QStringList lines;
    for (const QString& line : errorLines)
        if (line.startsWith(own))
            lines << line;
    return (lines.isEmpty() ? errorLines : lines).join(u'\n');
}

QString finishedError(const QProcess& process, const QString& name, QTemporaryFile* errors)
{
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("%1 stopped unexpectedly.").arg(name);
    if (process.exitCode() == 0)
        return QString();
    const QString reason = exitReason(process.exitCode());
    const QString detail = helperMessage(helperErrorLines(errors), name);
    return detail.isEmpty() ? reason : reason + u'\n' + detail;
}

QStringList mailArguments(const QString& address, const QString& subject, const QStringList& attachments)
{
    // xdg-email refuses an empty text after an option and anything but an address as the
    // recipient; the user fills in what is left out in the mail program.
    QStringList arguments{QStringLiteral("--utf8")};
    if (!subject.isEmpty())
        arguments << QStringLiteral("--subject") << subject;
    for (const QString& file : attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    if (address.contains(u'@'))
        arguments << QStringLiteral("--to") << address;
    return arguments;
}
}

void setMailProgram(const QString& program) { mailProgram() = program; }

void composeMail(const QString& address, const QString& subject, const QStringList& attachments,
                 QObject* context, MailOutcome outcome)
{
    const QString name = mailProgram().isEmpty() ? QStringLiteral("xdg-email") : mailProgram();
    const QString program = name.contains(u'/') ? name : QStandardPaths::findExecutable(name);
    const bool bound = context != nullptr;
    auto report = [bound, guard = QPointer<QObject>(context), outcome](const QString& error) {
        if (!bound || guard)
            outcome(error);
    };
    if (program.isEmpty()) {
        const QString why = QStringLiteral("%1 was not found; install xdg-utils to send mail.").arg(name);
        QTimer::singleShot(0, [report, why] { report(why); });
        return;
    }

    // Owned by nobody: xdg-email runs the mail program in the foreground, so it may outlive the
    // window that asked, and deleting it would kill the helper under the user's message.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(mailArguments(address, subject, attachments));
    const std::shared_ptr<QTemporaryFile> errors = detachHelperOutput(*process);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, name, report](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        report(QStringLiteral("%1 could not be started: %2").arg(name, process->errorString()));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, name, errors, report] {
        report(finishedError(*process, name, errors.get()));
        process->deleteLater();
    });
    process->start();
}

}
