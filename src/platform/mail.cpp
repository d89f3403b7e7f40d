#include "platform/mail.h"

#include "platform/helperoutput.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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
    case 4: return QStringLiteral("The mail program could not be started.");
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

bool composeMail(const QString& address, const QString& subject, QString* error, const QStringList& attachments)
{
    const QString name = mailProgram().isEmpty() ? QStringLiteral("xdg-email") : mailProgram();
    const QString program = name.contains(u'/') ? name : QStandardPaths::findExecutable(name);
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (program.isEmpty())
        return fail(QStringLiteral("%1 was not found; install xdg-utils to send mail.").arg(name));

    auto* running = new QProcess;
    QProcess& process = *running;
    process.setProgram(program);
    process.setArguments(mailArguments(address, subject, attachments));
    const std::shared_ptr<QTemporaryFile> errors = detachHelperOutput(process);
    process.start();
    if (!process.waitForStarted(5000)) {
        const QString why = process.errorString();
        delete running;
        return fail(QStringLiteral("%1 could not be started: %2").arg(name, why));
    }
    // The helper hands over to the mail program and ends; one that keeps running has
    // succeeded and is left to finish on its own.
    if (!process.waitForFinished(10000)) {
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return true;
    }
    std::unique_ptr<QProcess> owner(running);
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(QStringLiteral("%1 stopped unexpectedly.").arg(name));
    if (process.exitCode() != 0) {
        const QString detail = helperMessage(helperErrorLines(errors.get()), name);
        return fail(detail.isEmpty() ? exitReason(process.exitCode()) : exitReason(process.exitCode()) + u'\n' + detail);
    }
    return true;
}

}
