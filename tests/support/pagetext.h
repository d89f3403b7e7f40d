#pragma once

#include "platform/text/pagetext.h"

#include <Qsci/qsciscintilla.h>

#include <QString>

namespace vm::test {

// An editor's whole text, read in place: a test reads a page of any size, which the editor itself
// copies only for a step that asked the memory rule.
inline QString pageText(const QsciScintillaBase& editor)
{
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    return vm::pagetext::text(
        QByteArrayView(reinterpret_cast<const char*>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)), length));
}

// The selected text, its pieces joined as the editor joins them.
inline QString selectionText(const QsciScintilla& editor)
{
    return editor.selectedText();
}

}
