#include "document/documentwindow.h"

#include "document/declaredcharset.h"
#include "document/documents.h"
#include "editor/editorcontrol.h"
#include "platform/charsetdeclarations.h"
#include "platform/dialogservice.h"

#include <QDir>

#include <algorithm>

namespace {

// The start of the text, as far as a declaration is looked for.
QString leadingText(const EditorControl& editor)
{
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* text = reinterpret_cast<const char*>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // Four bytes at most per character.
    QString leading = QString::fromUtf8(text, qMin<long>(length, 4 * vm::charsets::kDeclarationReach));
    leading.truncate(vm::charsets::kDeclarationReach);
    return leading;
}

} // namespace

vm::textfile::Format saveFormat(const DocumentWindow& doc)
{
    return vm::textfile::formatToWrite(doc.cdm1->fileFormat(), doc.encodingFromFile, doc.declaredWhenRead,
                                       declaredCharset(leadingText(*doc.cdm1)));
}

void takeEncodingFromRead(DocumentWindow& doc, const QString& path)
{
    // Pure ASCII reads as valid UTF-8 but says nothing of the charset the page means; its
    // declaration decides, as for a new page. A BOM is a statement of its own.
    const vm::textfile::Format format = doc.cdm1->fileFormat();
    const long length = doc.cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* text = reinterpret_cast<const char*>(doc.cdm1->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const bool ascii = std::all_of(text, text + length, [](char c) { return uchar(c) < 0x80; });
    doc.encodingFromFile = !(ascii && format.encoding == vm::textfile::Encoding::Utf8 && !format.bom);
    doc.declaredWhenRead = declaredCharset(leadingText(*doc.cdm1));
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
    doc.declaredWhenRead = declaredCharset(leadingText(*doc.cdm1));
}

bool declareUtf8(DocumentWindow& doc)
{
    QString head = leadingText(*doc.cdm1);
    if (!head.isEmpty() && head.back().isHighSurrogate())
        head.chop(1);
    const QString rewritten = vm::charsets::withUtf8Declarations(head);
    if (rewritten == head)
        return false;
    // Only the span that differs is replaced, so the caret and the rest stay where they are.
    const auto prefix = std::mismatch(head.cbegin(), head.cend(), rewritten.cbegin(), rewritten.cend()).first - head.cbegin();
    const auto suffix = std::mismatch(head.crbegin(), head.crend() - prefix, rewritten.crbegin(), rewritten.crend() - prefix).first
                        - head.crbegin();
    const long start = long(head.left(prefix).toUtf8().size());
    const long end = long(head.left(head.size() - suffix).toUtf8().size());
    const QByteArray replacement = rewritten.mid(prefix, rewritten.size() - suffix - prefix).toUtf8();
    EditorControl& editor = *doc.cdm1;
    editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
    editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(replacement.size()), replacement.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    return true;
}

QByteArray bytesForCopy(const DocumentWindow& doc)
{
    const vm::textfile::Format format = saveFormat(doc);
    const QString text = doc.cdm1->Text();
    const QByteArray utf8 = text.toUtf8();
    if (vm::textfile::canEncode(utf8, format))
        return vm::textfile::encode(utf8, format);
    return vm::charsets::withUtf8Declarations(text).toUtf8();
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
