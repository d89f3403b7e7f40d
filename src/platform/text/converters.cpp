/*
 * Turns a Rich Text or old Word file into HTML by running an external program on a private copy.
 * convertToHtml first checks the size, makes the copy, and compares its opening bytes with the
 * format asked for; only then does it build a command and hand it to run. There the program is
 * watched until it ends, is cancelled or takes too long, and its HTML is read from standard output
 * or from a file in a temporary folder. That folder must outlive run, which reads the file before
 * returning. Each failure comes back as error text with ok unset.
 */
#include "platform/text/converters.h"
#include "platform/files/privatecopies.h"
#include "platform/files/regularfile.h"
#include "platform/text/memorybudget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace vm {

ConverterCommand rtfConverterCommand(const QString& path)
{
    // The empty last field tells run to take the HTML from standard output.
    return {QStringLiteral("unrtf"), QStringLiteral("unrtf"),
            {QStringLiteral("--html"), QStringLiteral("--nopict"), path}, QString()};
}

ConverterCommand docConverterCommand(const QString& path, const QString& workDir)
{
    // The output name is given to the program without a folder, and the last field joins the two
    // for run, so the names must stay the same.
    return {QStringLiteral("wvHtml"), QStringLiteral("wv"),
            {QStringLiteral("--charset=utf-8"), QStringLiteral("--targetdir=") + workDir, path,
             QStringLiteral("out.html")},
            QDir(workDir).filePath(QStringLiteral("out.html"))};
}

bool looksLikeRtf(const QByteArray& head)
{
    // Some writers put a byte-order mark or blanks before the group.
    QByteArray h = head;
    // The mark goes first, because trimming removes only whitespace: a mark, a line break and then
    // the group passes, but blanks before a mark do not.
    if (h.startsWith("\xEF\xBB\xBF"))
        h.remove(0, 3);
    return h.trimmed().startsWith("{\\rtf");
}

bool looksLikeOleDocument(const QByteArray& head)
{
    // These bytes open any OLE compound file, so a match tells the container, not that it holds a
    // Word text.
    return head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"));
}

namespace {

QString describe(const ConverterCommand& cmd)
{
    return cmd.program;
}

QString stderrText(QProcess& process)
{
    return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
}

ConverterResult run(const ConverterCommand& cmd, const QString& workDir, const ConverterOptions& options)
{
    ConverterResult result;
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProgram(cmd.program);
    process.setArguments(cmd.arguments);
    // A program that asks for input meets the end of it at once instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(10000)) {
        // Only a failed start suggests installing the package; running out of the ten seconds
        // gives the plain message.
        if (process.error() == QProcess::FailedToStart)
            result.error = QStringLiteral("%1 could not be started (%2); install the Debian package %3.")
                               .arg(describe(cmd), process.errorString(), cmd.package);
        else
            result.error = QStringLiteral("%1 could not be started: %2").arg(describe(cmd), process.errorString());
        return result;
    }
    // Started once the program runs, so the wait for its start does not count towards the timeout.
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    while (!process.waitForFinished(50)) {
        out += process.readAllStandardOutput();
        // waitForFinished also returns false for a process that has already ended; without this
        // the loop would go on until the timeout.
        if (process.state() == QProcess::NotRunning)
            break;
        // Asked about every 50 ms, and only if the caller gave a function.
        if (options.keepGoing && !options.keepGoing()) {
            process.kill();
            // Gives the killed program up to five seconds to be gone before its working folder is
            // removed.
            process.waitForFinished(5000);
            result.cancelled = true;
            result.error = QStringLiteral("The conversion was cancelled.");
            return result;
        }
        if (clock.elapsed() > options.timeoutMs) {
            process.kill();
            process.waitForFinished(5000);
            result.error = QStringLiteral("%1 did not finish within %2 s.")
                               .arg(describe(cmd)).arg(options.timeoutMs / 1000);
            return result;
        }
    }
    out += process.readAllStandardOutput();
    const QString err = stderrText(process);
    const QString detail = err.isEmpty() ? QString() : QStringLiteral(": ") + err;
    // Comes before the exit code, which means nothing after a crash.
    if (process.exitStatus() == QProcess::CrashExit) {
        result.error = QStringLiteral("%1 stopped unexpectedly%2").arg(describe(cmd), detail);
        return result;
    }
    if (process.exitCode() != 0) {
        result.error = QStringLiteral("%1 failed with exit code %2%3")
                           .arg(describe(cmd)).arg(process.exitCode()).arg(detail);
        return result;
    }
    if (!cmd.outputFile.isEmpty()) {
        if (!regularfile::read(cmd.outputFile, &out, nullptr)) {
            result.error = QStringLiteral("%1 wrote no output%2").arg(describe(cmd), detail);
            return result;
        }
    }
    // Blank output is an error even with exit code 0, so that an empty page never stands in for
    // the document.
    if (out.trimmed().isEmpty()) {
        result.error = QStringLiteral("%1 produced no output%2").arg(describe(cmd), detail);
        return result;
    }
    result.ok = true;
    result.html = QString::fromUtf8(out);
    return result;
}

} // namespace

ConverterResult convertToHtml(const QString& path, PageLoadFormat format, const ConverterOptions& options)
{
    ConverterResult result;
    // An empty string means no refusal. This comes before the copy, so a file that is too large is
    // not copied first.
    if (result.error = memorybudget::documentRefusal(path, QFileInfo(path).size(), 0); !result.error.isEmpty())
        return result;
    // The converters open what they are given by name: they get a copy, so that a pipe put in
    // the file's place cannot hold them. Its path is absolute, so a name starting with '-' is
    // never an option.
    const std::optional<PrivateCopies> copy = privateCopies({path}, &result.error);
    if (!copy)
        return result;
    const QString absolute = copy->paths.constFirst();
    QFile file;
    if (!regularfile::openForReading(&file, absolute, &result.error))
        return result;
    // Read from the copy, so the bytes checked are the ones the converter gets.
    const QByteArray head = file.read(512);
    file.close();

    // Removed with everything in it when this function returns; by then run has put the HTML into
    // the result.
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("velmorane-convert-XXXXXX")));
    if (!work.isValid()) {
        result.error = QStringLiteral("No temporary folder for the conversion: ") + work.errorString();
        return result;
    }
    switch (format) {
    case PageLoadFormat::RichText:
        if (!looksLikeRtf(head)) {
            result.error = QStringLiteral("The file is not in Rich Text Format.");
            return result;
        }
        return run(rtfConverterCommand(absolute), work.path(), options);
    case PageLoadFormat::WordDocument:
        if (!looksLikeOleDocument(head)) {
            result.error = QStringLiteral("The file is not a Word 97-2003 document.");
            return result;
        }
        return run(docConverterCommand(absolute, work.path()), work.path(), options);
    default:
        result.error = QStringLiteral("No converter for this format.");
        return result;
    }
}

} // namespace vm
