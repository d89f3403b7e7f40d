/*
 * Prepares a document window's text for paper and runs the page setup, preview, print and code
 * printing commands, along with the browser preview. Each window has one page document, made on
 * demand by txTemp, which keeps margins and paper size between commands. dajPP must fill it with
 * the editor's current text before it is previewed or printed. Dialogs can outlive the user's
 * interest in a window, so the commands hand them a check that it is still open.
 * installPrintingHandlers ties the menu names to these functions.
 */
#include "document/printing.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/import.h"
#include "editor/editorcontrol.h"
#include "platform/system/shellopen.h"
#include "platform/text/pagedocument.h"
#include "platform/text/pagetext.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/nestedloop.h"
#include "settings/registrylayout.h"
#include "utilities/frmpagedlg.h"
#include "utilities/frmprncode.h"
#include "utilities/frmprntpreview.h"
#include "utilities/pageprinting.h"
#include "utilities/pagesettings.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include <memory>

namespace {
QWidget* dialogParent()
{
    DocumentHost* host = DocumentHost::instance();
    return host ? host->frame() : nullptr;
}
}

// Finds or creates the page document of a window. The map is keyed by the window's address, so the
// entry is removed when the window is destroyed; otherwise a later window at the same address
// would inherit its text and margins.
vm::PageDocument& txTemp(DocumentWindow* window)
{
    static QHash<DocumentWindow*, std::shared_ptr<vm::PageDocument>> documents;
    std::shared_ptr<vm::PageDocument>& slot = documents[window];
    if (!slot) {
        slot = std::make_shared<vm::PageDocument>();
        // Order matters: the page setup section is applied second, so its margins and unit replace
        // those of the general section.
        ApplyStoredPageSettings(*slot, vm::reg::SectionGeneral);
        ApplyStoredPageSettings(*slot, vm::reg::SectionPageSetup);
        if (window)
            QObject::connect(window, &QObject::destroyed, [window] { documents.remove(window); });
    }
    return *slot;
}

// Copies one section's stored values into the page document. The measure unit goes into the
// settings shared by all windows, so the section applied last decides it.
void ApplyStoredPageSettings(vm::PageDocument& document, const QString& section)
{
    const vm::StoredPageValues values = vm::storedPageValues(section);
    vm::pageSettings().MeasureUnit = qint16(values.unit);
    document.setPageMarginL(values.left);
    document.setPageMarginR(values.right);
    document.setPageMarginT(values.top);
    document.setPageMarginB(values.bottom);
    // Paper size is taken only when both dimensions are stored; with one missing, the document
    // keeps the size it had.
    if (values.paperWidth && values.paperHeight) {
        document.setPageWidth(*values.paperWidth);
        document.setPageHeight(*values.paperHeight);
    }
}

// Loads the editor's text, font and tab width into the window's page document. Returns false,
// leaving that document untouched, when there is no editor or the reading does not complete, so
// callers must stop on false.
bool dajPP(DocumentWindow* window, vm::memorybudget::Step step)
{
    if (!window || !window->cdm1)
        return false;
    QString text;
    // Read on a worker: a page of 100 MB takes a second to become text.
    if (!window->cdm1->WorkApart(step, EditorControl::Copied::Page, QCoreApplication::translate("Printing", "Reading the page..."),
                                 [&](const QByteArray& utf8, const std::atomic<bool>&) {
                                     text = vm::pagetext::text(EditorControl::shownOutside(utf8));
                                 }))
        return false;
    vm::PageDocument& document = txTemp(window);
    const EditorFont editorFont = window->cdm1->Font();
    QFont font(editorFont.Name);
    // An editor font size of zero or less falls back to 10 points.
    font.setPointSizeF(editorFont.Size > 0 ? editorFont.Size : 10);
    font.setStyleHint(QFont::TypeWriter);
    document.setFont(font);
    document.setTabWidth(window->cdm1->GetOption(EditorOption::TabSize));
    document.setText(text);
    document.setPageNumberSwitch(vm::pageNumbersStored);
    return true;
}

// Passes the page values through the shared settings: they are filled from this window's document,
// changed by the dialog, then copied back. Filling them first keeps another window's values from
// showing up here.
void PageSetupDialog(DocumentWindow* window)
{
    if (!window)
        return;
    vm::PageDocument& document = txTemp(window);
    vm::PageSettings& settings = vm::pageSettings();
    settings.PageMarginLeft = qint32(document.pageMarginL());
    settings.PageMarginTop = qint32(document.pageMarginT());
    settings.PageMarginRight = qint32(document.pageMarginR());
    settings.PageMarginBottom = qint32(document.pageMarginB());
    settings.PaperWidth = qint32(document.pageWidth());
    settings.PaperHeight = qint32(document.pageHeight());
    {
        // The dialog gets a callback that reloads the page text, so its preview can show the
        // current contents.
        vm::frmPageDlg dialog(
            [window] { dajPP(window, vm::memorybudget::Step::Preview); },
            dialogParent());
        vm::runModal(dialog);
    }
    // The window may have been closed while the dialog ran; then nothing is copied back.
    if (window->isClosed())
        return;
    document.setPageMarginL(settings.PageMarginLeft);
    document.setPageMarginT(settings.PageMarginTop);
    document.setPageMarginR(settings.PageMarginRight);
    document.setPageMarginB(settings.PageMarginBottom);
    document.setPageWidth(settings.PaperWidth);
    document.setPageHeight(settings.PaperHeight);
}

