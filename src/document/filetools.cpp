/*
 * Fills the shared hook table that the file tools call to reach the documents, and turns HTML in a
 * document into plain text. The functions put into the table here capture nothing: the lookup for
 * unsaved changes goes through the document host and its windows afresh on each call, so no window
 * pointer is kept between calls. The text conversion is separate from the hooks and works on the
 * window handed to it.
 */
#include "document/filetools.h"

#include "document/diskstamp.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertionplan.h"
#include "editor/editorcontrol.h"
#include "platform/text/pagetext.h"
#include "syntax/languageforfile.h"
#include "utilities/filetoolhooks.h"
#include "utilities/htmltotext.h"

#include <QDir>
#include <QFileInfo>

namespace {

// canonicalFilePath gives an empty string for a file that does not exist, so such a path falls
// back to its cleaned absolute form. Without that, two different missing files would share an
// empty key and count as the same.
QString samePathKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// The window showing the file, matched by canonical path as the open command matches.
DocumentWindow* windowOf(const QString& path)
{
    DocumentHost* host = DocumentHost::instance();
    if (!host)
        return nullptr;
    const QString wanted = samePathKey(path);
    for (DocumentWindow* doc : host->documentWindows())
        if (!doc->isUntitled() && samePathKey(doc->Caption()) == wanted)
            return doc;
    return nullptr;
}

}

void installFileToolHooks()
{
    vm::FileToolHooks& hooks = vm::fileToolHooks();
    hooks.openFile = [](const QString& path) { OpenOrActivateDocument(path); };
    // A file that is open in no window counts as having no changes.
    hooks.openWithChanges = [](const QString& path) {
        DocumentWindow* doc = windowOf(path);
        return doc && doc->state().Dirty;
    };
    hooks.reloadChanged = reloadWrittenFiles;
    hooks.newDocument = [](const QString& text) {
        DocumentWindow* doc = NewDocumentWindow();
        if (!doc)
            return;
        vm::textfile::Format format;
        format.lineEnd = vm::textfile::LineEnd::CRLF;
        doc->cdm1->setFileFormat(format);
        doc->cdm1->SetText(text);
        doc->state().Dirty = true;
    };
}

void ConvertHtmlToText(DocumentWindow* window)
{
    if (!window)
        return;
    EditorControl* editor = window->cdm1;
    // The language is taken off before the text is replaced and chosen again at the end, from the
    // caption for a titled window and none for an untitled one.
    editor->SetLanguage(QString());
    if (!editor->hasSelectedText())
        editor->selectAll();
    // Line ends in the extracted text are brought to the window's own kind before it goes back as
    // UTF-8.
    const QString eol = window->lineEnd();
    editor->ReplaceSelectionApartIfMade(vm::memorybudget::Step::Rewrite, QStringLiteral("Extracting the text..."), true,
        [&eol](const QByteArray& html, const std::atomic<bool>&) {
            return std::optional(convertLineEnds(vm::htmlToText(vm::pagetext::text(html)), eol).toUtf8());
        });
    editor->SetLanguage(window->isUntitled() ? QString() : LanguageForFile(window->Caption()));
}
