#include "document/documentwindow.h"

#include "document/declaredcharset.h"
#include "document/documents.h"
#include "document/insertion.h"
#include "document/insertionplan.h"
#include "document/openfilter.h"
#include "document/recentfiles.h"
#include "editor/editorcontrol.h"
#include "editor/watchedwork.h"
#include "platform/text/charsetdeclarations.h"
#include "platform/text/pagetext.h"
#include "platform/text/saveasutf8.h"
#include "platform/text/textfile.h"
#include "platform/windows/dialogservice.h"
#include "syntax/languageforfile.h"

#include <QDir>
#include <QFileInfo>

#include <new>
#include <qplatformdefs.h>

namespace {
QWidget* frame()
{
    DocumentHost* host = DocumentHost::instance();
    return host ? host->frame() : nullptr;
}

void showFailure(const QString& text, const QString& title = QString())
{
    vm::dialogs().message(frame(), vm::MsgIcon::Critical, vm::MsgButtons::OK, title, text);
}

// The writer's reason names the file already; a bare failure still says which file.
void showSaveFailure(const QString& path, const QString& error)
{
    showFailure(error.isEmpty() ? QStringLiteral("Cannot save %1.").arg(QDir::toNativeSeparators(path)) : error);
}

// Whether `path` names a regular file; reports why not. The read itself is the editor's.
bool checkOpenable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        showFailure(QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(path)), QStringLiteral("Open File Error"));
        return false;
    }
    // Folders, pipes, devices and sockets: reading them could block or never end.
    QT_STATBUF st;
    if (QT_STAT(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        showFailure(QDir::toNativeSeparators(path) + QStringLiteral(" is not a regular file."),
                    QStringLiteral("Open File Error"));
        return false;
    }
    return true;
}

// Reads a user file whole; reports why it cannot be read.
bool readForOpen(const QString& path, vm::textfile::Decoded* decoded)
{
    if (!checkOpenable(path))
        return false;
    QString error;
    if (!vm::textfile::readFile(path, decoded, &error)) {
        showFailure(error, QStringLiteral("Open File Error"));
        return false;
    }
    return true;
}

QString canonicalOrClean(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// The question when the page's charset cannot hold its text: a Yes has the page declare UTF-8
// too. *declined is set when the user said No, or closed the page meanwhile.
EditorControl::AskUtf8 askUtf8Instead(DocumentWindow& doc, bool* declined)
{
    return [&doc, declined](const vm::textfile::Format& format) {
        // The text in place: the question reads it before it is shown.
        const QString declared = declaredCharset(doc);
        const QByteArrayView text = editorBytes(*doc.cdm1);
        *declined = !vm::textfile::askSaveAsUtf8(frame(), format, declared, QByteArray::fromRawData(text.data(), text.size()))
                    || doc.isClosed();
        if (!*declined)
            declareUtf8(doc);
        return !*declined;
    };
}

// The file the user picked in an open or save dialog, or nothing.
enum class PathDialog { Open, Save };
QString askPath(PathDialog kind, const QString& title, const QString& filter)
{
    vm::FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    const vm::FileDialogResult result = kind == PathDialog::Open ? vm::dialogs().openFile(frame(), request)
                                                                 : vm::dialogs().saveFile(frame(), request);
    if (!result.accepted)
        return QString();
    return kind == PathDialog::Save ? vm::withOnlyFilterEnding(result.file(), filter) : result.file();
}
QString askOpenPath(const QString& title, const QString& filter) { return askPath(PathDialog::Open, title, filter); }
QString askSavePath(const QString& title, const QString& filter) { return askPath(PathDialog::Save, title, filter); }
}

QString documentPath(const QString& path)
{
    QString p = path;
    if (p.size() >= 2 && p.startsWith(u'"') && p.endsWith(u'"'))
        p = p.mid(1, p.size() - 2);
    return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
}

