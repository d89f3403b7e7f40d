#include "editor/editorcontrol.h"

#include "platform/windows/dialogservice.h"

// A page never holds more than memorybudget::largestPage(): the editor control fails past it.
// Every insertion the engine makes, whatever asked for it, passes insertionChecked(), which
// takes nothing that would carry the page past the limit. A step that removes text before it
// inserts (typing over a selection, a paste over it, a replacement) asks roomToGrow() for its
// whole change first, so that a refusal leaves the page as it was. Undo and Redo only go back
// to texts the rule let at their time, and a refused insertion leaves no record for them.

QString EditorControl::growthRefusal(qint64 added, qint64 removed) const
{
    const qint64 size = const_cast<EditorControl*>(this)->SendScintilla(SCI_GETLENGTH);
    return added > removed ? vm::memorybudget::pageSizeRefusal(size - removed + added) : QString();
}

bool EditorControl::roomToGrow(qint64 added, qint64 removed, Said said)
{
    const QString why = growthRefusal(added, removed);
    if (why.isEmpty())
        return true;
    ++m_refusals;   // a macro stops at it
    if (said == Said::Now)
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(), why);
    else
        sayGrowthRefusalLater(why);
    return false;
}

void EditorControl::sayGrowthRefusalLater(const QString& why)
{
    // Once, whatever number of insertions were refused on the way.
    if (std::exchange(m_growthRefusalQueued, true))
        return;
    QMetaObject::invokeMethod(this, [this, why] {
        m_growthRefusalQueued = false;
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(), why);
    }, Qt::QueuedConnection);
}

qint64 EditorControl::replacedBytes() const
{
    auto* self = const_cast<EditorControl*>(this);
    const bool plain = self->SendScintilla(SCI_GETSELECTIONS) == 1 && !self->SendScintilla(SCI_SELECTIONISRECTANGLE);
    return plain ? selectedTextBytes() : 0;
}

qint64 EditorControl::typedGrowth(qint64 bytes) const
{
    auto* self = const_cast<EditorControl*>(this);
    const long count = self->SendScintilla(SCI_GETSELECTIONS);
    qint64 growth = bytes * count;
    // A selection of no text past its line's end is typed into at its start, after the spaces
    // that bring the line to it.
    for (long n = 0; n < count; ++n)
        if (self->SendScintilla(SCI_GETSELECTIONNSTART, n) == self->SendScintilla(SCI_GETSELECTIONNEND, n))
            growth += std::min(self->SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, n),
                               self->SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, n));
    return growth;
}

qint64 EditorControl::indentationGrowth() const
{
    auto* self = const_cast<EditorControl*>(this);
    const long caretLine = self->SendScintilla(SCI_LINEFROMPOSITION, self->SendScintilla(SCI_GETCURRENTPOS));
    const long first = self->SendScintilla(SCI_LINEFROMPOSITION, self->SendScintilla(SCI_GETSELECTIONSTART));
    const long last = self->SendScintilla(SCI_LINEFROMPOSITION, self->SendScintilla(SCI_GETSELECTIONEND));
    const qint64 step = std::max(indentationWidth(), tabWidth()) + 1;
    const qint64 indentation = self->SendScintilla(SCI_GETLINEINDENTPOSITION, caretLine)
                               - self->SendScintilla(SCI_POSITIONFROMLINE, caretLine);
    return 2 + indentation + (last - first + 2) * step;
}

bool EditorControl::insertionChecked(long length)
{
    const QString why = growthRefusal(length);
    if (why.isEmpty())
        return true;
    SendScintilla(SCI_CHANGEINSERTION, 0UL, "");
    // Not even an empty record goes in, which would clear Redo: the page takes nothing until the
    // engine says the insertion is over (insertionOver).
    SendScintilla(SCI_SETREADONLY, 1L);
    m_maskBeforeRefusal = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, m_maskBeforeRefusal | SC_MOD_INSERTTEXT);
    ++m_refusals;
    // Said once the engine's step is done with.
    sayGrowthRefusalLater(why);
    return false;
}

void EditorControl::insertionOver()
{
    if (m_maskBeforeRefusal < 0)
        return;
    SendScintilla(SCI_SETMODEVENTMASK, std::exchange(m_maskBeforeRefusal, -1L));
    SendScintilla(SCI_SETREADONLY, 0L);
}
