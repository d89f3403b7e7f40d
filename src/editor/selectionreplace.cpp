#include "editor/commandfigures.h"
#include "editor/editorcontrol.h"
#include "editor/heldbytesform.h"
#include "editor/pastedtext.h"
#include "editor/watchedwork.h"
#include "platform/text/pagetext.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"

#include <QMimeData>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

// The one way a command replaces the selection or the page with a text made of it: the rule is
// asked first, since making the text (a copy of the selection, its lines, its rewrite) is most
// of what the command takes.

bool EditorControl::roomToReplace(vm::memorybudget::Step step, qint64 bytes)
{
    return bytes < vm::memorybudget::askedFrom || roomFor(step, bytes);
}

QString AskedSelection::text() const
{
    // One stretch: the piece under way, else the selection, which is no rectangle here.
    auto& editor = const_cast<EditorControl&>(m_editor);
    const EditorControl::Piece* piece = m_editor.m_pieceUnderWay;
    const long start = piece ? piece->start : editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = piece ? piece->end : editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    return vm::pagetext::text(QByteArrayView(
        reinterpret_cast<const char*>(editor.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start)), end - start));
}

bool EditorControl::ReplaceSelection(vm::memorybudget::Step step,
                                     const std::function<QString(const AskedSelection&)>& make)
{
    return ReplaceSelectionIfMade(step, [&make](const AskedSelection& selection) {
        return std::optional<QString>(make(selection));
    });
}

bool EditorControl::ReplaceSelectionIfMade(vm::memorybudget::Step step,
                                           const std::function<std::optional<QString>(const AskedSelection&)>& make)
{
    if (!roomToReplace(step, selectionBytes()))
        return false;
    return replaceSelectionAsked(make);
}

bool EditorControl::replaceSelectionAsked(const std::function<std::optional<QString>(const AskedSelection&)>& make)
{
    if (!HasPieces()) {
        const std::optional<QString> made = make(AskedSelection(*this));
        if (!made)
            return false;
        return SetSelText(*made);
    }
    const SelectionRanges selection = selectionPieces();
    std::vector<QByteArray> made = selection.texts;
    for (std::size_t n = 0; n < made.size(); ++n) {
        if (!selection.takes(n))
            continue;
        m_pieceUnderWay = &selection.pieces[n];
        const auto done = qScopeGuard([this] { m_pieceUnderWay = nullptr; });
        const std::optional<QString> piece = make(AskedSelection(*this));
        if (!piece)
            return false;
        made[n] = piece->toUtf8();
    }
    return putPieces(selection, made);
}

EditorControl::HeldStill::HeldStill(EditorControl& editor)
    : m_editor(editor), m_wasReadOnly(editor.SendScintilla(SCI_GETREADONLY) != 0)
{
    m_editor.SendScintilla(SCI_SETREADONLY, 1L);
}

EditorControl::HeldStill::~HeldStill()
{
    m_editor.SendScintilla(SCI_SETREADONLY, long(m_wasReadOnly));
}

void EditorControl::HeldStill::let(const std::function<void()>& edit)
{
    m_editor.SendScintilla(SCI_SETREADONLY, 0L);
    edit();
    m_editor.SendScintilla(SCI_SETREADONLY, 1L);
}

namespace {
void tellMemoryRanOut(QWidget* over)
{
    vm::dialogs().message(over, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                          EditorControl::tr("There was not enough memory to finish this. The text was left as it was."));
}

// The pieces' texts as `make` rewrites them: each alone, or as the lines of one text, its lines
// put back one to a piece. None when they are not one to a piece.
std::optional<std::vector<QByteArray>> madeOfPieces(const std::vector<QByteArray>& texts, const std::vector<bool>& taken,
                                                    const std::function<QByteArray(const QByteArray&)>& make,
                                                    EditorControl::Pieces pieces)
{
    std::vector<QByteArray> made = texts;
    if (pieces == EditorControl::Pieces::EachAlone) {
        for (std::size_t n = 0; n < made.size(); ++n)
            if (taken[n])
                made[n] = make(texts[n]);
        return made;
    }
    QByteArray lines;
    for (const QByteArray& text : texts) {
        if (text.contains('\n') || text.contains('\r'))
            return std::nullopt;
        lines += text + '\n';
    }
    const QByteArray rewritten = make(lines);
    qsizetype at = 0;
    for (QByteArray& piece : made) {
        if (at >= rewritten.size())
            return std::nullopt;
        qsizetype end = at;
        while (end < rewritten.size() && rewritten[end] != '\n' && rewritten[end] != '\r')
            ++end;
        piece = rewritten.sliced(at, end - at);
        at = end + (rewritten.sliced(end).startsWith("\r\n") ? 2 : 1);
    }
    return at >= rewritten.size() ? std::optional(made) : std::nullopt;
}
}