bool ActivateOpenDocument(const QString& path)
{
    DocumentHost* host = DocumentHost::instance();
    if (!host || path.isEmpty())
        return false;
    const QString wanted = canonicalOrClean(path);
    for (DocumentWindow* doc : host->documentWindows()) {
        if (doc->isUntitled())
            continue;
        if (doc->Caption() == path || canonicalOrClean(doc->Caption()) == wanted) {
            host->activate(doc);
            doc->reloadIfChangedOnDisk();
            return true;
        }
    }
    return false;
}

bool OpenOrActivateDocument(const QString& path)
{
    return ActivateOpenDocument(path) || OpenFileInNewDocument(path) != nullptr;
}

bool DocumentWindow::loadFile(const QString& path)
{
    const QString previousLanguage = cdm1->Language();
    // The file's language goes on before its text, while there is little to colour.
    cdm1->SetLanguage(LanguageForFile(path));
    QString error;
    bool loaded = false;
    // Taken before the read: a write racing it makes the next save ask rather than pass.
    const DiskStamp stamp = diskStampOf(path);
    try {
        loaded = cdm1->OpenFile(path, &error);
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("There is not enough memory to open %1.").arg(QDir::toNativeSeparators(path));
    }
    if (!loaded) {
        cdm1->SetLanguage(previousLanguage);
        // An open the user cancelled has nothing to say.
        if (!error.isEmpty())
            showFailure(error, QStringLiteral("Open File Error"));
        return false;
    }
    takeEncodingFromRead(*this, path);
    m_diskStamp = stamp;
    setCaption(path);
    setLanguageFromCaption();
    PodesiCM();
    state().Dirty = false;
    state().SkipNextChange = false;
    setSizePanelFromFile(path);
    UpdateCaretStatus();
    if (DocumentHost* host = documentHost())
        emit host->documentStateChanged();
    return true;
}

void DocumentWindow::setSizePanelFromFile(const QString& path)
{
    setSizePanel(QFileInfo(path).size());
}

DocumentWindow* OpenFileInNewDocument(const QString& rawPath)
{
    DocumentHost* host = DocumentHost::instance();
    const QString path = documentPath(rawPath);
    if (!host || !checkOpenable(path))
        return nullptr;
    // The window is loaded before it is shown: a file that cannot be read leaves none.
    auto* doc = new DocumentWindow(host->documentSlots().FindFreeDocumentIndex());
    if (!doc->loadFile(path)) {
        delete doc;
        return nullptr;
    }
    host->addWindow(doc);
    doc->activated();
    return doc;
}

bool DocumentWindow::OtvoriFile(const QString& rawPath)
{
    const QString path = documentPath(rawPath);
    if (isUntitled() && cdm1->IsEmpty())
        return checkOpenable(path) && loadFile(path);
    return OpenFileInNewDocument(path) != nullptr;
}

bool OpenDocumentFromUser(const QString& rawPath, bool addRecent)
{
    if (rawPath.isEmpty())
        return false;
    const QString path = documentPath(rawPath);
    if (ActivateOpenDocument(path))
        return true;
    bool opened = false;
    if (DocumentWindow* active = ActiveDocument()) {
        opened = active->OtvoriFile(path);
    } else {
        opened = OpenFileInNewDocument(path) != nullptr;
    }
    if (opened && addRecent)
        AddRecentFile(path);
    return opened;
}

void MainOpenDialog()
{
    const QString path = askOpenPath(QStringLiteral("Open"), documentFilterPipes());
    if (!path.isEmpty())
        OpenDocumentFromUser(path, true);
}

void DocumentWindow::mnuFileOpen()
{
    const QString path = askOpenPath(QStringLiteral("Open"), documentFilterPipes());
    if (!path.isEmpty())
        OpenDocumentFromUser(path, true);
}

DocumentWindow* OpenFileAsHtml(const QString& rawPath)
{
    const QString path = documentPath(rawPath);
    vm::textfile::Decoded decoded;
    if (!readForOpen(path, &decoded))
        return nullptr;
    return OpenTextAsHtml(vm::pagetext::text(decoded.utf8));
}

