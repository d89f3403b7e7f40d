#include "document/documentwindow.h"

#include "document/declaredcharset.h"
#include "editor/editorcontrol.h"

namespace {

// The start of the text, enough for the declarations of its first 4 KB.
QString leadingText(const EditorControl& editor)
{
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* text = reinterpret_cast<const char*>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // Four bytes at most per character.
    return QString::fromUtf8(text, qMin<long>(length, 4 * 4096));
}

} // namespace

vm::textfile::Format saveFormat(const DocumentWindow& doc)
{
    vm::textfile::Format format = doc.cdm1->fileFormat();
    if (doc.encodingFromFile)
        return format;
    const bool windows1252 = isWindows1252Charset(declaredCharset(leadingText(*doc.cdm1)));
    format.encoding = windows1252 ? vm::textfile::Encoding::Windows1252 : vm::textfile::Encoding::Utf8;
    format.bom = false;
    return format;
}

void followDeclaredCharset(DocumentWindow& doc)
{
    if (!doc.encodingFromFile)
        return;
    const QString charset = declaredCharset(leadingText(*doc.cdm1));
    if (charset.isEmpty())
        return;
    const vm::textfile::Encoding loaded = doc.cdm1->fileFormat().encoding;
    const bool agrees = isWindows1252Charset(charset) ? loaded == vm::textfile::Encoding::Windows1252
                                                      : loaded == vm::textfile::Encoding::Utf8;
    if (!agrees)
        doc.encodingFromFile = false;
}