void mnuFileSetup(DocumentWindow* window)
{
    PageSetupDialog(window);
}

void mnuFilePP(DocumentWindow* window)
{
    if (!window || !dajPP(window, vm::memorybudget::Step::Preview))
        return;
    // The QPointer becomes null when the window is destroyed, so the callback can be asked at any
    // later time without holding a stale pointer.
    const QPointer<DocumentWindow> asked(window);
    vm::frmPrntPreview::ShowPreview(txTemp(window), dialogParent(), window->pageFile(),
                                    [asked] { return stillOpen(asked); });
}

void mnuFilePrint(DocumentWindow* window)
{
    // The text goes straight across: no temporary file, nothing lost to a code page.
    if (!window || !dajPP(window, vm::memorybudget::Step::Print))
        return;
    PrintWithTextControl(window);
}

void StampajScr(DocumentWindow* window)
{
    mnuFilePrint(window);
}

// Prints what the page document already holds; it does not read the editor, so dajPP has to run
// first, as mnuFilePrint does.
void PrintWithTextControl(DocumentWindow* window)
{
    if (!window)
        return;
    const QPointer<DocumentWindow> asked(window);
    vm::printWithDialog(txTemp(window), dialogParent(), window->pageFile(), [asked] { return stillOpen(asked); });
}

void mnuFileCode(DocumentWindow* window)
{
    if (!window)
        return;
    const QPointer<DocumentWindow> asked(window);
    // Works from the editor control directly, so neither dajPP nor the page document is involved.
    vm::frmPrnCode dialog(window->cdm1, dialogParent(), [asked] { return stillOpen(asked); });
    dialog.setSourceFile(window->pageFile());
    vm::runModal(dialog);
}

// Returns true only when the page count differs from the caller's last one, which is then updated:
// with 3 remembered, a count of 3 gives false and a count of 4 stores 4 and gives true.
bool UpdatePageCountField(DocumentWindow* window, int* lastPageCount)
{
    if (!window || !lastPageCount)
        return false;
    const int count = txTemp(window).pageCount();
    if (*lastPageCount == count)
        return false;
    *lastPageCount = count;
    return true;
}

bool PreviewFileInBrowser(DocumentWindow* window)
{
    if (!window)
        return false;
    const QString title = QStringLiteral("Preview in Browser");
    // A document without a file has nothing for the browser to open, so declining or failing to
    // save ends the preview here.
    if (window->Caption().left(8).toUpper() == QLatin1String("UNTITLED")) {
        if (vm::dialogs().message(window, vm::MsgIcon::Question, vm::MsgButtons::OKCancel, title,
                                  QStringLiteral("Do you want to save current document before you continue?"))
            != vm::MsgAnswer::OK || window->isClosed())
            return false;
        if (!window->mnuFileSave())
            return false;
    }
    // Here declining is allowed: the preview goes on with the file as it was last saved.
    if (window->state().Dirty
        && vm::dialogs().message(window, vm::MsgIcon::Question, vm::MsgButtons::OKCancel, title,
                                 QStringLiteral("Do you want to save changes before you continue?"))
               == vm::MsgAnswer::OK
        && !window->isClosed())
        window->mnuFileSave();
    // Checked again because the dialogs and the save above can leave the window closed or still
    // untitled.
    if (window->isUntitled() || window->isClosed())
        return false;
    return vm::ShellOpenAndReport(window->Caption(), title, window);
}

void installPrintingHandlers(const HandlerSetter& setHandler)
{
    // The active document is looked up when the command runs, not when it is installed; with none
    // open, the command does nothing.
    const auto onActive = [](void (*action)(DocumentWindow*)) {
        return [action] {
            if (DocumentWindow* window = ActiveDocument())
                action(window);
        };
    };
    setHandler(QStringLiteral("mnuFile_PSetup"), onActive(mnuFileSetup));
    setHandler(QStringLiteral("mnuFile_PP"), onActive(mnuFilePP));
    setHandler(QStringLiteral("mnuFile_Print"), onActive(mnuFilePrint));
    setHandler(QStringLiteral("mnuFile_Code"), onActive(mnuFileCode));
    setHandler(QStringLiteral("mnuFile_Import"), onActive(mnuFileImport));
}
