#include "editor/macrorecorder.h"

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
    m_facadeDepth = 0;
    m_editor->SendScintilla(SB::SCI_STARTRECORD);
}

EditorMacro EditorMacroRecorder::stop()
{
    m_editor->SendScintilla(SB::SCI_STOPRECORD);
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
    if (m_facadeDepth++ == 0) {
        m_editor->SendScintilla(SB::SCI_STOPRECORD);
        m_steps.append(step);
    }
}

void EditorMacroRecorder::endFacadeCommand()
{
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
        const bool counted = message == SB::SCI_ADDTEXT || message == SB::SCI_APPENDTEXT;
        step.text = QByteArray(text, counted ? qsizetype(wParam) : qsizetype(std::strlen(text)));
    }
    m_steps.append(step);
}

namespace {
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

// The engine's own steps that replace the selection, and what the memory rule asks of them.
std::optional<vm::memorybudget::Step> replacingStep(unsigned int message)
{
    switch (message) {
    case SB::SCI_REPLACESEL:
    case SB::SCI_CLEAR:
    case SB::SCI_DELETEBACK:
    case SB::SCI_NEWLINE: return vm::memorybudget::Step::Delete;
    case SB::SCI_TAB:
    case SB::SCI_BACKTAB: return vm::memorybudget::Step::Indent;
    default: return std::nullopt;
    }
}
}

void EditorMacroRecorder::play(EditorControl* editor, const EditorMacro& macro)
{
    EditorControl::BulkEdit bulk(*editor);
    editor->SendScintilla(SB::SCI_BEGINUNDOACTION);
    for (const EditorMacroStep& step : macro) {
        if (step.message == 0) {
            editor->ExecuteCmd(int(step.parameter));
            continue;
        }
        // The clipboard's steps ask the memory rule, as from the keys.
        if (const int command = clipboardCommand(step.message)) {
            editor->ExecuteCmd(command);
            continue;
        }
        // Over a large selection they ask the memory rule, as from the keys; refused, the rest
        // of the macro is not played.
        if (const auto replacing = replacingStep(step.message);
            replacing && !editor->roomToReplace(*replacing, editor->selectionBytes()))
            break;
        if (carriesText(step.message))
            editor->SendScintilla(step.message, step.parameter, step.text.constData());
        else if (step.parameter == 0)
            editor->runEngineMessage(step.message);   // as from the keys
        else
            editor->SendScintilla(step.message, step.parameter, 0L);
    }
    editor->SendScintilla(SB::SCI_ENDUNDOACTION);
}
