/*
 * Writes text or markup into the active document and puts the caret where the user would go on
 * typing. Callers build the new text in a function that receives the selection; the start position
 * is noted before the replacement, and the final caret is worked out by walking over the inserted
 * text from there. A selection made of pieces skips that step and stays selected. WrapSelection
 * has a second path that adds markup around the selection without rewriting it, and there the
 * caret is worked out in bytes. The colour helpers produce the markup that goes through
 * WrapSelection.
 */
#include "document/insertion.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertionapply.h"
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"

#include <QColor>

namespace {
// Line and column reached after `length` characters of `text`, starting at (line, column).
void advance(const QString& text, qsizetype length, int* line, int* column)
{
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        // CR and LF together are one line end; counted singly they would put the caret a line too
        // low.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            if (i + 1 < length)
                ++i;
            else
                break; // between CR and LF: stay before the line end
            ++*line;
            *column = 0;
        } else if (c == u'\r' || c == u'\n') {
            ++*line;
            *column = 0;
        } else {
            ++*column;
        }
    }
}

EditorControl* activeEditor()
{
    DocumentWindow* doc = ActiveDocument();
    return doc ? doc->cdm1 : nullptr;
}

QString activeLineEnd()
{
    DocumentWindow* doc = ActiveDocument();
    // Without a document a plain LF stands in, so callers always get a usable line end.
    return doc ? doc->lineEnd() : QStringLiteral("\n");
}

void focus(EditorControl* editor)
{
    editor->SetFocus();
    // Focus alone leaves the keys with the floating dialog that inserted: the next Enter
    // would insert again behind it.
    editor->window()->activateWindow();
}
}

void placeInsertionCaret(EditorControl* editor, int line, int column)
{
    // Negative positions are raised to 0 before they reach the editor.
    editor->SetCaretPos(qMax(0, line), qMax(0, column));
    editor->SetHighlightedLine(qMax(0, line));
    focus(editor);
}

bool applyInsertion(EditorControl* editor, vm::memorybudget::Step step,
                    const std::function<InsertionPlan(const AskedSelection& selection)>& make)
{
    // Read before the replacement, because afterwards the old selection is gone and the walk would
    // have no starting point.
    const EditorRange before = editor->GetSel(true);
    // A rectangle written piece by piece stays selected.
    const bool pieces = editor->HasPieces();
    // Kept outside the function below, since the caret offset is still needed once the text has
    // been replaced. If the replacement is refused, caret and focus are left alone.
    InsertionPlan plan;
    if (!editor->ReplaceSelection(step, [&](const AskedSelection& selection) {
            plan = make(selection);
            return plan.text;
        }))
        return false;
    if (pieces) {
        focus(editor);
        return true;
    }
    int line = before.StartLineNo;
    int column = before.StartColNo;
    advance(plan.text, plan.caret, &line, &column);
    placeInsertionCaret(editor, line, column);
    return true;
}

bool applyInsertionAtLineOffset(EditorControl* editor, vm::memorybudget::Step step,
                                const std::function<QString(const AskedSelection& selection)>& make, int lineOffset)
{
    const EditorRange before = editor->GetSel(true);
    const bool pieces = editor->HasPieces();
    QString text;
    if (!editor->ReplaceSelection(step, [&](const AskedSelection& selection) { return text = make(selection); }))
        return false;
    if (pieces) {
        focus(editor);
        return true;
    }
    int line = before.StartLineNo;
    int column = before.StartColNo;
    advance(text, text.size(), &line, &column);
    placeInsertionCaret(editor, before.StartLineNo + lineOffset, column);
    return true;
}

void InsertTextAtCaret(const QString& text)
{
    if (EditorControl* editor = activeEditor(); editor && editor->takesOutside(text))
        applyInsertion(editor, vm::memorybudget::Step::Delete,
                       [&](const AskedSelection&) { return planInsertion(text, activeLineEnd()); });
}

