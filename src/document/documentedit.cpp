/*
 * Rewrites the selected text in three ways: sorting its lines, capitalizing it, or making a list
 * of it. Each method passes a function from old text to new to a helper that replaces the
 * selection; the first two return early when nothing is selected.
 */
#include "document/documentwindow.h"

#include "document/documents.h"
#include "document/insertion.h"
#include "document/insertionapply.h"
#include "document/linesort.h"
#include "document/selectiontransforms.h"
#include "editor/editorcontrol.h"
#include "platform/text/lettercase.h"
#include "platform/text/pagetext.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"

#include <QApplication>
#include <QCursor>

namespace {
QWidget* frame()
{
    DocumentHost* host = DocumentHost::instance();
    return host ? host->frame() : nullptr;
}
}

void DocumentWindow::Sortiraj(int index)
{
    if (!cdm1->hasSelectedText()) {
        vm::dialogs().message(frame(), vm::MsgIcon::Information, vm::MsgButtons::OK, QString(),
                              QStringLiteral("Select text you want to sort."));
        return;
    }
    // 1 sorts with case, 2 without; other values change nothing. The selection is checked first,
    // so its message appears whatever the index.
    if (index != 1 && index != 2)
        return;
    BusyCursor busy;
    const bool caseSensitive = index == 1;
    const QByteArray eol = lineEnd().toUtf8();
    const QLocale collation = QLocale::system();
    // The function holds copies of the flag, line end and locale, so sorting touches neither the
    // window nor its editor.
    cdm1->ReplaceSelectionApart(vm::memorybudget::Step::Sort, QStringLiteral("Sorting the selected lines..."),
                                [=](const QByteArray& selection) { return sortLines(selection, caseSensitive, eol, collation); },
                                EditorControl::Pieces::AsLines);
}

void DocumentWindow::SlovoCap()
{
    if (!cdm1->hasSelectedText())
        return;
    // Made on a worker under the progress window: over a large selection it takes seconds. A
    // rectangle is changed piece by piece and stays selected.
    const bool pieces = cdm1->HasPieces();
    // Stops when no change was made, and also after a rectangle, whose selection the caret move
    // below would drop.
    if (!cdm1->ReplaceSelectionApartIfMade(vm::memorybudget::Step::Rewrite, QStringLiteral("Changing the case..."), true,
                                           [](const QByteArray& selection, const std::atomic<bool>&) {
                                               return std::optional(vm::pagetext::bytes(vm::lettercase::capitalized(vm::pagetext::text(selection))));
                                           })
        || pieces)
        return;
    // The caret after the text, as after an insertion.
    cdm1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, cdm1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    // The move left an empty selection, so its end is the caret's line and column.
    const EditorRange placed = cdm1->GetSel(false);
    placeInsertionCaret(cdm1, placed.EndLineNo, placed.EndColNo);
}

void DocumentWindow::UbaciList1(const QString& open, const QString& close)
{
    BusyCursor busy;
    // The function captures by reference, so it must run before this method returns.
    applyInsertion(cdm1, vm::memorybudget::Step::Lines,
                   [&](const AskedSelection& selection) {
                       return planInsertion(listFromLines(selection.text(), open, close), lineEnd());
                   });
}
