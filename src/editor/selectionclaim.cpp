// X11's selection: how the editor offers its selection to other programs without copying it at
// every change.
#include "editor/editorcontrol.h"
#include "editor/macrorecorder.h"
#include "editor/selectionoffer.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <iterator>

namespace {
using SB = QsciScintillaBase;

// The engine copies the whole selection for X11 at every change of it that it makes itself, but
// not from an empty selection: a command that extends the selection is run as the plain move
// that takes the caret to the same place from an empty selection, the anchor put back after it.
struct QuietMove {
    unsigned extend;
    unsigned plain;
};
constexpr QuietMove kQuietMoves[] = {
    {SB::SCI_CHARLEFTEXTEND, SB::SCI_CHARLEFT},
    {SB::SCI_CHARRIGHTEXTEND, SB::SCI_CHARRIGHT},
    {SB::SCI_WORDLEFTEXTEND, SB::SCI_WORDLEFT},
    {SB::SCI_WORDRIGHTEXTEND, SB::SCI_WORDRIGHT},
    {SB::SCI_LINEUPEXTEND, SB::SCI_LINEUP},
    {SB::SCI_LINEDOWNEXTEND, SB::SCI_LINEDOWN},
    {SB::SCI_VCHOMEEXTEND, SB::SCI_VCHOME},
    {SB::SCI_LINEENDEXTEND, SB::SCI_LINEEND},
    {SB::SCI_PAGEUPEXTEND, SB::SCI_PAGEUP},
    {SB::SCI_PAGEDOWNEXTEND, SB::SCI_PAGEDOWN},
    {SB::SCI_DOCUMENTSTARTEXTEND, SB::SCI_DOCUMENTSTART},
    {SB::SCI_DOCUMENTENDEXTEND, SB::SCI_DOCUMENTEND},
};

unsigned plainMoveOf(unsigned extend)
{
    const auto* found = std::find_if(std::begin(kQuietMoves), std::end(kQuietMoves),
                                     [extend](const QuietMove& move) { return move.extend == extend; });
    return found == std::end(kQuietMoves) ? 0 : found->plain;
}
}

void EditorControl::runEngineMessage(unsigned message)
{
    const unsigned plain = plainMoveOf(message);
    if (message != SCI_SELECTALL && !plain) {
        SendScintilla(message);
        return;
    }
    // A macro being recorded keeps the command, not the moves it runs by.
    m_recorder->beginEngineCommand(message);
    if (message == SCI_SELECTALL)
        selectAllQuietly();
    else if (!extendQuietly(plain))
        SendScintilla(message);
    m_recorder->endFacadeCommand();
}

bool EditorControl::extendQuietly(unsigned plain)
{
    // One plain selection only: a block or several selections extend by rules of their own.
    if (!plain || SendScintilla(SCI_GETSELECTIONS) != 1 || SendScintilla(SCI_GETSELECTIONMODE) != SC_SEL_STREAM
        || SendScintilla(SCI_GETMOVEEXTENDSSELECTION))
        return false;
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long anchorSpace = SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0L);
    const long caretSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L);
    unnoted([&] {
        SendScintilla(SCI_SETSELECTIONNANCHOR, 0L, SendScintilla(SCI_GETCURRENTPOS));
        SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0L, caretSpace);
        SendScintilla(plain);
        SendScintilla(SCI_SETSELECTIONNANCHOR, 0L, anchor);
        SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0L, anchorSpace);
    });
    claimSelection();
    return true;
}

void EditorControl::selectAll(bool select)
{
    if (select)
        selectAllQuietly();
    else
        QsciScintilla::selectAll(false);
}

void EditorControl::selectAllQuietly()
{
    unnoted([this] {
        SendScintilla(SCI_SETEMPTYSELECTION, 0L);
        SendScintilla(SCI_SETSELECTIONNANCHOR, 0L, SendScintilla(SCI_GETLENGTH));
    });
    claimSelection();
}

void EditorControl::selectQuietly(long anchor, long caret)
{
    unnoted([&] {
        SendScintilla(SCI_SETEMPTYSELECTION, caret);
        SendScintilla(SCI_SETSELECTIONNANCHOR, 0L, anchor);
    });
    SendScintilla(SCI_SCROLLCARET);
    claimSelection();
}

void EditorControl::unnoted(const std::function<void()>& steps)
{
    ++m_unnoted;
    steps();
    --m_unnoted;
}

// What the engine's own claim does after a change of the selection, the text offered as a
// stretch of the page instead of a copy of it.
void EditorControl::claimSelection()
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (start != end) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            auto* offer = new SelectionOffer(this, start, end);
            m_offer = offer;
            clipboard->setMimeData(offer, QClipboard::Selection);
        }
        // QScintilla's own record of whether there is a selection (which its selectedText()
        // answers from) is kept by this signal.
        emit QSCN_SELCHANGED(true);
    }
    noteSelection();
}

void EditorControl::settleSelectionOffer()
{
    if (m_offer)
        std::exchange(m_offer, nullptr)->settle();
}

void EditorControl::selectionOfferBeforeChange(long position, int modificationType, long length)
{
    const bool inserts = modificationType & SC_MOD_BEFOREINSERT;
    if (m_offer && !m_offer->beforeChange(position, inserts ? length : 0, inserts ? 0 : length))
        m_offer = nullptr;
}