namespace {
// A new untitled HTML page; `put` puts its text (of `bytes` bytes) in its editor.
DocumentWindow* openAsHtml(const std::function<void(EditorControl&)>& put, qint64 bytes)
{
    DocumentWindow* doc = NewDocumentWindow();
    if (!doc)
        return nullptr;
    doc->cdm1->SetLanguage(LanguageForFile(QStringLiteral("xxx.HTML")));
    put(*doc->cdm1);
    doc->cdm1->ClearUndoBuffer();
    doc->cdm1->SetCaretPos(0, 0);
    doc->PodesiCM();
    doc->state().Dirty = false;
    doc->state().SkipNextChange = false;
    doc->UpdateCaretStatus();
    doc->setSizePanel(bytes);
    if (DocumentHost* host = DocumentHost::instance()) {
        host->setPanelText(4, SyntaxPanelText(doc->cdm1->Language()));
        emit host->documentStateChanged();
    }
    return doc;
}
}

DocumentWindow* OpenTextAsHtml(const QString& text)
{
    return openAsHtml([&text](EditorControl& editor) { editor.SetText(text); }, text.toUtf8().size());
}

DocumentWindow* OpenUtf8AsHtml(const QByteArray& utf8, vm::WorkProgress& progress)
{
    return openAsHtml([&](EditorControl& editor) {
        if (!editor.roomToGrow(utf8.size()))
            return;
        const EditorControl::BulkEdit bulk(editor);
        vm::watched::fillInPieces(editor, utf8, progress, 0, utf8.size());
    }, utf8.size());
}

DocumentWindow* OpenTemplateDocument(const QString& rawPath)
{
    vm::textfile::Decoded decoded;
    const QString path = documentPath(rawPath);
    if (!readForOpen(path, &decoded))
        return nullptr;
    DocumentWindow* doc = NewDocumentWindow();
    if (!doc)
        return nullptr;
    const auto eol = decoded.format.lineEnd;
    doc->cdm1->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE,
                             long(eol == vm::textfile::LineEnd::CRLF ? QsciScintillaBase::SC_EOL_CRLF
                                  : eol == vm::textfile::LineEnd::CR ? QsciScintillaBase::SC_EOL_CR
                                                                     : QsciScintillaBase::SC_EOL_LF));
    const QString text = vm::pagetext::text(decoded.utf8);
    // The language is set before the text, so that the text is coloured once.
    doc->cdm1->SetLanguage(LanguageForTemplate(path, text));
    doc->cdm1->SetText(text);
    doc->cdm1->setFileFormat(decoded.format);
    doc->cdm1->ClearUndoBuffer();
    doc->cdm1->SetCaretPos(0, 0);
    takeEncodingFromRead(*doc, documentPath(rawPath));
    doc->PodesiCM();
    doc->state().Dirty = false;
    doc->state().SkipNextChange = false;
    doc->UpdateCaretStatus();
    if (DocumentHost* host = DocumentHost::instance()) {
        host->setPanelText(4, SyntaxPanelText(doc->cdm1->Language()));
        emit host->documentStateChanged();
    }
    return doc;
}

bool DocumentWindow::changedOnDisk() const
{
    return !m_diskStamp.known || diskStampOf(Caption()) != m_diskStamp;
}

void DocumentWindow::reloadIfChangedOnDisk()
{
    if (isClosed() || isUntitled() || !changedOnDisk() || !QFileInfo::exists(Caption()))
        return;
    // The user chose to keep this text over the file as it is now; the save still asks.
    const DiskStamp now = diskStampOf(Caption());
    if (state().Dirty && now == m_keptOverStamp)
        return;
    if (state().Dirty) {
        // Yes loses what the user typed: Enter keeps it.
        vm::MessageRequest question;
        question.icon = vm::MsgIcon::Exclamation;
        question.buttons = vm::MsgButtons::YesNo;
        question.text = QStringLiteral("%1\n\nThis file has been changed on disk since it was opened or saved, "
                                       "and this document has unsaved changes.\n"
                                       "Do you want to read the file again and lose those changes?")
                            .arg(QDir::toNativeSeparators(Caption()));
        question.defaultButton = 2;
        if (vm::dialogs().message(frame(), question) != vm::MsgAnswer::Yes) {
            m_keptOverStamp = now;
            return;
        }
    }
    if (isClosed())
        return;
    loadFile(Caption());
}

