/*
 * Turns a file into HTML marked as converted and opens it as a new document, or loads an HTML file
 * straight into an existing window. An import goes from the chosen path to a format picked by its
 * ending, then to a conversion on a thread of its own while this thread runs the progress window,
 * and last to a new window marked as changed. An empty optional means there is nothing to open and
 * the user has already been told or has cancelled, while an empty byte array means the file was
 * read but held nothing.
 */
#include "document/import.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/printing.h"
#include "editor/editorcontrol.h"
#include "editor/watchedwork.h"
#include "platform/text/memorybudget.h"
#include "platform/text/pagedocument.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"
#include "utilities/htmlmarks.h"
#include "utilities/pagesettings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>

ImportChoice importChoice(const QString& chosen)
{
    ImportChoice choice;
    choice.path = chosen;
    // The length test keeps a path that is one lone quotation mark from matching as both the
    // opening and the closing one. A quoted a.rtf has 7 characters and comes out as the 5 between
    // the marks.
    if (choice.path.size() >= 2 && choice.path.startsWith(QLatin1Char('"')) && choice.path.endsWith(QLatin1Char('"')))
        choice.path = choice.path.mid(1, choice.path.size() - 2);
    const QString upper = choice.path.toUpper();
    using F = vm::PageLoadFormat;
    // Endings are compared in upper case, so .Doc and .doc are alike. PageRecord is not among the
    // results, so a caller that wants a page record has to pass that format to LoadImportFile
    // itself.
    if (upper.endsWith(QLatin1String(".TXM")))
        choice.format = F::PlainText;
    else if (upper.endsWith(QLatin1String(".RTF")))
        choice.format = F::RichText;
    else if (upper.endsWith(QLatin1String(".HTML")) || upper.endsWith(QLatin1String(".HTM")))
        choice.format = F::Html;
    else if (upper.endsWith(QLatin1String(".DOC")))
        choice.format = F::WordDocument;
    else
        choice.format = F::PlainText;
    return choice;
}

namespace {
QWidget* dialogParent()
{
    DocumentHost* host = DocumentHost::instance();
    return host ? host->frame() : nullptr;
}

// Filled on the conversion's thread and read by the caller once the run is over. The flag ok is
// what tells success from failure, since html may be empty in both cases.
struct Converted {
    bool ok = false;
    QByteArray html; // UTF-8, marked as an import; empty when the file holds nothing
    QString error;
    std::optional<vm::PageRecord> record;
};

std::function<void(const std::function<bool()>&)> g_beforeConversion;

// The file read into a page document of its own and written out as HTML. It touches no window and
// no page document of one, so it runs on a thread of its own.
Converted convertForImport(const QString& path, vm::PageLoadFormat format, const vm::ConverterOptions& options)
{
    if (g_beforeConversion)
        g_beforeConversion(options.keepGoing);
    Converted converted;
    vm::PageDocument document;
    if (!document.load(path, format, options)) {
        converted.error = document.errorString();
        return converted;
    }
    // Set before the emptiness test: a file that holds nothing is a success with empty html, not
    // an error.
    converted.ok = true;
    converted.record = document.loadedPageRecord();
    if (!document.isEmpty())
        converted.html = vm::markConvertedHtml(document.toHtml(), vm::generatorLine(), vm::ImportHintLine).toUtf8();
    return converted;
}
}

void beforeImportConversionForTests(std::function<void(const std::function<bool()>&)> hook)
{
    g_beforeConversion = std::move(hook);
}

