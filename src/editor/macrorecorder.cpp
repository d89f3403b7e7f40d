/*
 * Turns what happens in an editor into a list of steps and runs such a list again. Steps arrive in
 * two ways: the engine's record notifications through onRecord(), and whole commands through
 * beginStep(), which stops the engine's recording until the matching endFacadeCommand() so that
 * one action is not kept twice. A step with message 0 holds a facade command in its parameter; the
 * others hold an engine message with its parameter and text. play() checks a step for room where
 * its kind needs it, then sends it by the route that suits that kind.
 */
#include "editor/macrorecorder.h"

#include "editor/commandfigures.h"
#include "editor/editorcontrol.h"

#include <cstring>
#include <optional>

namespace {
using SB = QsciScintillaBase;

// Messages whose lParam is text: ADDTEXT and APPENDTEXT carry its length in wParam.
bool carriesText(unsigned int message)
{
    switch (message) {
    case SB::SCI_REPLACESEL:
    case SB::SCI_INSERTTEXT:
    case SB::SCI_SEARCHNEXT:
    case SB::SCI_SEARCHPREV:
    case SB::SCI_ADDTEXT:
    case SB::SCI_APPENDTEXT:
        return true;
    default:
        return false;
    }
}
}

EditorMacroRecorder::EditorMacroRecorder(EditorControl* editor) : QObject(editor), m_editor(editor)
{
    connect(editor, &SB::SCN_MACRORECORD, this, &EditorMacroRecorder::onRecord);
}

void EditorMacroRecorder::start()
{
    m_steps.clear();
    m_recording = true;
    // A depth left over from a recording stopped in the middle of a command is dropped, or the
    // next command would count as nested and not be kept.
    m_facadeDepth = 0;
    m_editor->SendScintilla(SB::SCI_STARTRECORD);
}

EditorMacro EditorMacroRecorder::stop()
{
    m_editor->SendScintilla(SB::SCI_STOPRECORD);
    // With the flag off, an endFacadeCommand() still to come returns early and does not start the
    // engine's recording again.
    m_recording = false;
    return std::exchange(m_steps, {});
}

void EditorMacroRecorder::beginFacadeCommand(int command)
{
    beginStep({0, quint32(command), {}});
}

void EditorMacroRecorder::beginEngineCommand(unsigned int message)
{
    beginStep({message, 0, {}});
}

void EditorMacroRecorder::beginStep(const EditorMacroStep& step)
{
    if (!m_recording)
        return;
    // Only the outermost command becomes a step: if A runs B, the depth goes from 0 to 1 to 2 and
    // B adds nothing, since playing A runs B again.
    if (m_facadeDepth++ == 0) {
        m_editor->SendScintilla(SB::SCI_STOPRECORD);
        m_steps.append(step);
    }
}

void EditorMacroRecorder::endFacadeCommand()
{
    // Depth 0 here means the command began before the recording did, so there is no pause to end.
    if (!m_recording || m_facadeDepth == 0)
        return;
    if (--m_facadeDepth == 0)
        m_editor->SendScintilla(SB::SCI_STARTRECORD);
}

void EditorMacroRecorder::onRecord(unsigned int message, unsigned long wParam, void* lParam)
{
    if (!m_recording || m_facadeDepth > 0)
        return;
    EditorMacroStep step{message, quint32(wParam), {}};
    if (carriesText(message) && lParam) {
        const auto* text = static_cast<const char*>(lParam);
        // Counted text may hold zero bytes, so strlen would cut it short; the other messages end
        // their text at the first zero byte.
        const bool counted = message == SB::SCI_ADDTEXT || message == SB::SCI_APPENDTEXT;
        step.text = QByteArray(text, counted ? qsizetype(wParam) : qsizetype(std::strlen(text)));
    }
    m_steps.append(step);
}

namespace {
// Returns 0 for a message that is no clipboard command, which play() reads as false.
int clipboardCommand(unsigned int message)
{
    switch (message) {
    case SB::SCI_COPY: return EditorCmdCopy;
    case SB::SCI_CUT: return EditorCmdCut;
    case SB::SCI_PASTE: return EditorCmdPaste;
    case SB::SCI_LINECUT: return EditorCmdLineCut;
    default: return 0;
    }
}
}

void EditorMacroRecorder::play(EditorControl* editor, const EditorMacro& macro)
{
    EditorControl::BulkEdit bulk(*editor);
    editor->SendScintilla(SB::SCI_BEGINUNDOACTION);
    // Each step asks the memory rule as from the keys; one refused, the rest is not played: it
    // was recorded to follow what the refused one would have done.
    for (const EditorMacroStep& step : macro) {
        const quint64 refusals = editor->m_refusals;
        if (step.message == 0 || clipboardCommand(step.message)) {
            editor->ExecuteCmd(step.message == 0 ? int(step.parameter) : clipboardCommand(step.message));
            // A refusal shows only as a changed counter, compared with the value taken before the
            // command ran.
            if (editor->m_refusals != refusals)
                break;
            continue;
        }
        const auto figure = engineMessageFigure(step.message);
        if (figure && !editor->roomToReplace(figure->step, editor->selectionBytes()))
            break;
        // Typed text takes the selection's place, in every row of a rectangle as it was typed; a
        // line end or indentation removes before it inserts.
        const bool typedIntoPieces = step.message == SB::SCI_REPLACESEL && editor->HasPieces();
        if (typedIntoPieces && !editor->roomToGrow(editor->typedGrowth(step.text.size()), editor->selectedTextBytes()))
            break;
        if (step.message == SB::SCI_REPLACESEL && !typedIntoPieces
            && !editor->roomToGrow(step.text.size(), editor->replacedBytes()))
            break;
        const bool indents = figure && (figure->step == vm::memorybudget::Step::Indent || step.message == SB::SCI_NEWLINE);
        if (indents && !editor->roomToGrow(editor->indentationGrowth()))
            break;
        if (typedIntoPieces)
            editor->typeText(QString::fromUtf8(step.text));
        else if (carriesText(step.message))
            editor->SendScintilla(step.message, step.parameter, step.text.constData());
        else if (step.parameter == 0)
            editor->runEngineMessage(step.message);   // as from the keys
        else
            editor->SendScintilla(step.message, step.parameter, 0L);
    }
    // A break above also ends up here, so the undo action is closed however far the macro got.
    editor->SendScintilla(SB::SCI_ENDUNDOACTION);
}