bool DocumentWindow::confirmOverwriteChanged()
{
    if (!m_diskStamp.known)
        return true;
    const DiskStamp now = diskStampOf(Caption());
    // A file that went away loses nothing by being written again.
    if (!now.exists || now == m_diskStamp)
        return true;
    // Yes loses what changed the file: Enter keeps it.
    vm::MessageRequest question;
    question.icon = vm::MsgIcon::Exclamation;
    question.buttons = vm::MsgButtons::YesNo;
    question.text = QStringLiteral("%1\n\nThis file has been changed on disk since it was opened or saved.\n"
                                   "Do you want to replace it with this document's text?")
                        .arg(QDir::toNativeSeparators(Caption()));
    question.defaultButton = 2;
    return vm::dialogs().message(frame(), question) == vm::MsgAnswer::Yes && !isClosed();
}

bool DocumentWindow::writeTo(const QString& path)
{
    const vm::textfile::Format previous = cdm1->fileFormat();
    cdm1->setFileFormat(saveFormat(*this));
    bool declined = false;
    QString error;
    if (!cdm1->SaveFile(path, &error, vm::writers::Writer::PageSave, askUtf8Instead(*this, &declined))) {
        cdm1->setFileFormat(previous);
        if (!declined)
            showSaveFailure(path, error);
        return false;
    }
    takeDeclarationFromWrite(*this);
    return true;
}