std::optional<QByteArray> LoadImportFile(DocumentWindow* window, const QString& path, vm::PageLoadFormat format)
{
    Q_UNUSED(window);
    Converted converted;
    bool enough = true;
    bool cancelled = false;
    {
        // The inner block ends the busy cursor and the progress window before a message box below
        // can appear.
        BusyCursor busy;
        vm::WorkProgress progress(dialogParent(), QStringLiteral("Converting %1...").arg(path), true);
        // Both flags cross threads and are therefore atomic: stop is set here and read by the
        // converter through keepGoing, while building is set through cannotStop and read here.
        // They are declared before the run so that they outlive the functions that refer to them.
        std::atomic<bool> stop = false;
        std::atomic<bool> building = false;
        vm::ConverterOptions options;
        options.keepGoing = [&stop] { return !stop.load(); };
        options.cannotStop = [&building] { building = true; };
        bool cancelShown = true;
        // The rule counts the open pages as they are now: they are asked on this thread only.
        const vm::memorybudget::OpenPagesTaken pages(QFileInfo(path).size());
        // The first function does the conversion. The second serves the progress window in the
        // meantime and passes a cancel on to the converter.
        enough = vm::watched::run([&] {
            const vm::memorybudget::OpenPagesTaken::Counted counted(pages);
            converted = convertForImport(path, format, options);
        }, [&] {
            // A converter stops when asked; Qt building the document from the text does not.
            if (building && cancelShown && !progress.cancelled()) {
                // cancelShown makes this happen once per import, and not at all when the user has
                // already cancelled.
                progress.keepGoing();
                cancelShown = false;
            }
            // After a cancel the converter still needs time to notice the flag. Events are handled
            // meanwhile so that windows can repaint, but without user input, so no click or key
            // can start something else.
            if (!progress.step(0, 0)) {
                stop = true;
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
        cancelled = progress.cancelled();
    }
    // Tested before the errors, because a stopped conversion also comes back as failed and a
    // cancel must show no message.
    if (cancelled)
        return std::nullopt;
    // A false result from the run is turned into an ordinary failure here, so the message below
    // has a reason to show.
    if (!enough) {
        converted.ok = false;
        converted.error = QStringLiteral("There is not enough memory to convert it.");
    }
    // Other formats leave the program's page settings as they are, even if the document came with
    // a record.
    if (converted.ok && format == vm::PageLoadFormat::PageRecord && converted.record) {
        const vm::PageRecord& r = *converted.record;
        vm::PageSettings& s = vm::pageSettings();
        s.PageMarginLeft = r.left;
        s.PageMarginTop = r.top;
        s.PageMarginRight = r.right;
        s.PageMarginBottom = r.bottom;
        s.PaperHeight = r.paperHeight;
        s.PaperWidth = r.paperWidth;
        s.PaperSizeIndex = r.paperSizeIndex;
    }
    if (converted.ok)
        return converted.html;
    // The kind of failure is recognised by comparing the error text, so the loader must report
    // exactly the string that wrongFileType returns.
    if (format == vm::PageLoadFormat::PageRecord && converted.error == vm::PageDocument::wrongFileType())
        vm::dialogs().message(dialogParent(), vm::MsgIcon::Critical, vm::MsgButtons::OK,
                              QStringLiteral("Wrong file type"), QStringLiteral("Error Opening File: ") + path);
    else
        vm::dialogs().message(dialogParent(), vm::MsgIcon::Critical, vm::MsgButtons::OK, QString(),
                              QStringLiteral("Error loading file: ") + path + QStringLiteral("\n") + converted.error);
    return std::nullopt;
}

// path works both ways: empty on entry it asks for the dialog, and after a choice it holds the
// file's path without enclosing quotation marks.
std::optional<QByteArray> ImportDocumentDialog(DocumentWindow* window, QString& path)
{
    // A file already open in a window is shown there rather than converted again.
    if (ActivateOpenDocument(path))
        return std::nullopt;
    if (path.isEmpty()) {
        vm::FileDialogRequest request;
        request.title = QStringLiteral("Import");
        request.filter = ImportFilter;
        request.filterIndex = 1;
        const vm::FileDialogResult result = vm::dialogs().openFile(dialogParent(), request);
        if (!result.accepted || result.file().isEmpty())
            return std::nullopt;
        path = result.file();
    }
    const ImportChoice choice = importChoice(path);
    path = choice.path;
    return LoadImportFile(window, choice.path, choice.format);
}

void mnuFileImport(DocumentWindow* window)
{
    if (!window)
        return;
    // What a preview or print left in the window's page document is let go of.
    txTemp(window).setText(QString());
    // Left empty so that the dialog is shown.
    QString path;
    const std::optional<QByteArray> converted = ImportDocumentDialog(window, path);
    // A file that held nothing opens no document, just like a cancel or a failure.
    if (!converted || converted->isEmpty())
        return;
    vm::WorkProgress progress(dialogParent(), QStringLiteral("Opening the imported page..."), false);
    DocumentWindow* imported = OpenUtf8AsHtml(*converted, progress);
    if (!imported)
        return;
    // The conversion exists nowhere else: closing it must ask first.
    imported->state().Dirty = true;
    // Sent after Dirty is set, so that listeners who look at the document find it already changed.
    if (DocumentHost* host = DocumentHost::instance())
        emit host->documentStateChanged();
}

bool OpenConv(DocumentWindow* window, const QString& path)
{
    if (!window || !window->cdm1)
        return false;
    QString error;
    if (!window->cdm1->OpenFile(path, &error)) {
        vm::dialogs().message(window, vm::MsgIcon::Critical, vm::MsgButtons::OK, QString(),
                              QStringLiteral("Error loading file: ") + path + QStringLiteral("\n") + error);
        return false;
    }
    window->PodesiCM();
    window->state().SkipNextChange = false;
    // The page marked is a new one made of a copy of it: refused, it stays as it was read.
    const std::optional<QString> page =
        window->cdm1->CopyText(vm::memorybudget::Step::Rewrite, EditorControl::Copied::Page);
    // The file has already replaced the window's text at this point, so false from this function
    // does not mean that the window is as it was before.
    if (!page)
        return false;
    window->cdm1->SetText(vm::markConvertedHtml(*page, vm::generatorLine(), vm::ConvHintLine));
    window->cdm1->SetCaretPos(0, 0);
    return true;
}