void WrapSelection(const QString& prefix, const QString& suffix, double caretBack)
{
    EditorControl* editor = activeEditor();
    if (!editor || !editor->takesOutside(prefix) || !editor->takesOutside(suffix))
        return;
    const QString eol = activeLineEnd();
    // Pieces cannot be enclosed by one pair of marks in place, so they take the replacing path.
    if (editor->HasPieces()) {
        applyInsertion(editor, vm::memorybudget::Step::Rewrite, [&](const AskedSelection& selection) {
            return planWrap(prefix, selection.text(), suffix, caretBack, eol);
        });
        return;
    }
    // The markup goes round the selection, which stays in place: a large one is neither copied
    // nor written again.
    const QString before = convertLineEnds(prefix, eol);
    const QString after = convertLineEnds(suffix, eol);
    const QByteArray beforeBytes = before.toUtf8();
    const QByteArray afterBytes = after.toUtf8();
    if (!editor->WrapSelectionIn(beforeBytes, afterBytes))
        return;
    const WrapCaret caret = wrapCaret(prefix, suffix, caretBack, eol);
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    // Editor positions count UTF-8 bytes while caret.offset counts characters, so the part before
    // the caret is encoded to measure it. The selection now includes both pieces of markup: if it
    // runs from 100 to 130 and the suffix takes 7 bytes, offset 0 in the suffix gives 123.
    const long at = caret.inSuffix ? end - afterBytes.size() + after.left(caret.offset).toUtf8().size()
                                   : start + before.left(caret.offset).toUtf8().size();
    // Going to the byte position first lets the editor translate it into the line and column that
    // the shared caret function takes.
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
    const EditorRange placed = editor->GetSel(false);
    placeInsertionCaret(editor, placed.EndLineNo, placed.EndColNo);
}

void WrapSelectionBlock(const QString& prefix, const QString& suffix)
{
    EditorControl* editor = activeEditor();
    if (!editor || !editor->takesOutside(prefix) || !editor->takesOutside(suffix))
        return;
    const QString eol = activeLineEnd();
    // The last argument places the caret two lines below the start of the selection, however many
    // line ends prefix and suffix contain.
    applyInsertionAtLineOffset(editor, vm::memorybudget::Step::Rewrite, [&](const AskedSelection& selection) {
        return convertLineEnds(prefix, eol) + selection.text() + convertLineEnds(suffix, eol);
    }, 2);
}

void CaretNearDocumentEnd()
{
    EditorControl* editor = activeEditor();
    if (!editor)
        return;
    const EditorRange sel = editor->GetSel(false);
    const int line = qMax(0, editor->LineCount() - 5);
    editor->SetCaretPos(line, sel.EndColNo);
    editor->SetHighlightedLine(line);
}

QString PadToPattern(const QString& text, const QString& pattern)
{
    // The result is exactly as long as the pattern: FF with 000000 becomes 0000FF, while a longer
    // text such as 1234567 loses its front and becomes 234567.
    if (text.size() < pattern.size())
        return pattern.left(pattern.size() - text.size()) + text;
    return text.right(pattern.size());
}

QString ColorText(quint32 colorNumber)
{
    // Red sits in the lowest byte of the number, so its hex digits read blue, green, red and must
    // be turned round for HTML. Red 255, green 128, blue 0 is 0080FF here and comes out as
    // #FF8000.
    const QString h = PadToPattern(QString::number(colorNumber, 16).toUpper(), QStringLiteral("000000"));
    return u'#' + h.mid(4, 2) + h.mid(2, 2) + h.left(2);
}

void InsertFontColor()
{
    // Lives on between calls, so the dialog opens with the colour chosen last; a cancelled dialog
    // leaves it unchanged.
    static QColor last = Qt::black;
    DocumentHost* host = DocumentHost::instance();
    // Held in a guarded pointer because the document may be closed while the colour dialog is up.
    const QPointer<DocumentWindow> asked = ActiveDocument();
    const std::optional<QColor> chosen =
        vm::dialogs().color(host ? host->frame() : nullptr, last, QStringLiteral("Color"));
    if (!chosen || !chosen->isValid() || !stillOpen(asked))
        return;
    last = *chosen;
    EditorControl* editor = activeEditor();
    if (!editor)
        return;
    const quint32 number = quint32(chosen->red()) | (quint32(chosen->green()) << 8) | (quint32(chosen->blue()) << 16);
    const QString color = ColorText(number);
    // With a selection the text is enclosed in a font element, and 7 is the length of its closing
    // tag. Without one, only the attribute is written, for a caret that stands inside a tag.
    if (editor->hasSelectedText())
        WrapSelection(QStringLiteral("<font color=\"") + color + QStringLiteral("\">"), QStringLiteral("</font>"), 7);
    else
        WrapSelection(QStringLiteral(" color=\"") + color + u'"', QString(), 0);
}