bool DocumentWindow::mnuFileSave()
{
    if (isUntitled())
        return mnuFileSaveAs();
    const QString path = Caption();
    // A file that cannot be saved (a link of another user put in its place, say) is said so
    // before any question about replacing it.
    if (QString why; !vm::textfile::canSave(path, nullptr, &why)) {
        showSaveFailure(path, QStringLiteral("Cannot save %1: %2.").arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    if (!confirmOverwriteChanged() || !writeTo(path))
        return false;
    m_diskStamp = diskStampOf(path);
    state().SkipNextChange = false;
    state().Dirty = false;
    AddRecentFile(path);
    setSizePanelFromFile(path);
    if (DocumentHost* host = documentHost())
        emit host->documentStateChanged();
    return true;
}

bool DocumentWindow::mnuFileSaveAs()
{
    const QString chosen = askSavePath(QStringLiteral("Save As"), documentFilterPipes());
    if (chosen.isEmpty() || isClosed())
        return false;
    const QString path = documentPath(chosen);
    if (!writeTo(path))
        return false;
    m_diskStamp = diskStampOf(path);
    setCaption(path);
    // The new name's language; the one in place stays on, its colours with it.
    setLanguageFromCaption();
    PodesiCM();
    AddRecentFile(path);
    state().Dirty = false;
    state().SkipNextChange = false;
    setSizePanelFromFile(path);
    if (DocumentHost* host = documentHost())
        emit host->documentStateChanged();
    return true;
}

void DocumentWindow::FRevert()
{
    if (isUntitled())
        return;
    const vm::MsgAnswer answer = vm::dialogs().message(frame(), vm::MsgIcon::Question, vm::MsgButtons::OKCancel,
                                                       Caption(), QStringLiteral("Revert to last saved version?"));
    if (answer == vm::MsgAnswer::Cancel || isClosed())
        return;
    // The file is read whole before the text is touched: a file that cannot be read leaves it.
    QString error;
    const QString previousLanguage = cdm1->Language();
    cdm1->SetLanguage(LanguageForFile(Caption()));
    if (!cdm1->OpenFile(Caption(), &error)) {
        cdm1->SetLanguage(previousLanguage);
        if (!error.isEmpty())
            showFailure(error);
        return;
    }
    takeEncodingFromRead(*this, Caption());
    m_diskStamp = diskStampOf(Caption());
    setLanguageFromCaption();
    state().Dirty = false;
    state().SkipNextChange = false;
    UpdateCaretStatus();
    if (DocumentHost* host = documentHost())
        emit host->documentStateChanged();
}

void DocumentWindow::mnuFileSnippet()
{
    using vm::memorybudget::Step;
    if (!cdm1->hasSelectedText()) {
        vm::dialogs().message(frame(), vm::MsgIcon::Critical, vm::MsgButtons::OK, QString(),
                              QStringLiteral("Selection required."));
        return;
    }
    // Asked before the file is: a refusal opens nothing.
    if (!cdm1->RoomToCopy(Step::Snippet, EditorControl::Copied::Selection))
        return;
    const QString path = askSavePath(QStringLiteral("Save Snippet"), QStringLiteral("Snippet (*.vms)|*.vms"));
    if (path.isEmpty() || isClosed())
        return;
    // The selection as it leaves the page, and the line end a snippet ends with.
    QByteArray bytes;
    if (!cdm1->WithText(Step::Snippet, EditorControl::Copied::Selection, [&](QByteArrayView utf8) {
            bytes = cdm1->shownOutside(QByteArray::fromRawData(utf8.data(), utf8.size())) + "\r\n";
        }))
        return;
    QString error;
    if (!vm::textfile::writeAs(vm::writers::Writer::Snippet, path, bytes, pageFile(), &error))
        showSaveFailure(path, error);
}

bool DocumentWindow::SacuvajFile(const QString& filenam, const QString& thetxt, QString* error)
{
    return vm::textfile::writeAs(vm::writers::Writer::Snippet, filenam, (thetxt + QStringLiteral("\r\n")).toUtf8(), pageFile(), error);
}

void DocumentWindow::mnuFileTemplate()
{
    using vm::memorybudget::Step;
    // Asked before the file is: a refusal opens nothing.
    if (!cdm1->RoomToCopy(Step::Template, EditorControl::Copied::Page))
        return;
    const QString path = askSavePath(QStringLiteral("Save Template"), QStringLiteral("Template (*.vmt)|*.vmt"));
    if (path.isEmpty() || isClosed())
        return;
    bool declined = false;
    QString error;
    if (!cdm1->SaveCopy(path, saveFormat(*this), vm::writers::Writer::Template, pageFile(),
                        askUtf8Instead(*this, &declined), &error)
        && !declined)
        showSaveFailure(path, error);
}

namespace {
// Puts a file's text in place of the selection of `doc`; `dropFinalBreak` removes the one
// line break that saving a snippet added. The inserted text is left selected, as any
// replacement of the selection leaves it; the caret is not placed otherwise.
void insertFile(DocumentWindow* doc, const QString& filter, bool dropFinalBreak)
{
    const QString path = askOpenPath(QStringLiteral("Open"), filter);
    if (path.isEmpty() || doc->isClosed())
        return;
    // The page grows by the file's text as by a paste of it: asked from the file's size before it
    // is read and converted, which takes several times its size; then of its text as read.
    if (!doc->cdm1->roomFor(vm::memorybudget::Step::InsertFile, QFileInfo(path).size()))
        return;
    vm::textfile::Decoded decoded;
    QString error;
    if (!vm::textfile::readFile(path, &decoded, &error)) {
        showFailure(error);
        return;
    }
    vm::memorybudget::LongestLine longest;
    longest.add(decoded.utf8.constData(), decoded.utf8.size());
    if (!doc->cdm1->roomFor(vm::memorybudget::Step::InsertFile, decoded.utf8.size(), longest.longest()))
        return;
    // Bytes the file's charset gives no character are the file's own: here they are what browsers showed.
    QString text = vm::pagetext::text(vm::charsets::withHeldAs(decoded.utf8, "\xEF\xBF\xBD"));
    if (dropFinalBreak) {
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
    }
    doc->cdm1->SetSelText(convertLineEnds(text, doc->lineEnd()));
}
}

void DocumentWindow::InsSnippet()
{
    insertFile(this, QStringLiteral("Snippet (*.vms)|*.vms"), true);
}

void DocumentWindow::InsText()
{
    insertFile(this, QStringLiteral("Text File (*.txt)|*.txt|All Files (*.*)|*"), false);
}
