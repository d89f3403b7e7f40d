#include "platform/system/shellopen.h"

#include "platform/system/failurereport.h"
#include "platform/system/helperoutput.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QWidget>

#include <memory>
#include <set>

namespace vm {

namespace {

constexpr qint32 ShellFailureBase = qint32(0x80040418u);

struct ShellRow {
    int code;
    int number;   // 0: base + code
    const char* description;
};

const ShellRow ShellTable[] = {
    {0, 7, "Out of memory"},
    {2, 53, "File not found"},
    {3, 76, "Path not found"},
    {5, 75, "Path/file access error"},
    {8, 7, "Out of memory"},
    {11, 0, "The executable file is invalid or corrupt"},
    {26, 75, "A sharing violation occurred."},
    {27, 0, "This file type does not have a valid file association."},
    {28, 286, "The file could not be opened due to time out.  Please try again in a moment."},
    {29, 285, "The file could not be opened because the DDE transaction failed.  Please try again in a moment."},
    {30, 285, "The file could not be opened because the target application is busy.  Please try again in a moment."},
    {31, 0, "No application is associated with this file type."},
    {32, 48, "The specified dynamic-link library was not found."},
};
constexpr const char* OtherShellError = "An error occurred occurred whilst trying to open or print the selected file.";

// xdg-open's exit statuses as shell codes.
int shellCodeForLauncherExit(int status)
{
    switch (status) {
    case 2: return 2;
    case 3: return 31;
    default: return status;
    }
}

bool looksLikeAddress(const QString& target)
{
    // A scheme of two letters or more ("C:" is a drive, not a scheme).
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

QString launcher()
{
    const QString custom = qEnvironmentVariable("VELMORANE_OPENER");
    return custom.isEmpty() ? QStringLiteral("xdg-open") : custom;
}

thread_local int t_lastShellCode = ShellStartedCode;

bool fail(int code)
{
    t_lastShellCode = code;
    setCurrentError(shellFailure(code));
    return false;
}

// The launcher's refusal with, on a line of its own, which launcher it was and what it said,
// so the user can act on it (a browser that will not run as root says so there).
Failure launcherFailure(int code, const QString& detail)
{
    Failure f = shellFailure(code);
    f.description += u'\n' + detail;
    return f;
}

bool failWith(int code, const QString& detail)
{
    t_lastShellCode = code;
    setCurrentError(launcherFailure(code, detail));
    return false;
}

// "<launcher> ended with status N: <its last words>".
QString exitDetail(const QString& program, int status, const QStringList& lines)
{
    QString said = lines.mid(qMax(0, int(lines.size()) - 3)).join(QStringLiteral("; "));
    if (said.size() > 400)
        said = QStringLiteral("...") + said.right(400);
    const QString ended = QStringLiteral("%1 ended with status %2").arg(program).arg(status);
    return said.isEmpty() ? ended + u'.' : ended + QStringLiteral(": ") + said;
}

// Launchers still running after the call. Each may outlive the program (the browser it started
// must not close with us), so none is ever killed or destroyed at exit; the set is never freed.
std::set<QProcess*>& runningLaunchers()
{
    static auto* running = new std::set<QProcess*>;
    return *running;
}

// Starts the launcher, waits a moment for a refusal, then lets it run on.
bool runLauncher(const QString& target, QWidget* owner, const QString& reportTitle)
{
    const QString program = launcher();
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({target});
    const std::shared_ptr<QTemporaryFile> errors = detachHelperOutput(*process);
    process->start();
    if (!process->waitForStarted()) {
        const QString why = process->errorString();
        delete process;
        // No launcher: nothing can open it.
        return failWith(31, QStringLiteral("%1 could not be started: %2").arg(program, why));
    }
    if (process->waitForFinished(ShellSettleMs)) {
        const bool normal = process->exitStatus() == QProcess::NormalExit;
        const int code = normal ? process->exitCode() : 0;
        delete process;
        if (normal && code == 0)
            return true;
        return failWith(shellCodeForLauncherExit(code), normal ? exitDetail(program, code, helperErrorLines(errors.get()))
                                                               : QStringLiteral("%1 stopped unexpectedly.").arg(program));
    }
    // Still running (it may wait for the program it started): report a late refusal.
    const QString title = !reportTitle.isEmpty() ? reportTitle : owner ? owner->window()->windowTitle() : QString();
    // Over the window it came from, if that is still open by then.
    const QPointer<QWidget> ownerWindow(owner ? owner->window() : nullptr);
    runningLaunchers().insert(process);
    QObject::connect(process, &QProcess::finished,
                     [process, target, title, program, errors, ownerWindow](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && exitCode != 0) {
            const Failure f = launcherFailure(shellCodeForLauncherExit(exitCode),
                                              exitDetail(program, exitCode, helperErrorLines(errors.get())));
            setCurrentError(f);
            ReportFailure(f, title, ownerWindow.data(), target);
        }
        runningLaunchers().erase(process);
        process->deleteLater();
    });
    return true;
}

}

Failure shellFailure(int code)
{
    Failure f;
    f.source = programBaseName() + QStringLiteral(".GShell");
    f.number = ShellFailureBase + code;
    f.description = QLatin1String(OtherShellError);
    for (const ShellRow& row : ShellTable) {
        if (row.code == code) {
            f.number = row.number ? row.number : ShellFailureBase + code;
            f.description = QLatin1String(row.description);
        }
    }
    return f;
}

bool ShellExecuteWithErrors(const QString& file, int show, const QString& parameters, const QString& folder,
                            const QString& verb, QWidget* owner, const QString& title)
{
    Q_UNUSED(show);
    Q_UNUSED(verb);
    clearCurrentError();
    t_lastShellCode = ShellStartedCode;
    if (file.isEmpty())
        return fail(2);
    if (parameters.isEmpty() && looksLikeAddress(file))
        return runLauncher(file, owner, title);

    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return fail(3);
    const QDir base(folder.isEmpty() ? QDir::currentPath() : folder);
    const QFileInfo target(base.absoluteFilePath(file));
    if (!target.exists()) {
        return fail(QFileInfo(target.absolutePath()).isDir() ? 2 : 3);
    }
    if (!target.isReadable())
        return fail(5);
    const QString path = target.absoluteFilePath();
    if (parameters.isEmpty())
        return runLauncher(path, owner, title);

    if (!target.isFile() || !target.isExecutable())
        return fail(11);
    const QStringList args = QProcess::splitCommand(parameters);
    if (!QProcess::startDetached(path, args, folder.isEmpty() ? target.absolutePath() : base.absolutePath()))
        return fail(11);
    return true;
}

int lastShellCode()
{
    return t_lastShellCode;
}

bool ShellOpenAndReport(const QString& file, const QString& title, QWidget* owner)
{
    if (ShellExecuteWithErrors(file, 10, QString(), QString(), QStringLiteral("open"), owner, title))
        return true;
    ReportFailure(currentError(), title, owner, file);
    return false;
}

}
