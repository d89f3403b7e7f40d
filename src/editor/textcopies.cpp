/*
 * Lends out the UTF-8 bytes of the page or the selection. RoomToCopy decides whether a step of
 * that size may go on; WithText asks it and then passes the bytes to a callback, straight from
 * Scintilla's buffer where they lie in one run. CopyText and WorkApart build on WithText: the
 * first returns a QString, the second gives the work a copy of its own and runs it under a
 * progress display.
 */
#include "editor/editorcontrol.h"
#include "editor/watchedwork.h"
#include "platform/text/pagetext.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"

#include <optional>

// The one way a copy of the page or of the selection leaves the editor: every step that keeps or
// builds on one asks the memory rule first.

qint64 EditorControl::selectedTextBytes() const
{
    // SendScintilla is not const, though these messages only read. The pieces are added up, so a
    // block selection of bytes 3-5 and 10-14 counts 2 + 4 = 6, not the span of 11.
    auto* self = const_cast<EditorControl*>(this);
    qint64 bytes = 0;
    const long count = self->SendScintilla(SCI_GETSELECTIONS);
    for (long n = 0; n < count; ++n)
        bytes += self->SendScintilla(SCI_GETSELECTIONNEND, n) - self->SendScintilla(SCI_GETSELECTIONNSTART, n);
    return bytes;
}

bool EditorControl::IsEmpty() const
{
    return const_cast<EditorControl*>(this)->SendScintilla(SCI_GETLENGTH) == 0;
}

namespace {
// Selection stays the selection even when it is empty; only SelectionElsePage turns to the page.
bool ofSelection(const EditorControl& editor, EditorControl::Copied what)
{
    return what == EditorControl::Copied::Selection
        || (what == EditorControl::Copied::SelectionElsePage && editor.hasSelectedText());
}
}

bool EditorControl::RoomToCopy(vm::memorybudget::Step step, Copied what, QString* refusal)
{
    // A selection is asked for as the commands that replace it ask.
    const bool selection = ofSelection(*this, what);
    const qint64 asked = selection ? selectionBytes() : SendScintilla(SCI_GETLENGTH);
    if (refusal)
        refusal->clear();
    // Small texts skip both the rule and the line count. `refusal` is already cleared, so it never
    // keeps an older reason.
    if (asked < vm::memorybudget::askedFrom)
        return true;
    // A step that makes a block of each line (a text box) counts them.
    const qint64 lines = selection ? SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONEND))
                                         - SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONSTART)) + 1
                                   : SendScintilla(SCI_GETLINECOUNT);
    // With no string to fill, roomFor settles the answer; with one, the reason goes to the caller
    // and the refusal is counted here.
    if (!refusal)
        return roomFor(step, asked, 0, lines);
    if ((*refusal = refusalFor(step, asked, 0, lines)).isEmpty())
        return true;
    ++m_refusals;
    return false;
}

// The view holds only while `use` runs, and `use` must not edit the text, since the pointer goes
// into the editor's own buffer. On a refusal `use` is not called.
bool EditorControl::WithText(vm::memorybudget::Step step, Copied what, const std::function<void(QByteArrayView utf8)>& use,
                             QString* refusal)
{
    if (!RoomToCopy(step, what, refusal))
        return false;
    const bool selection = ofSelection(*this, what);
    if (!selection) {
        use(QByteArrayView(reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER)), SendScintilla(SCI_GETLENGTH)));
        return true;
    }
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    // One run of bytes needs no joining. An empty selection also comes this way and gives an empty
    // view.
    if (SendScintilla(SCI_GETSELECTIONS) == 1 || end <= start) {
        use(QByteArrayView(reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start)),
                           end - start));
        return true;
    }
    // Several pieces (a block selection): joined as the engine joins them.
    use(selectedText().toUtf8());
    return true;
}

// No value means refused; an empty string means there was no text.
std::optional<QString> EditorControl::CopyText(vm::memorybudget::Step step, Copied what, QString* refusal)
{
    QString text;
    if (!WithText(step, what, [&text](QByteArrayView utf8) { text = vm::pagetext::text(utf8); }, refusal))
        return std::nullopt;
    return text;
}

bool EditorControl::WorkApart(vm::memorybudget::Step step, Copied what, const QString& label,
                              const std::function<void(const QByteArray& text, const std::atomic<bool>& stop)>& work,
                              QString* refusal, vm::WorkProgress* progress)
{
    HeldStill still(*this);
    bool done = false;
    bool enough = true;
    const bool asked = WithText(
        step, what,
        [&](QByteArrayView utf8) {
            std::optional<vm::WorkProgress> own;
            vm::WorkProgress& shown = progress ? *progress : own.emplace(this, label, true);
            // A quarter of the bar for the copy, the rest for the work.
            const qint64 total = 4 * qint64(utf8.size()) + 4;
            // For 1000 bytes the total is 4004: the copy reports up to 1000 and the work stands at
            // 1001. The added 4 keeps the total above zero for an empty text. Raw data is not
            // owned, so ownedCopy really copies, and the work never reads the editor's buffer.
            QByteArray text = vm::watched::ownedCopy(QByteArray::fromRawData(utf8.data(), utf8.size()), shown, 0, total);
            if (shown.cancelled())
                return;
            enough = vm::watched::runUnder(shown, total / 4, total, [&](const std::atomic<bool>& stop) {
                work(text, stop);
                // Drops the copy where the work ran, before the run ends.
                text = QByteArray();
            });
            done = enough && !shown.cancelled();
        },
        refusal);
    // Comes after the callback, when its copy has been let go.
    vm::watched::returnFreedMemory();
    if (!enough)
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                              tr("There was not enough memory to finish this."));
    // False for a refusal, a cancel or memory running out; only the last shows a message here.
    return asked && done;
}
