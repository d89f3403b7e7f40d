#pragma once

#include "editor/editorglobals.h"

#include <QObject>

class EditorControl;

// Records Scintilla's macro messages and the facade commands run while recording; plays a
// macro back as one undo step.
class EditorMacroRecorder : public QObject {
    Q_OBJECT
public:
    explicit EditorMacroRecorder(EditorControl* editor);

    bool isRecording() const { return m_recording; }
    void start();
    EditorMacro stop();

    // A facade command runs: Scintilla's own recording pauses so only the command is kept.
    void beginFacadeCommand(int command);
    void endFacadeCommand();
    // An engine command runs by other messages (a selection extended without the engine's copy
    // of it): kept as the command, which plays back the same way. Ended by endFacadeCommand().
    void beginEngineCommand(unsigned int message);

    static void play(EditorControl* editor, const EditorMacro& macro);

private:
    void beginStep(const EditorMacroStep& step);
    void onRecord(unsigned int message, unsigned long wParam, void* lParam);

    EditorControl* m_editor;
    EditorMacro m_steps;
    bool m_recording = false;
    int m_facadeDepth = 0;
};