bool EditorControl::ReplaceSelectionApart(vm::memorybudget::Step step, const QString& label,
                                          const std::function<QByteArray(const QByteArray& selection)>& make,
                                          Pieces pieces)
{
    return ReplaceSelectionApartIfMade(
        step, label, false,
        [&make](const QByteArray& selection, const std::atomic<bool>&) { return std::optional<QByteArray>(make(selection)); },
        pieces);
}

bool EditorControl::ReplaceSelectionApartIfMade(vm::memorybudget::Step step, const QString& label, bool cancellable,
                                                const MakeApart& make, Pieces pieces)
{
    if (!roomToReplace(step, selectionBytes()))
        return false;
    HeldStill still(*this);
    if (HasPieces())
        return replacePiecesApart(still, label, cancellable, make, pieces);
    SendScintilla(SCI_TARGETFROMSELECTION);
    const long start = SendScintilla(SCI_GETTARGETSTART);
    const long end = SendScintilla(SCI_GETTARGETEND);
    std::optional<vm::WorkProgress> progress(std::in_place, this, label, cancellable);
    // A quarter of the bar for the copy, the rest for the work.
    const qint64 total = 4 * qint64(end - start) + 4;
    QByteArray selection = vm::watched::ownedCopy(
        QByteArray::fromRawData(reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start)),
                                end - start),
        *progress, 0, total);
    std::optional<QByteArray> made;
    if (!progress->cancelled()
        && !vm::watched::runUnder(*progress, total / 4, total, [&](const std::atomic<bool>& stop) {
               made = make(selection, stop);
               selection = QByteArray();
           })) {
        progress.reset();
        tellMemoryRanOut(this);
        return false;
    }
    if (progress->cancelled() || !made) {
        made.reset();
        vm::watched::returnFreedMemory();
        return false;
    }
    // The page changes from here on: it cannot stop halfway.
    progress->keepGoing();
    if (!putApart(still, start, end, *made, *progress, total / 4, total)) {
        progress.reset();
        return roomToGrow(made->size(), end - start);
    }
    // A large selection is offered to X11 as a stretch of the page, not copied whole.
    selectQuietly(start, start + long(made->size()));
    made.reset();
    vm::watched::returnFreedMemory();
    return true;
}

bool EditorControl::replacePiecesApart(HeldStill& still, const QString& label, bool cancellable, const MakeApart& make,
                                       Pieces pieces)
{
    const SelectionRanges selection = selectionPieces();
    std::vector<bool> taken(selection.pieces.size());
    for (std::size_t n = 0; n < taken.size(); ++n)
        taken[n] = pieces == Pieces::AsLines || selection.takes(n);
    std::optional<vm::WorkProgress> progress(std::in_place, this, label, cancellable);
    std::optional<std::vector<QByteArray>> made;
    bool changed = false;
    if (!vm::watched::runUnder(*progress, 1, 2, [&](const std::atomic<bool>& stop) {
            made = madeOfPieces(selection.texts, taken,
                                [&](const QByteArray& text) {
                                    std::optional<QByteArray> piece = stop ? std::nullopt : make(text, stop);
                                    changed = changed || piece;
                                    return piece ? *piece : text;
                                },
                                pieces);
        })) {
        progress.reset();
        tellMemoryRanOut(this);
        return false;
    }
    const bool cancelled = progress->cancelled();
    progress.reset();
    if (cancelled || !changed)
        return false;
    if (!made) {
        refuseLinesInPieces();
        return false;
    }
    bool put = false;
    still.let([&] { put = putPieces(selection, *made); });
    return put;
}

bool EditorControl::putApart(HeldStill& still, long start, long end, const QByteArray& made, vm::WorkProgress& progress,
                             qint64 done, qint64 total)
{
    // Admitted whole before the first piece goes: a piece refused on the way would leave it
    // part-way in.
    if (!growthRefusal(made.size(), end - start).isEmpty())
        return false;
    // Out and in as one undo step, a piece at a time with the window painted between: the editor
    // takes a second to lay out or in 100 MB of lines. Out from the end, in from the start, so
    // that Undo leaves the caret where it leaves it after one replacement.
    BulkEdit bulk(*this);
    SendScintilla(SCI_BEGINUNDOACTION);
    for (long to = end; to > start;) {
        long from = std::max(start, to - long(vm::watched::kTextPiece));
        if (from > start)
            from = std::max(start, long(SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, from))));
        still.let([&] { SendScintilla(SCI_DELETERANGE, from, to - from); });
        to = from;
        progress.step(done, total);
    }
    for (qsizetype at = 0; at < made.size();) {
        const qsizetype next = vm::watched::pieceEnd(made, at);
        still.let([&] {
            SendScintilla(SCI_SETTARGETRANGE, start + long(at), start + long(at));
            SendScintilla(SCI_REPLACETARGET, long(next - at), made.constData() + at);
        });
        at = next;
        progress.step(done + (total - done) * qint64(at) / std::max<qint64>(1, made.size()), total);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    return true;
}

