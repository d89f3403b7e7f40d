#include "document/documentwindow.h"

#include "document/declaredcharset.h"
#include "editor/editorcontrol.h"

#include <algorithm>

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
    const vm::textfile::Format declared = vm::textfile::formatForLabel(declaredCharset(leadingText(*doc.cdm1)));
    format.encoding = declared.encoding;
    format.charset = declared.charset;
    format.bom = false;
    return format;
}

void takeEncodingFromRead(DocumentWindow& doc)
{
    // Pure ASCII reads as valid UTF-8 but says nothing of the charset the page means; its
    // declaration decides, as for a new page. A BOM is a statement of its own.
    const vm::textfile::Format format = doc.cdm1->fileFormat();
    const long length = doc.cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* text = reinterpret_cast<const char*>(doc.cdm1->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const bool ascii = format.encoding == vm::textfile::Encoding::Utf8 && !format.bom
                       && std::all_of(text, text + length, [](char c) { return uchar(c) < 0x80; });
    doc.encodingFromFile = !ascii;
}

void followDeclaredCharset(DocumentWindow& doc)
{
    if (!doc.encodingFromFile)
        return;
    const QString charset = declaredCharset(leadingText(*doc.cdm1));
    if (charset.isEmpty())
        return;
    const vm::textfile::Format loaded = doc.cdm1->fileFormat();
    const vm::textfile::Format declared = vm::textfile::formatForLabel(charset);
    if (loaded.encoding != declared.encoding || loaded.charset != declared.charset)
        doc.encodingFromFile = false;
}
