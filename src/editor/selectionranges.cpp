// The pieces of a rectangular or multiple selection, rewritten each in place: the one place where
// a command's text goes into them.
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"

#include <algorithm>

namespace {

qsizetype lineBreaks(QByteArrayView text)
{
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++breaks;
    }
    return breaks;
}

}

bool EditorControl::HasPieces() const
{
    auto* self = const_cast<EditorControl*>(this);
    return self->SendScintilla(SCI_GETSELECTIONS) > 1 || self->SendScintilla(SCI_SELECTIONISRECTANGLE);
}

bool EditorControl::PlainSelectionFor(const QString& command)
{
    if (!HasPieces())
        return true;
    ++m_refusals;
    vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                          tr("%1 works on one stretch of text, not on the pieces of a rectangular or multiple "
                             "selection. Select the text without Alt and try again; nothing was changed.")
                              .arg(command));
    return false;
}

void EditorControl::refuseLinesInPieces()
{
    ++m_refusals;
    vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                          tr("This command writes lines of its own, which cannot go into the pieces of a rectangular "
                             "or multiple selection. Select the text without Alt and try again; nothing was changed."));
}

EditorControl::SelectionRanges EditorControl::selectionPieces()
{
    SelectionRanges selection;
    const long count = SendScintilla(SCI_GETSELECTIONS);
    const long main = SendScintilla(SCI_GETMAINSELECTION);
    std::vector<std::pair<Piece, bool>> pieces;
    for (long n = 0; n < count; ++n) {
        const long anchor = SendScintilla(SCI_GETSELECTIONNANCHOR, n);
        const long caret = SendScintilla(SCI_GETSELECTIONNCARET, n);
        const long anchorSpace = SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, n);
        const long caretSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, n);
        Piece piece;
        piece.caretFirst = caret < anchor || (caret == anchor && caretSpace < anchorSpace);
        piece.start = piece.caretFirst ? caret : anchor;
        piece.startSpace = piece.caretFirst ? caretSpace : anchorSpace;
        piece.end = piece.caretFirst ? anchor : caret;
        piece.endSpace = piece.caretFirst ? anchorSpace : caretSpace;
        pieces.emplace_back(piece, n == main);
    }
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
    for (const auto& [piece, isMain] : pieces) {
        if (isMain)
            selection.main = selection.pieces.size();
        selection.pieces.push_back(piece);
        selection.texts.emplace_back(reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, piece.start,
                                                                                 piece.end - piece.start)),
                                     piece.end - piece.start);
        selection.holdsText = selection.holdsText || !piece.isEmpty();
    }
    selection.rectangle = SendScintilla(SCI_SELECTIONISRECTANGLE) != 0;
    if (selection.rectangle) {
        // The rectangle's corners are those of the pieces on their lines.
        const auto pieceOnLineOf = [&](long position) {
            const long line = SendScintilla(SCI_LINEFROMPOSITION, position);
            const auto found = std::find_if(selection.pieces.begin(), selection.pieces.end(), [&](const Piece& piece) {
                return SendScintilla(SCI_LINEFROMPOSITION, piece.start) == line;
            });
            return found == selection.pieces.end() ? selection.main : std::size_t(found - selection.pieces.begin());
        };
        selection.anchorPiece = pieceOnLineOf(SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR));
        selection.caretPiece = pieceOnLineOf(SendScintilla(SCI_GETRECTANGULARSELECTIONCARET));
    }
    return selection;
}

