/*
 * Cuts one line out of an XML document's raw bytes and returns it as text. The byte layout is
 * settled first, from the leading bytes or else from the encoding the caller passes; line ends are
 * then counted in units of that layout, and only the bytes of the wanted line are decoded. Nothing
 * about a document is kept between calls, so each call scans from the start.
 */
#include "proofing/xml/xmlsourceline.h"

#include "platform/text/textfile.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <libxml/encoding.h>

namespace vm::proofing {

namespace {

// How the parser takes the bytes apart: the width of one code unit, its byte order, and the
// name of a one-byte or multi-byte encoding for units of one byte.
struct Layout {
    int unit = 1;
    bool bigEndian = false;
    qsizetype skip = 0; // the byte-order mark
    QByteArray encoding; // "" for UTF-8
};

Layout layoutOf(const QByteArray& bytes, const QByteArray& readAs)
{
    // A byte-order mark, else the width shows in how the first '<' is padded.
    static const struct {
        QByteArrayView start;
        Layout layout;
    } marks[] = {
        {QByteArrayView("\xef\xbb\xbf", 3), {1, false, 3, {}}}, {QByteArrayView("\xff\xfe\0\0", 4), {4, false, 4, {}}},
        {QByteArrayView("\0\0\xfe\xff", 4), {4, true, 4, {}}},  {QByteArrayView("\xff\xfe", 2), {2, false, 2, {}}},
        {QByteArrayView("\xfe\xff", 2), {2, true, 2, {}}},        {QByteArrayView("<\0\0\0", 4), {4, false, 0, {}}},
        {QByteArrayView("\0\0\0<", 4), {4, true, 0, {}}},        {QByteArrayView("<\0", 2), {2, false, 0, {}}},
        {QByteArrayView("\0<", 2), {2, true, 0, {}}},
    };
    // The first match wins, so four-byte marks must stand before the two-byte ones they begin
    // with: FF FE 00 00 also starts with FF FE. A match here outranks readAs.
    for (const auto& mark : marks)
        if (bytes.startsWith(mark.start))
            return mark.layout;
    QByteArray encoding = readAs.toLower();
    if (encoding == "utf-8" || encoding == "utf8")
        encoding.clear();
    return {1, false, 0, encoding};
}

bool isNewline(const char* p, const Layout& layout)
{
    // The line feed is the last byte of a big-endian unit and the first of a little-endian one,
    // and the other bytes must be zero: in UTF-16LE 0A 00 is a newline, while 0A 01 is the
    // character U+010A.
    for (int i = 0; i < layout.unit; ++i) {
        const char expected = (layout.bigEndian ? i == layout.unit - 1 : i == 0) ? '\n' : '\0';
        if (p[i] != expected)
            return false;
    }
    return true;
}

// [start, end) of the line in bytes, the line end excluded; false past the last line.
bool lineBounds(const QByteArray& bytes, int line, const Layout& layout, qsizetype* start, qsizetype* end)
{
    const char* data = bytes.constData();
    // Leaves out a torn unit at the end, so isNewline stays inside the data: 9 bytes with a 2-byte
    // mark leave 7, 7 % 2 is 1, and size becomes 8.
    const qsizetype size = bytes.size() - (bytes.size() - layout.skip) % layout.unit;
    qsizetype at = layout.skip;
    for (int seen = 1; seen < line; ++seen) {
        if (layout.unit == 1) {
            at = bytes.indexOf('\n', at);
            if (at < 0)
                return false;
            ++at;
            continue;
        }
        // Wide text is walked unit by unit, since a byte search could stop at an 0A that is half
        // of another character.
        while (at < size && !isNewline(data + at, layout))
            at += layout.unit;
        if (at >= size)
            return false;
        at += layout.unit;
    }
    *start = at;
    if (layout.unit == 1) {
        *end = bytes.indexOf('\n', at);
        if (*end < 0)
            *end = bytes.size();
        return true;
    }
    while (at < size && !isNewline(data + at, layout))
        at += layout.unit;
    *end = at;
    return true;
}

// Through the parser's own converter, for the encodings it takes that are not Unicode or Latin.
QString viaParser(const QByteArray& encoding, const QByteArray& bytes)
{
    // An unknown name and a failed conversion both come back as empty text, which makes decodeLine
    // fall back.
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.constData());
    if (!handler)
        return {};
    xmlBufferPtr in = xmlBufferCreateStatic(const_cast<char*>(bytes.constData()), size_t(bytes.size()));
    xmlBufferPtr out = xmlBufferCreate();
    QString text;
    if (in && out && xmlCharEncInFunc(handler, out, in) >= 0)
        text = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(out)), xmlBufferLength(out));
    xmlBufferFree(out);
    xmlBufferFree(in);
    xmlCharEncCloseFunc(handler);
    return text;
}

QString decodeLine(const QByteArray& bytes, const Layout& layout)
{
    if (layout.unit == 2 || layout.unit == 4) {
        using D = QStringDecoder;
        const D::Encoding e = layout.unit == 2 ? (layout.bigEndian ? D::Utf16BE : D::Utf16LE)
                                                : (layout.bigEndian ? D::Utf32BE : D::Utf32LE);
        return D(e, D::Flag::Stateless)(bytes);
    }
    static const QList<QByteArray> oneByteLatin{"iso-8859-1", "iso_8859-1", "latin1", "latin-1", "l1",
                                                "us-ascii", "ascii", "windows-1252", "cp1252"};
    // The listed names skip the parser's converter and end at Windows-1252 below. So does another
    // named encoding that yields nothing for a non-empty line, because the UTF-8 test applies only
    // when no encoding is named.
    if (!layout.encoding.isEmpty() && !oneByteLatin.contains(layout.encoding)) {
        const QString text = viaParser(layout.encoding, bytes);
        if (!text.isEmpty() || bytes.isEmpty())
            return text;
    }
    if (layout.encoding.isEmpty() && QByteArrayView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    // What the editor shows for such bytes.
    return vm::textfile::fromWindows1252(bytes);
}

} // namespace

QByteArray xmlDeclaredEncoding(const QByteArray& text)
{
    // \1 makes the closing quote match the opening one, and [^?] keeps the search from running
    // past the declaration's end. Without a match the capture, and so the result, is empty.
    static const QRegularExpression declaration(QStringLiteral(R"(^\s*<\?xml\s[^?]*?encoding\s*=\s*(["'])([^"']*)\1)"));
    return declaration.match(QString::fromLatin1(text.left(200))).captured(2).toLatin1();
}

QString xmlSourceLine(const QByteArray& bytes, int line, const QByteArray& readAs)
{
    if (line < 1)
        return {};
    const Layout layout = layoutOf(bytes, readAs);
    qsizetype start = 0;
    qsizetype end = 0;
    if (!lineBounds(bytes, line, layout, &start, &end))
        return {};
    QString text = decodeLine(bytes.mid(start, end - start), layout);
    // Done after decoding, when the carriage return is one character whatever the unit width.
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

}
