#include "document/documentwindow.h"

#include "document/declaredcharset.h"
#include "document/documents.h"
#include "editor/editorcontrol.h"
#include "platform/text/charsetdeclarations.h"
#include "platform/windows/dialogservice.h"

#include <QDir>

#include <algorithm>

vm::textfile::Format saveFormat(const DocumentWindow& doc)
{
    return vm::textfile::formatToWrite(doc.cdm1->fileFormat(), doc.encodingFromFile, doc.declaredWhenRead,
                                       declaredCharset(doc));
}

void takeEncodingFromRead(DocumentWindow& doc, const QString& path)
{
    // Pure ASCII reads as valid UTF-8 but says nothing of the charset the page means; its
    // declaration decides, as for a new page. A BOM is a statement of its own.
    const vm::textfile::Format format = doc.cdm1->fileFormat();
    const QByteArrayView text = editorBytes(*doc.cdm1);
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
    doc.encodingFromFile = !(ascii && format.encoding == vm::textfile::Encoding::Utf8 && !format.bom);
    // Read before the window takes the file's name.
    doc.declaredWhenRead = vm::charsets::declaredLabel(text, vm::charsets::readingOf(path));
    if (ascii)
        return;
    const QString notice = vm::textfile::readNotice(QDir::toNativeSeparators(path), format, doc.declaredWhenRead);
    if (!notice.isEmpty()) {
        DocumentHost* host = DocumentHost::instance();
        vm::dialogs().message(host ? host->frame() : nullptr, vm::MsgIcon::Information, vm::MsgButtons::OK,
                              QString(), notice);
    }
}

void takeDeclarationFromWrite(DocumentWindow& doc)
{
    doc.declaredWhenRead = declaredCharset(doc);
}

bool declareUtf8(DocumentWindow& doc)
{
    EditorControl& editor = *doc.cdm1;
    const QList<vm::charsets::Rewrite> rewrites =
        vm::charsets::utf8Rewrites(editorBytes(editor), vm::charsets::readingOf(doc.pageFile()));
    if (rewrites.isEmpty())
        return false;
    // Each label alone is replaced, so the caret and the rest stay where they are.
    editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (const vm::charsets::Rewrite& r : rewrites) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, long(r.position), long(r.position + r.length));
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(r.replacement.size()), r.replacement.data());
    }
    editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    return true;
}

QByteArray bytesForCopy(const DocumentWindow& doc)
{
    const vm::textfile::Format format = saveFormat(doc);
    const QString text = doc.cdm1->Text();
    const QByteArray utf8 = text.toUtf8();
    if (vm::textfile::Encoded encoded = vm::textfile::encodeChecked(utf8, format); encoded.lossless)
        return encoded.bytes;
    return vm::textfile::encode(vm::charsets::withUtf8Declarations(utf8, vm::charsets::readingOf(doc.pageFile())),
                                vm::textfile::utf8Instead(format));
}

void followDeclaredCharset(DocumentWindow& doc)
{
    if (!doc.encodingFromFile)
        return;
    const QString charset = declaredCharset(doc);
    if (charset.isEmpty())
        return;
    const vm::textfile::Format loaded = doc.cdm1->fileFormat();
    const vm::textfile::Format declared = vm::textfile::formatForLabel(charset);
    if (loaded.encoding != declared.encoding || loaded.charset != declared.charset)
        doc.encodingFromFile = false;
}