bool EditorControl::putPieces(const SelectionRanges& selection, const std::vector<QByteArray>& made)
{
    const std::vector<Piece>& pieces = selection.pieces;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        if (lineBreaks(made[n]) > lineBreaks(selection.texts[n])) {
            refuseLinesInPieces();
            return false;
        }
    }
    // Where each piece stands once written: a piece past its line's end starts after the spaces
    // that bring the line to it, as typing there would add.
    std::vector<Piece> after = pieces;
    std::vector<bool> written(pieces.size());
    long shift = 0;
    qint64 added = 0;
    qint64 removed = 0;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        Piece& now = after[n];
        now.start += shift;
        now.end += shift;
        written[n] = made[n] != selection.texts[n];
        if (!written[n])
            continue;
        const long spaces = made[n].isEmpty() ? 0 : pieces[n].startSpace;
        now.start += spaces;
        now.end = now.start + long(made[n].size());
        now.startSpace = now.endSpace = 0;
        shift += spaces + long(made[n].size()) - (pieces[n].end - pieces[n].start);
        added += spaces + made[n].size();
        removed += pieces[n].end - pieces[n].start;
    }
    if (std::none_of(written.begin(), written.end(), [](bool w) { return w; }))
        return true;
    if (!roomToGrow(added, removed))
        return false;
    {
        // The engine carries every selection through each edit: a rectangle of many lines would
        // take it that many times over. It is selected again afterwards.
        unnoted([&] { SendScintilla(SCI_SETEMPTYSELECTION, pieces.front().start); });
        BulkEdit bulk(*this);
        SendScintilla(SCI_BEGINUNDOACTION);
        // From the last piece back, so that each piece's place still holds when it is written.
        for (std::size_t n = pieces.size(); n-- > 0;) {
            if (!written[n])
                continue;
            const Piece& piece = pieces[n];
            const QByteArray text =
                made[n].isEmpty() ? made[n] : QByteArray(piece.startSpace, ' ') + made[n];
            SendScintilla(SCI_SETTARGETRANGE, piece.start, piece.end);
            SendScintilla(SCI_REPLACETARGET, long(text.size()), text.constData());
        }
        SendScintilla(SCI_ENDUNDOACTION);
    }
    reselectPieces(selection, after);
    return true;
}

void EditorControl::reselectPieces(const SelectionRanges& selection, const std::vector<Piece>& after)
{
    if (selection.rectangle) {
        // The corners where the pieces of their lines now start or end.
        const Piece& anchor = after[selection.anchorPiece];
        const Piece& caret = after[selection.caretPiece];
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor.caretFirst ? anchor.end : anchor.start);
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchor.caretFirst ? anchor.endSpace : anchor.startSpace);
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, caret.caretFirst ? caret.start : caret.end);
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caret.caretFirst ? caret.startSpace : caret.endSpace);
        // Kept as a rectangle when its rows are the pieces as written; else (a piece grew more
        // than another) as the pieces themselves.
        bool same = SendScintilla(SCI_GETSELECTIONS) == long(after.size());
        std::vector<std::pair<long, long>> now;
        for (long n = 0; same && n < long(after.size()); ++n)
            now.emplace_back(SendScintilla(SCI_GETSELECTIONNSTART, n), SendScintilla(SCI_GETSELECTIONNEND, n));
        std::sort(now.begin(), now.end());
        for (std::size_t n = 0; same && n < after.size(); ++n)
            same = now[n] == std::pair(after[n].start, after[n].end);
        if (same) {
            settleSelection(after);
            return;
        }
    }
    // A stream of several selections, no longer a rectangle's rows.
    SendScintilla(SCI_CLEARSELECTIONS);
    for (std::size_t n = 0; n < after.size(); ++n) {
        const Piece& piece = after[n];
        const long anchor = piece.caretFirst ? piece.end : piece.start;
        const long caret = piece.caretFirst ? piece.start : piece.end;
        SendScintilla(n == 0 ? SCI_SETSELECTION : SCI_ADDSELECTION, caret, anchor);
        SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, long(n), piece.caretFirst ? piece.endSpace : piece.startSpace);
        SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, long(n), piece.caretFirst ? piece.startSpace : piece.endSpace);
    }
    SendScintilla(SCI_SETMAINSELECTION, long(selection.main));
    settleSelection(after);
}

void EditorControl::settleSelection(const std::vector<Piece>& pieces)
{
    // QScintilla's own record of whether there is a selection, which the commands ask, follows
    // this signal; the engine sends it only for a selection it makes itself.
    emit QSCN_SELCHANGED(std::any_of(pieces.begin(), pieces.end(), [](const Piece& piece) { return !piece.isEmpty(); }));
    noteSelection();
}
