/*
 * Finds a page's declared character set by searching a view of the editor's own buffer, not a
 * copy, with a reading mode taken from the page's file.
 */
#include "document/declaredcharset.h"

#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/text/charsetdeclarations.h"

QByteArrayView editorBytes(const EditorControl& editor)
{
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* text = reinterpret_cast<const char*>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return {text, length};
}

QString declaredCharset(const DocumentWindow& doc)
{
    return vm::charsets::declaredLabel(editorBytes(*doc.cdm1), vm::charsets::readingOf(doc.pageFile()));
}
