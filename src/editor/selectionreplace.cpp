#include "editor/commandfigures.h"
#include "editor/editorcontrol.h"
#include "editor/watchedwork.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"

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
    return m_editor.selectedText();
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
    const std::optional<QString> made = make(AskedSelection(*this));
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

bool EditorControl::ReplaceSelectionApart(vm::memorybudget::Step step, const QString& label,
                                          const std::function<QByteArray(const QByteArray& selection)>& make)
{
    if (!roomToReplace(step, selectionBytes()))
        return false;
    HeldStill still(*this);
    SendScintilla(SCI_TARGETFROMSELECTION);
    const long start = SendScintilla(SCI_GETTARGETSTART);
    const long end = SendScintilla(SCI_GETTARGETEND);
    const bool plain = SendScintilla(SCI_GETSELECTIONS) == 1 && !SendScintilla(SCI_SELECTIONISRECTANGLE);
    std::optional<vm::WorkProgress> progress(std::in_place, this, label, false);
    // A quarter of the bar for the copy, the rest for the work.
    const qint64 total = 4 * qint64(end - start) + 4;
    // Several selections or a rectangle: their text as the engine joins it.
    QByteArray selection =
        plain ? vm::watched::ownedCopy(QByteArray::fromRawData(reinterpret_cast<const char*>(
                                                                   SendScintilla(SCI_GETRANGEPOINTER, start, end - start)),
                                                               end - start),
                                       *progress, 0, total)
              : selectedText().toUtf8();
    QByteArray made;
    if (!vm::watched::run(
            [&] {
                made = make(selection);
                selection = QByteArray();
            },
            [&] { progress->step(total / 4, total); })) {
        progress.reset();
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                              tr("There was not enough memory to finish this. The text was left as it was."));
        return false;
    }
    if (!growthRefusal(made.size(), end - start).isEmpty()) {
        progress.reset();
        return roomToGrow(made.size(), end - start);
    }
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
        progress->step(total / 4, total);
    }
    for (qsizetype at = 0; at < made.size();) {
        const qsizetype next = vm::watched::pieceEnd(made, at);
        still.let([&] {
            SendScintilla(SCI_SETTARGETRANGE, start + long(at), start + long(at));
            SendScintilla(SCI_REPLACETARGET, long(next - at), made.constData() + at);
        });
        at = next;
        progress->step(total / 4 + 3 * qint64(at) * (end - start) / std::max<qint64>(1, made.size()), total);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    // A large selection is offered to X11 as a stretch of the page, not copied whole.
    selectQuietly(start, start + long(made.size()));
    made = QByteArray();
    vm::watched::returnFreedMemory();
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
