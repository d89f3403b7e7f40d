#pragma once

#include <QObject>
#include <QPointer>

#include "editor/editorcontrol.h"

namespace vm::proofing {

// A stretch of an editor's text followed across edits: edits before it move it, edits after
// it leave it, and any edit that touches it marks it as edited. A range that stands for the
// whole text counts every edit.
class TrackedRange : public QObject {
    Q_OBJECT
public:
    // Byte positions as the editor counts them.
    TrackedRange(EditorControl* editor, long start, long end, bool wholeText);

    EditorControl* editor() const { return m_editor; }
    long start() const { return m_start; }
    long end() const { return m_end; }
    bool edited() const { return m_edited; }
    bool wholeText() const { return m_whole; }

    // Applies one edit: `removed` bytes at `position` give way to `inserted` bytes.
    void noteEdit(long position, long removed, long inserted);

private:
    QPointer<EditorControl> m_editor;
    long m_start;
    long m_end;
    bool m_whole;
    bool m_edited = false;
};

}
