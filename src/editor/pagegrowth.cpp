#include "editor/editorcontrol.h"

#include "platform/windows/dialogservice.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <tuple>

// A page never holds more than memorybudget::largestPage(): the editor control fails past it.
// Every insertion the engine makes, whatever asked for it, passes insertionChecked(), which
// takes nothing that would carry the page past the limit. A step that removes text before it
// inserts (typing over a selection, a paste over it, a replacement) or inserts in pieces asks
// roomToGrow() for its whole change first, counted as it will go in, so that a refusal leaves
// the page as it was and a step let goes in whole. Undo and Redo only go back to texts the rule
// let at their time, and a refused insertion leaves no record for them.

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

void EditorControl::putAdmitted(const std::function<void()>& put)
{
    ++m_admittedWhole;
    const auto done = qScopeGuard([this] { --m_admittedWhole; });
    put();
}

bool EditorControl::insertionChecked(long length)
{
    // A paste admitted whole goes in whole, whatever the engine's pieces: it pads a block's rows
    // a space at a time, and would pad for ever a row whose space was refused.
    if (m_admittedWhole > 0)
        return true;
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

long EditorControl::pasteEolMode() const
{
    // QScintilla makes a paste's or a drop's line ends the page's whatever the engine's setting.
    return const_cast<EditorControl*>(this)->SendScintilla(SCI_GETEOLMODE);
}

qint64 EditorControl::rectangleBytes(qint64 rowBytes, qint64 rowBreaks, std::optional<QPointF> at) const
{
    auto* self = const_cast<EditorControl*>(this);
    const auto xOf = [self](long position) { return double(self->SendScintilla(SCI_POINTXFROMPOSITION, 0L, position)); };
    // The engine pads a row's line with spaces until it reaches the rectangle's x, measured in
    // pixels: counted with the narrowest space of any style, and the widest for the spaces that
    // bring the first line out of virtual space.
    const QByteArray hundred(100, ' ');
    double narrow = 0, wide = 0;
    for (unsigned long style = 0; style <= STYLE_MAX; ++style) {
        const double width = double(self->SendScintilla(SCI_TEXTWIDTH, style, hundred.constData())) / 100;
        if (width > 0) {
            narrow = narrow > 0 ? std::min(narrow, width) : width;
            wide = std::max(wide, width);
        }
    }
    narrow = std::max(1.0, narrow - 0.01);
    wide += 0.01;
    // Where the first row goes, and the spaces of virtual space before it.
    long position = 0;
    qint64 spaces = 0;
    long rowsFrom = 0;
    if (at) {
        position = self->SendScintilla(SCI_POSITIONFROMPOINT, long(at->x()), long(at->y()));
        const long line = self->SendScintilla(SCI_LINEFROMPOSITION, position);
        const double end = xOf(self->SendScintilla(SCI_GETLINEENDPOSITION, line));
        if (at->x() > end)
            spaces = qint64(std::ceil((at->x() - end) / narrow + 0.5));
        rowsFrom = line;
    } else {
        const bool rectangle = self->SendScintilla(SCI_SELECTIONISRECTANGLE);
        const long main = self->SendScintilla(SCI_GETMAINSELECTION);
        const std::pair<long, long> anchor = rectangle
            ? std::pair(long(self->SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR)),
                        long(self->SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)))
            : std::pair(long(self->SendScintilla(SCI_GETSELECTIONNANCHOR, main)),
                        long(self->SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main)));
        const std::pair<long, long> caret = rectangle
            ? std::pair(long(self->SendScintilla(SCI_GETRECTANGULARSELECTIONCARET)),
                        long(self->SendScintilla(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)))
            : std::pair(long(self->SendScintilla(SCI_GETSELECTIONNCARET, main)),
                        long(self->SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main)));
        std::tie(position, spaces) = std::min(anchor, caret);
        // A stream selection goes first: the rows after the first go under its last line.
        rowsFrom = self->SendScintilla(SCI_LINEFROMPOSITION, rectangle ? position : std::max(anchor, caret).first);
    }
    const double x = spaces > 0 ? xOf(position) + 1 + double(spaces) * wide : xOf(position);
    const auto padding = [&](double end) { return end < x ? qint64(std::ceil((x - end) / narrow)) : 0; };
    qint64 bytes = spaces + rowBytes;
    const long lines = self->SendScintilla(SCI_GETLINECOUNT);
    const qint64 within = std::min<qint64>(rowBreaks, std::max(0L, lines - 1 - rowsFrom));
    for (long row = 1; row <= within; ++row)
        bytes += padding(xOf(self->SendScintilla(SCI_GETLINEENDPOSITION, rowsFrom + row)));
    // Each row past the last line on a line of its own, added with the page's line end.
    const qint64 eol = self->SendScintilla(SCI_GETEOLMODE) == SC_EOL_CRLF ? 2 : 1;
    const qint64 below = rowBreaks - within;
    return bytes + below * (eol + padding(xOf(self->SendScintilla(SCI_POSITIONFROMLINE, 0L))));
}
