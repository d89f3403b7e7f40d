#include "proofing/spelling/trackedrange.h"

#include "editor/editorcontrol.h"

namespace vm::proofing {

TrackedRange::TrackedRange(EditorControl* editor, long start, long end, bool wholeText)
    : QObject(editor), m_editor(editor), m_start(start), m_end(end), m_whole(wholeText)
{
    // The editor always reports an insertion or deletion before it happens.
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if (type & QsciScintillaBase::SC_MOD_BEFOREINSERT)
                    noteEdit(position, 0, length);
                else if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE)
                    noteEdit(position, length, 0);
            });
}

void TrackedRange::noteEdit(long position, long removed, long inserted)
{
    if (m_whole) {
        m_edited = true;
        return;
    }
    const long delta = inserted - removed;
    if (removed == 0) {
        if (position <= m_start) {
            m_start += delta;
            m_end += delta;
        } else if (position < m_end) {
            m_edited = true;
        }
        return;
    }
    const long removedEnd = position + removed;
    if (removedEnd <= m_start) {
        m_start += delta;
        m_end += delta;
    } else if (position < m_end || (m_start == m_end && position <= m_start)) {
        m_edited = true;
    }
}

}
