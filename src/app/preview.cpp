/*
 * Hands the current document to a viewer or a chosen program as a file on disk. mnuPBrows first
 * offers a save, then settles on the document's own file or, while it is still untitled, on a copy
 * from writePreviewCopy, and last opens that file. A document may close while a question is up, so
 * the flow holds a QPointer and asks stillOpen after its questions.
 */
#include "app/preview.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/files/paths.h"
#include "platform/system/shellopen.h"
#include "platform/text/textfile.h"
#include "platform/windows/dialogservice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vm::app {
namespace {

const QString kTitle = QStringLiteral("Preview in Browser");

void report(QWidget* parent, const QString& text)
{
    dialogs().message(parent, MsgIcon::Critical, MsgButtons::OK, kTitle, text);
}

bool askToSave(QWidget* parent, const QString& question)
{
    return dialogs().message(parent, MsgIcon::Question, MsgButtons::OKCancel, kTitle, question) == MsgAnswer::OK;
}

} // namespace

// The slot keeps copies of different untitled documents apart, and previewing the same one again
// reuses its name: slot 2 gives preview-2.html. Empty when there is no folder to write to.
QString previewCopyPath(int slot)
{
    const QString dir = paths::tempDir();
    // The folder may have been cleared away while the program ran.
    if (dir.isEmpty() || !paths::ensurePrivateDir(dir))
        return {};
    return QDir(dir).filePath(QStringLiteral("preview-%1.html").arg(slot));
}

QString writePreviewCopy(DocumentWindow* document, QString* error)
{
    const QString file = previewCopyPath(document->slot());
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("No private temporary folder could be created.");
        return {};
    }
    // The bytes a save would write: the browser reads them by the page's declaration.
    const std::optional<QByteArray> bytes = bytesForCopy(*document, error);
    return bytes && textfile::writeAs(writers::Writer::Preview, file, *bytes, document->pageFile(), error) ? file : QString();
}

// A name containing a slash is taken as a path, any other is looked up on the search path. `error`
// may be null; the result is still false on failure.
bool startProgramWithFile(const QString& program, const QString& file, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString name = program.trimmed();
    QString executable;
    if (name.contains(u'/')) {
        const QFileInfo info(name);
        if (!info.exists())
            return fail(QStringLiteral("The program %1 was not found.").arg(name));
        if (!info.isFile() || !info.isExecutable())
            return fail(QStringLiteral("%1 is not a program that can be started.").arg(name));
        executable = info.absoluteFilePath();
    } else {
        executable = QStandardPaths::findExecutable(name);
        if (executable.isEmpty())
            return fail(QStringLiteral("The program %1 was not found on the search path.").arg(name));
    }
    QProcess process;
    process.setProgram(executable);
    // One list entry is one argument, so spaces in the file name need no quoting.
    process.setArguments({file});
    process.setStandardInputFile(QProcess::nullDevice());
    // The started program outlives this local QProcess; true means only that it started.
    if (!process.startDetached())
        return fail(QStringLiteral("%1 could not be started: %2").arg(executable, process.errorString()));
    return true;
}

void mnuPBrows(int item, const QString& programPath, QWidget* parent)
{
    const QPointer<DocumentWindow> doc = ActiveDocument();
    if (!doc)
        return;
    // Cancel ends the preview here, whereas Cancel at the next question goes on with the file as
    // last saved.
    if (doc->isUntitled()) {
        if (!askToSave(parent, QStringLiteral("Do you want to save current document before you continue?"))
            || !stillOpen(doc))
            return;
        doc->mnuFileSave();
    }
    if (doc->state().Dirty) {
        const bool save = askToSave(parent, QStringLiteral("Do you want to save changes before you continue?"));
        if (!stillOpen(doc))
            return;
        if (save)
            doc->mnuFileSave();
    }
    // A save may have asked more (Save As, the encoding).
    if (!stillOpen(doc) || (item != 0 && item != 1))
        return;

    QString file;
    if (doc->isUntitled()) {
        // Still no file: preview what the window holds.
        QString error;
        file = writePreviewCopy(doc, &error);
        if (file.isEmpty()) {
            report(parent, QStringLiteral("The copy of the document for the preview could not be written.\n") + error);
            return;
        }
    } else {
        // For a document that has a file, the caption serves as its path. The file may have been
        // removed since it was opened.
        file = doc->Caption();
        if (!QFileInfo(file).isFile()) {
            report(parent, QStringLiteral("%1\nThe file does not exist.").arg(file));
            return;
        }
    }

    if (item == 0) {
        ShellOpenAndReport(file, kTitle, parent);
        return;
    }
    QString error;
    if (!startProgramWithFile(programPath, file, &error))
        report(parent, error);
}

}
