/*
 * Builds a copy of the editor's bytes over repeated step calls, with m_copied marking how far it
 * has come. The caller repeats step until it returns true, then collects the bytes with take.
 */
#include "editor/textcopy.h"

#include "editor/editorcontrol.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <utility>

bool TextCopyInPieces::step(EditorControl& editor, qint64 budgetNs)
{
    QElapsedTimer clock;
    clock.start();
    if (m_copied >= 0 && editor.textVersion() != m_version)
        m_copied = -1;
    if (m_copied < 0) {
        m_copy = QByteArray(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), Qt::Uninitialized);
        m_version = editor.textVersion();
        m_copied = 0;
    }
    do {
        // An empty text is whole at once.
        if (m_copied >= m_copy.size())
            break;
        const long piece = std::min<long>(m_piece, m_copy.size() - m_copied);
        const auto* text = reinterpret_cast<const char*>(
            editor.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, m_copied, piece));
        // Copied straight away, since the pointer holds only until the text changes.
        std::memcpy(m_copy.data() + m_copied, text, size_t(piece));
        m_copied += piece;
    } while (clock.nsecsElapsed() < budgetNs);
    return m_copied >= m_copy.size();
}

QByteArray TextCopyInPieces::take()
{
    m_copied = -1;
    return std::exchange(m_copy, {});
}

void TextCopyInPieces::reset()
{
    m_copied = -1;
    m_copy.clear();
}
