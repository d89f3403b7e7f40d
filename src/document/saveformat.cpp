/*
 * Decides in which encoding a document's text is written, and keeps the two window fields that
 * decision rests on: whether the encoding came from the file, and which charset the page declared
 * when it was read. Reading a file sets both, a write refreshes the declaration, and an edited
 * declaration can clear the first. The rest encodes a copy of the page, rewrites its charset
 * labels to UTF-8 and works out encoded sizes.
 */
#include "document/documentwindow.h"

#include "document/declaredcharset.h"
#include "document/documents.h"
#include "editor/editorcontrol.h"
#include "platform/text/charsetdeclarations.h"
#include "platform/windows/dialogservice.h"

#include <QDir>
#include <QStringDecoder>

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
    // False just for pure ASCII read as UTF-8 without a BOM: the same text with a BOM, or with one
    // byte of 0x80 or above, gives true. An empty text counts as ASCII.
    doc.encodingFromFile = !(ascii && format.encoding == vm::textfile::Encoding::Utf8 && !format.bom);
    // Read before the window takes the file's name.
    doc.declaredWhenRead = vm::charsets::declaredLabel(text, vm::charsets::readingOf(path));
    // ASCII text gets no notice, but both fields above must be set before this return.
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
    // Makes the present declaration the one that saveFormat hands on as declared when read.
    doc.declaredWhenRead = declaredCharset(doc);
}

bool declareUtf8(DocumentWindow& doc)
{
    EditorControl& editor = *doc.cdm1;
    // All positions are worked out before the first replacement, so the loop relies on the list's
    // order: putting a 5-byte label in place of a 10-byte one moves everything behind it by 5.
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
    // The group makes one undo step of all the labels; it must be closed before returning.
    editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    return true;
}

std::optional<QByteArray> bytesForCopy(const DocumentWindow& doc, QString* refusal)
{
    const vm::textfile::Format format = saveFormat(doc);
    QByteArray bytes;
    if (!doc.cdm1->WithText(vm::memorybudget::Step::CopyOut, EditorControl::Copied::Page, [&](QByteArrayView text) {
            const QByteArray utf8 = QByteArray::fromRawData(text.data(), text.size());
            // The document's own format is tried first. When it can't hold every character, the
            // copy goes out in UTF-8 with its declarations rewritten to match; the editor's text
            // is not touched.
            if (vm::textfile::Encoded encoded = vm::textfile::encodeChecked(utf8, format); encoded.lossless)
                bytes = std::move(encoded.bytes);
            else
                bytes = vm::textfile::encode(vm::charsets::withUtf8Declarations(utf8, vm::charsets::readingOf(doc.pageFile())),
                                             vm::textfile::utf8Instead(format));
            bytes.detach();   // bytes of its own, not the page's in place
        }, refusal))
        return std::nullopt;
    // An empty page gives an empty array, while no value at all means the text was refused.
    return bytes;
}

qint64 encodedSizeOf(QByteArrayView utf8, const vm::textfile::Format& format)
{
    using vm::textfile::Encoding;
    if (format.encoding == Encoding::Utf8)
        return utf8.size() + (format.bom ? 3 : 0);
    // A named charset has no fixed size per character, so the text is really encoded to count its
    // bytes.
    if (format.encoding == Encoding::Named)
        return vm::textfile::encode(QByteArray::fromRawData(utf8.data(), utf8.size()), format).size();
    // Characters, and the units UTF-16 takes for them, read in pieces.
    constexpr qsizetype kPiece = 1 << 16;
    // The decoder keeps its state between calls, so a character cut by the 65536-byte piece
    // boundary is completed in the next piece. A new decoder for each piece would miscount it.
    QStringDecoder decode(QStringDecoder::Utf8);
    qint64 units = 0;
    qint64 pairs = 0;
    for (qsizetype at = 0; at < utf8.size(); at += kPiece) {
        const QString piece = decode(utf8.sliced(at, std::min(kPiece, utf8.size() - at)));
        units += piece.size();
        pairs += std::count_if(piece.cbegin(), piece.cend(), [](QChar c) { return c.isHighSurrogate(); });
    }
    // One byte per character. A letter, a euro sign and an emoji take 1 + 1 + 2 = 4 units with 1
    // pair, so 3 bytes here, and 8 in UTF-16, or 10 with its BOM.
    if (format.encoding == Encoding::Windows1252)
        return units - pairs;
    return units * 2 + (format.bom ? 2 : 0);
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
    // Two named encodings differ in their charset alone, so both fields are compared. A page
    // loaded as Windows-1252 that now declares UTF-8 clears the flag; nothing here sets it again.
    if (loaded.encoding != declared.encoding || loaded.charset != declared.charset)
        doc.encodingFromFile = false;
}
