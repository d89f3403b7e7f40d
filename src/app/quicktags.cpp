/*
 * Runs snippet commands against the current document: it asks what the command needs, builds a
 * Snippet and applies it by wrapping or inserting. runQuickTag lets quickTagNeed choose the
 * question and quickTagSnippet turn the answer into text. Since applySnippet names no document,
 * the commands that ask something remember the one current at the start and give up if it has
 * closed meanwhile.
 */
#include "app/quicktags.h"

#include "app/formtargets.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "document/markuppath.h"
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"


namespace vm::app {
namespace {

// An empty result means the dialog was cancelled, which quickTagSnippet turns into no snippet.
QString askFileName(QWidget* parent, const QString& filter)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = filter;
    const FileDialogResult result = dialogs().openFile(parent, request);
    if (!result.accepted)
        return {};
    return markupPathForActiveDocument(result.file());
}

} // namespace

void applySnippet(const Snippet& snippet)
{
    if (snippet.wrap)
        WrapSelection(snippet.text, snippet.suffix, snippet.back);
    else
        InsertTextAtCaret(snippet.text);
}

void runQuickTag(QuickTagForm form, const QString& key, QWidget* parent)
{
    const QPointer<DocumentWindow> asked = ActiveDocument();
    QString answer;
    switch (quickTagNeed(form, key)) {
    case QuickTagNeed::Unknown:
        return;
    case QuickTagNeed::AnchorDialog:
        // The anchor dialog takes over from here, so no snippet is built.
        openFormTarget(QStringLiteral("frmHW4"));
        return;
    case QuickTagNeed::StyleSheetUrl: {
        const auto url = dialogs().input(parent, QStringLiteral("Specify URL of CSS file you want to import."),
                                         QStringLiteral("Import CSS"), QStringLiteral("http://www."));
        // Cancel becomes an empty answer, so it needs no separate path below.
        answer = url.value_or(QString());
        break;
    }
    case QuickTagNeed::StyleSheetFile:
        answer = askFileName(parent, QStringLiteral("StyleSheet (*.css)|*.css|All Files (*.*)|*.*"));
        break;
    case QuickTagNeed::ScriptFile:
        answer = askFileName(parent, QStringLiteral("JavaScript (*.js)|*.js|All Files (*.*)|*.*"));
        break;
    case QuickTagNeed::Nothing:
        break;
    }
    if (!stillOpen(asked))
        return;
    if (const auto snippet = quickTagSnippet(form, key, answer))
        applySnippet(*snippet);
}

void runFontListEntry(const QString& key)
{
    if (const auto snippet = fontListSnippet(key))
        applySnippet(*snippet);
}

void InsertHighlightColor(QWidget* parent)
{
    // Taken before the dialog opens, because the document may be closed while it is up.
    const QPointer<DocumentWindow> asked = ActiveDocument();
    const auto color = dialogs().color(parent, Qt::white, QStringLiteral("Color"));
    if (!color || !stillOpen(asked))
        return;
    applySnippet(highlightColorWrap(*color));
}

void InsertFontFromDialog(QWidget* parent)
{
    const QPointer<DocumentWindow> asked = ActiveDocument();
    const auto font = dialogs().font(parent, QFont(QStringLiteral("Arial")), QStringLiteral("Font"));
    if (!font || !stillOpen(asked))
        return;
    FontChoice choice;
    choice.family = font->family();
    // Qt reports -1 for a font sized in pixels; fontSizeValue turns that into size 1.
    choice.pointSize = font->pointSizeF();
    choice.bold = font->bold();
    choice.italic = font->italic();
    choice.strikeOut = font->strikeOut();
    choice.underline = font->underline();
    // The font dialog offers no colour here; the element carries black.
    applySnippet(fontElementWrap(choice));
}

}
