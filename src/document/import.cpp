#include "document/import.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/printing.h"
#include "editor/editorcontrol.h"
#include "platform/text/pagedocument.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/nestedloop.h"
#include "platform/windows/plaintext.h"
#include "utilities/htmlmarks.h"
#include "utilities/pagesettings.h"

#include <QProgressDialog>

ImportChoice importChoice(const QString& chosen)
{
    ImportChoice choice;
    choice.path = chosen;
    if (choice.path.size() >= 2 && choice.path.startsWith(QLatin1Char('"')) && choice.path.endsWith(QLatin1Char('"')))
        choice.path = choice.path.mid(1, choice.path.size() - 2);
    const QString upper = choice.path.toUpper();
    using F = vm::PageLoadFormat;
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
}

bool LoadImportFile(DocumentWindow* window, const QString& path, vm::PageLoadFormat format)
{
    vm::PageDocument& document = txTemp(window);
    bool ok = false;
    bool cancelled = false;
    {
        BusyCursor busy;
        // The label is made plain before it gets the file's name: the dialog lays it out at once.
        QProgressDialog progress(QString(), QStringLiteral("Cancel"), 0, 0, dialogParent());
        vm::keepLabelsPlain(&progress);
        progress.setLabelText(QStringLiteral("Converting %1...").arg(path));
        progress.setWindowTitle(QStringLiteral("Import"));
        progress.setMinimumDuration(1000);
        progress.setWindowModality(Qt::WindowModal);
        vm::ConverterOptions options;
        options.keepGoing = [&progress, &cancelled] {
            QCoreApplication::processEvents();
            cancelled = progress.wasCanceled();
            return !cancelled;
        };
        // Events run under this handler while the file converts.
        const vm::NestedLoopGuard guard(&progress);
        ok = document.load(path, format, options);
    }
    if (ok && format == vm::PageLoadFormat::PageRecord && document.loadedPageRecord()) {
        const vm::PageRecord& r = *document.loadedPageRecord();
        vm::PageSettings& s = vm::pageSettings();
        s.PageMarginLeft = r.left;
        s.PageMarginTop = r.top;
        s.PageMarginRight = r.right;
        s.PageMarginBottom = r.bottom;
        s.PaperHeight = r.paperHeight;
        s.PaperWidth = r.paperWidth;
        s.PaperSizeIndex = r.paperSizeIndex;
    }
    if (!ok && !cancelled && format == vm::PageLoadFormat::PageRecord
        && document.errorString() == vm::PageDocument::wrongFileType())
        vm::dialogs().message(dialogParent(), vm::MsgIcon::Critical, vm::MsgButtons::OK,
                              QStringLiteral("Wrong file type"), QStringLiteral("Error Opening File: ") + path);
    else if (!ok && !cancelled)
        vm::dialogs().message(dialogParent(), vm::MsgIcon::Critical, vm::MsgButtons::OK, QString(),
                              QStringLiteral("Error loading file: ") + path + QStringLiteral("\n")
                                  + document.errorString());
    return ok;
}

bool ImportDocumentDialog(DocumentWindow* window, QString& path)
{
    // A file already open in a window is shown there rather than converted again.
    if (ActivateOpenDocument(path))
        return false;
    if (path.isEmpty()) {
        vm::FileDialogRequest request;
        request.title = QStringLiteral("Import");
        request.filter = ImportFilter;
        request.filterIndex = 1;
        const vm::FileDialogResult result = vm::dialogs().openFile(dialogParent(), request);
        if (!result.accepted || result.file().isEmpty())
            return false;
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
    vm::PageDocument& document = txTemp(window);
    // Nothing left over from a preview or print may be converted in place of the file.
    document.setText(QString());
    QString path;
    if (!ImportDocumentDialog(window, path) || document.isEmpty()) {
        document.setText(QString());
        return;
    }
    const QString html = vm::markConvertedHtml(document.toHtml(), vm::generatorLine(), vm::ImportHintLine);
    document.setText(QString());
    DocumentWindow* imported = OpenTextAsHtml(html);
    if (!imported)
        return;
    // The conversion exists nowhere else: closing it must ask first.
    imported->state().Dirty = true;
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
    if (!page)
        return false;
    window->cdm1->SetText(vm::markConvertedHtml(*page, vm::generatorLine(), vm::ConvHintLine));
    window->cdm1->SetCaretPos(0, 0);
    return true;
}