bool EditorControl::WrapSelectionIn(const QByteArray& before, const QByteArray& after)
{
    if (!roomToReplace(vm::memorybudget::Step::Wrap, selectionBytes()) || !roomToGrow(before.size() + after.size()))
        return false;
    // Only what is added is written: the selection stays in place, however large.
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    SendScintilla(SCI_BEGINUNDOACTION);
    for (const auto& [at, text] : {std::pair{end, &after}, std::pair{start, &before}}) {
        SendScintilla(SCI_SETTARGETRANGE, at, at);
        SendScintilla(SCI_REPLACETARGET, long(text->size()), text->constData());
    }
    SendScintilla(SCI_ENDUNDOACTION);
    selectQuietly(start, end + long(before.size() + after.size()));
    return true;
}

qint64 EditorControl::askedForCommand(int command)
{
    const std::optional<EditorCommandFigure> figure = editorCommandFigure(command);
    if (!figure)
        return 0;
    const bool page = figure->pageWithoutSelection && !hasSelectedText();
    const qint64 bytes = page ? SendScintilla(SCI_GETLENGTH) : selectionBytes();
    if (!roomToReplace(figure->step, bytes))
        return -1;
    // The engine's line ends and indentation remove before they insert.
    const bool indents = figure->step == vm::memorybudget::Step::Indent || command == EditorCmdNewLine;
    return !indents || roomToGrow(indentationGrowth()) ? bytes : -1;
}

bool EditorControl::pastesAsRectangle(const QMimeData* source) const
{
    // Asked of a stand-in with the source's formats but not its large text.
    QMimeData probe;
    for (const QString& format : source->formats())
        probe.setData(format, QByteArray(" "));
    bool rectangular = false;
    QsciScintilla::fromMimeData(&probe, rectangular);
    return rectangular;
}

bool EditorControl::pasteApart(const QMimeData* source)
{
    const bool plain = SendScintilla(SCI_GETSELECTIONS) == 1 && !SendScintilla(SCI_SELECTIONISRECTANGLE)
                       && SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0L) == 0
                       && SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L) == 0;
    if (!plain || !source || !source->hasText())
        return false;
    const QString text = source->text();
    // The engine lays a paste of some megabytes out in a moment.
    if (text.size() < vm::watched::kTextPiece / 4 || pastesAsRectangle(source))
        return false;
    // A page's own copy keeps its held bytes bytes.
    std::optional<QByteArray> bytes = heldbytesform::take(source);
    const long eolMode = pasteEolMode();
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    HeldStill still(*this);
    std::optional<vm::WorkProgress> progress(std::in_place, this, tr("Pasting..."), true);
    // Its bytes are made on a worker: 100 MB take a second. Nothing has changed until they are.
    if (!vm::watched::runUnder(*progress, 0, 4, [&](const std::atomic<bool>&) {
            bytes = pastedtext::withLineEnds(bytes ? *bytes : text.toUtf8(), eolMode);
        })) {
        bytes.reset();
        progress.reset();
        tellMemoryRanOut(this);
        return true;
    }
    if (progress->cancelled())
        return true;
    progress->keepGoing();
    if (!putApart(still, start, end, *bytes, *progress, bytes->size() / 4, bytes->size())) {
        progress.reset();
        roomToGrow(bytes->size(), end - start);
        return true;
    }
    SendScintilla(SCI_GOTOPOS, start + long(bytes->size()));
    return true;
}

void EditorControl::pasteIntoPieces(const QMimeData* source)
{
    if (!roomToPaste(source))
        return;
    bool rectangular = false;
    const QByteArray bytes = fromMimeData(source, rectangular);
    // A block cannot go into a part of a line.
    if (bytes.contains('\n') || bytes.contains('\r')) {
        refuseLinesInPieces();
        return;
    }
    if (roomToGrow(typedGrowth(bytes.size()), selectedTextBytes()))
        paste();
}
