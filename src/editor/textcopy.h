#pragma once

#include <QByteArray>
#include <QtGlobal>

class EditorControl;

// A copy of an editor's text (its UTF-8 bytes) for a worker, taken a piece at a time: a copy
// of a large document at once stalls the window for every page of fresh memory it touches.
// Any edit between two pieces starts the copy again, so what the worker gets is one version
// of the text, never the start of one and the rest of another.
class TextCopyInPieces {
public:
    explicit TextCopyInPieces(long piece = 256 << 10) : m_piece(piece) {}

    // Copies pieces until the copy is whole or `budgetNs` has passed (one piece at least). True
    // when the copy is whole and of the editor's text as it is now. May throw std::bad_alloc.
    bool step(EditorControl& editor, qint64 budgetNs);
    // The whole copy; the next step starts a new one.
    QByteArray take();
    // The editor's textVersion() the copy is of.
    quint64 version() const { return m_version; }
    void reset();

private:
    long m_piece;
    QByteArray m_copy;
    long m_copied = -1;   // -1: to start (again)
    quint64 m_version = 0;
};
