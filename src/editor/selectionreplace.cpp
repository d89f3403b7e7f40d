#include "editor/commandfigures.h"
#include "editor/editorcontrol.h"
#include "editor/watchedwork.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"

#include <QMimeData>

#include <algorithm>
#include <optional>

// The one way a command replaces the selection or the page with a text made of it: the rule is
// asked first, since making the text (a copy of the selection, its lines, its rewrite) is most
// of what the command takes.

bool EditorControl::roomToReplace(vm::memorybudget::Step step, qint64 bytes)
{
    return bytes < vm::memorybudget::askedFrom || roomFor(step, bytes);
}

bool EditorControl::ReplaceSelection(vm::memorybudget::Step step, const std::function<QString()>& make)
{
    return ReplaceSelectionIfMade(step, [&make] { return std::optional<QString>(make()); });
}

bool EditorControl::ReplaceSelectionIfMade(vm::memorybudget::Step step, const std::function<std::optional<QString>()>& make)
{
    const qint64 bytes = selectionBytes();
    if (!roomToReplace(step, bytes))
        return false;
    const AskedCopy asked(*this, bytes);
    const std::optional<QString> made = make();
    if (!made)
        return false;
    SetSelText(*made);
    return true;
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

bool EditorControl::HasPlainSelection() const
{
    return SendScintilla(SCI_GETSELECTIONS) == 1 && !SendScintilla(SCI_SELECTIONISRECTANGLE);
}

bool EditorControl::ReplaceSelectionApart(vm::memorybudget::Step step, const QString& label,
                                          const std::function<QByteArray(const QByteArray& selection)>& make)
{
    return ReplaceSelectionApartIfMade(step, label, false,
                                       [&make](const QByteArray& selection, const std::atomic<bool>&) {
                                           return std::optional<QByteArray>(make(selection));
                                       });
}

bool EditorControl::ReplaceSelectionApartIfMade(vm::memorybudget::Step step, const QString& label, bool cancellable,
                                                const MakeApart& make)
{
    if (!roomToReplace(step, selectionBytes()))
        return false;
    HeldStill still(*this);
    SendScintilla(SCI_TARGETFROMSELECTION);
    const long start = SendScintilla(SCI_GETTARGETSTART);
    const long end = SendScintilla(SCI_GETTARGETEND);
    const bool plain = SendScintilla(SCI_GETSELECTIONS) == 1 && !SendScintilla(SCI_SELECTIONISRECTANGLE);
    std::optional<vm::WorkProgress> progress(std::in_place, this, label, cancellable);
    // A quarter of the bar for the copy, the rest for the work.
    const qint64 total = 4 * qint64(end - start) + 4;
    // Several selections or a rectangle: their text as SelText joins it.
    QByteArray selection =
        plain ? vm::watched::ownedCopy(QByteArray::fromRawData(reinterpret_cast<const char*>(
                                                                   SendScintilla(SCI_GETRANGEPOINTER, start, end - start)),
                                                               end - start),
                                       *progress, 0, total)
              : selectedText().toUtf8();
    std::optional<QByteArray> made;
    if (!progress->cancelled()
        && !vm::watched::runUnder(*progress, total / 4, total, [&](const std::atomic<bool>& stop) {
               made = make(selection, stop);
               selection = QByteArray();
           })) {
        progress.reset();
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                              tr("There was not enough memory to finish this. The text was left as it was."));
        return false;
    }
    if (progress->cancelled() || !made) {
        made.reset();
        vm::watched::returnFreedMemory();
        return false;
    }
    if (!growthRefusal(made->size(), end - start).isEmpty()) {
        progress.reset();
        return roomToGrow(made->size(), end - start);
    }
    // The page changes from here on: it cannot stop halfway.
    progress->keepGoing();
    putApart(still, start, end, *made, *progress, total / 4, total);
    // A large selection is offered to X11 as a stretch of the page, not copied whole.
    selectQuietly(start, start + long(made->size()));
    made.reset();
    vm::watched::returnFreedMemory();
    return true;
}

void EditorControl::putApart(HeldStill& still, long start, long end, const QByteArray& made, vm::WorkProgress& progress,
                             qint64 done, qint64 total)
{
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
}

bool EditorControl::WrapSelectionIn(const QByteArray& before, const QByteArray& after)
{
    if (!roomToGrow(before.size() + after.size()))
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

namespace {
// Line ends as the engine converts a paste's: each CR LF, CR or LF the page's own; the text ends
// at a NUL, as there.
QByteArray withLineEnds(const QByteArray& text, long eolMode)
{
    const QByteArray eol = eolMode == QsciScintillaBase::SC_EOL_CR ? "\r" : eolMode == QsciScintillaBase::SC_EOL_LF ? "\n" : "\r\n";
    const qsizetype nul = text.indexOf('\0');
    const char* at = text.constData();
    const char* const end = at + (nul < 0 ? text.size() : nul);
    QByteArray out;
    out.reserve(end - at + (end - at) / 16);
    while (at < end) {
        const char* next = at;
        while (next < end && *next != '\r' && *next != '\n')
            ++next;
        out.append(at, next - at);
        if (next == end)
            break;
        out.append(eol);
        at = next + (*next == '\r' && next + 1 < end && next[1] == '\n' ? 2 : 1);
    }
    return out;
}
}

bool EditorControl::pasteApart(const QMimeData* source)
{
    const bool plain = SendScintilla(SCI_GETSELECTIONS) == 1 && !SendScintilla(SCI_SELECTIONISRECTANGLE)
                       && SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0L) == 0
                       && SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L) == 0;
    // The engine lays a paste of some megabytes out in a moment.
    if (!plain || !source || !source->hasText() || source->text().size() < vm::watched::kTextPiece / 4)
        return false;
    bool rectangular = false;
    QByteArray text = fromMimeData(source, rectangular);
    if (rectangular)
        return false;
    if (SendScintilla(SCI_GETPASTECONVERTENDINGS))
        text = withLineEnds(text, SendScintilla(SCI_GETEOLMODE));
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    HeldStill still(*this);
    vm::WorkProgress progress(this, tr("Pasting..."), false);
    putApart(still, start, end, text, progress, 0, text.size());
    SendScintilla(SCI_GOTOPOS, start + long(text.size()));
    return true;
}
