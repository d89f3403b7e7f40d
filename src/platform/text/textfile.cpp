#include "platform/text/textfile.h"

#include "platform/files/failure.h"
#include "platform/files/linkrule.h"
#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"
#include "platform/text/charsetdeclarations.h"
#include "platform/text/charsets.h"
#include "platform/text/memorybudget.h"
#include "platform/text/pagetext.h"
#include "platform/text/utf8held.h"
#include "platform/text/utf8.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

namespace vm::textfile {
namespace {

// 0x80..0x9F of Windows-1252; the five bytes it leaves undefined map to the C1 control of
// the same number so every byte survives a load and save.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t cp1252ToUnicode(uchar byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? kHighControls[byte - 0x80] : char16_t(byte);
}

int unicodeToCp1252(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < int(kHighControls.size()); ++i)
        if (kHighControls[i] == ch)
            return 0x80 + i;
    return -1;
}

// UTF-16 <-> the editor's UTF-8. A surrogate without its partner has no UTF-8 form; it
// travels as the three-byte form of its code unit (ED A0..BF xx), which the editor keeps as
// it is, and comes back as the same unit. A U+FEFF at the start is text, not a mark.
QByteArray utf16ToUtf8(const QByteArray& body, bool le)
{
    const qsizetype units = body.size() / 2;
    const auto unit = [&](qsizetype i) {
        const uchar a = uchar(body[2 * i]);
        const uchar b = uchar(body[2 * i + 1]);
        return le ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
    };
    QByteArray out;
    out.reserve(body.size() * 3 / 2);
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (QChar::isHighSurrogate(u) && i + 1 < units && QChar::isLowSurrogate(unit(i + 1))) {
            utf8::append(out, QChar::surrogateToUcs4(u, unit(i + 1)));
            ++i;
        } else {
            utf8::append(out, u);
        }
    }
    return out;
}

char* putUtf16(char* out, char16_t u, bool le)
{
    *out++ = char(le ? (u & 0xFF) : (u >> 8));
    *out++ = char(le ? (u >> 8) : (u & 0xFF));
    return out;
}

QByteArray utf8ToUtf16(const QByteArray& utf8, bool le, QByteArrayView bom)
{
    // Two bytes for each byte at most (a unit for one byte, two for four): written in place, after
    // the BOM, so that the page's bytes are made once (a BOM joined after would copy them again).
    QByteArray out(bom.size() + utf8.size() * 2, Qt::Uninitialized);
    char* dst = std::copy(bom.begin(), bom.end(), out.data());
    const auto* p = reinterpret_cast<const uchar*>(utf8.constData());
    const auto* end = p + utf8.size();
    while (p < end) {
        const uchar c = *p;
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0 && end - p > extra;
        for (int i = 1; ok && i <= extra; ++i) {
            ok = (p[i] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            dst = putUtf16(dst, 0xFFFD, le);   // the editor never holds such bytes
            ++p;
            continue;
        }
        if (cp >= 0x10000) {
            dst = putUtf16(dst, QChar::highSurrogate(cp), le);
            dst = putUtf16(dst, QChar::lowSurrogate(cp), le);
        } else {
            dst = putUtf16(dst, char16_t(cp), le);
        }
        p += extra + 1;
    }
    out.truncate(dst - out.constData());
    return out;
}

QString tr(const char* text) { return QCoreApplication::translate("TextFile", text); }

// What the open says of a file that holds the range held bytes are kept in, and a way in of such text.
QString heldRangeRefusal()
{
    return tr("The text holds characters from U+%1 to U+%2, which this editor uses for bytes that "
              "a charset gives no character; it cannot be edited without changing them.")
        .arg(QString::number(uint(charsets::kHeldBase), 16).toUpper(),
             QString::number(uint(charsets::kHeldEnd - 1), 16).toUpper());
}

// Whether browsers read a page whose deciding label is `label` as UTF-8: a UTF-8 label, a UTF-16
// one (bytes that spell it in ASCII are not UTF-16: browsers take UTF-8), or none at all in XML.
bool readsAsUtf8(QStringView label, charsets::Reading reading)
{
    const QByteArray encoding = charsets::encodingForLabel(label);
    return encoding == "UTF-8" || encoding == "UTF-16LE" || encoding == "UTF-16BE"
           || (label.isEmpty() && reading == charsets::Reading::Xml);
}

// Format::keptFrom of a page read as UTF-8 that holds bytes which are not.
const QByteArray kUtf8Charset("UTF-8");

bool keepsStrayBytes(const Format& format)
{
    return format.encoding == Encoding::Utf8 && format.keptFrom == kUtf8Charset;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEBom("\xFF\xFE", 2);
const QByteArray kUtf16BEBom("\xFE\xFF", 2);
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = cp1252ToUnicode(uchar(bytes[i]));
    return out;
}

QByteArray toWindows1252(const QString& text, bool* lossless)
{
    // A byte for each unit at most: written in place, not appended one at a time.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = unicodeToCp1252(text[i].unicode());
        if (b >= 0) {
            *dst++ = char(b);
            continue;
        }
        all = false;
        *dst++ = '?';
        // A surrogate pair is one character and becomes one '?'.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    out.truncate(dst - out.constData());
    if (lossless)
        *lossless = all;
    return out;
}

LineEnd firstLineEnd(const QByteArray& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            return LineEnd::LF;
        if (text[i] == '\r')
            return (i + 1 < text.size() && text[i + 1] == '\n') ? LineEnd::CRLF : LineEnd::CR;
    }
    return LineEnd::LF;
}

QByteArray lineEndBytes(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::CRLF: return QByteArrayLiteral("\r\n");
    case LineEnd::CR: return QByteArrayLiteral("\r");
    case LineEnd::LF: break;
    }
    return QByteArrayLiteral("\n");
}

Decoded decodeAs(const QByteArray& bytes, const Format& format, qsizetype* held)
{
    Decoded d;
    d.format = format;
    qsizetype kept = 0;
    switch (format.encoding) {
    case Encoding::Named:
        charsets::toUtf8(format.charset, bytes, &d.utf8, &kept, &d.format.forms);
        d.format.keptFrom = kept > 0 ? format.charset : QByteArray();
        break;
    case Encoding::Utf8: {
        const QByteArrayView body = QByteArrayView(bytes).sliced(format.bom ? kUtf8Bom.size() : 0);
        const bool valid = charsets::utf8held::isValid(body);
        d.utf8 = valid ? QByteArray(format.bom ? bytes.mid(kUtf8Bom.size()) : bytes) : charsets::utf8held::read(body, &kept);
        d.format.keptFrom = valid ? QByteArray() : kUtf8Charset;
        break;
    }
    case Encoding::Windows1252:
        d.utf8 = fromWindows1252(bytes).toUtf8();
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        d.utf8 = utf16ToUtf8(bytes.mid(format.bom ? 2 : 0), format.encoding == Encoding::Utf16LE);
        break;
    }
    d.format.lineEnd = firstLineEnd(d.utf8);
    if (held)
        *held = kept;
    return d;
}

namespace {
// The format bytes are read in, and whether they are valid UTF-8 as they are.
struct Reading {
    Format format;
    bool validUtf8 = false;
};

Reading readingOf(const QByteArray& bytes, QStringView fileName)
{
    Reading r;
    if (bytes.startsWith(kUtf16LEBom) || bytes.startsWith(kUtf16BEBom)) {
        r.format.encoding = bytes.startsWith(kUtf16LEBom) ? Encoding::Utf16LE : Encoding::Utf16BE;
        r.format.bom = true;
        return r;
    }
    const bool utf8 = r.validUtf8 = charsets::utf8held::isValid(bytes);
    // Browsers read a page with a BOM, or that says UTF-8, as UTF-8 whatever it holds.
    const bool bom = bytes.startsWith(kUtf8Bom);
    bool readAsUtf8 = utf8 || bom;
    bool guessed = false;
    if (!bom && (!utf8 || bytes.contains('\x1B'))) {
        // The declaration is ASCII in every charset it may name.
        const charsets::Reading reading = charsets::readingOf(fileName);
        const QString label = charsets::labelToReadBy(bytes, reading);
        readAsUtf8 = utf8 || readsAsUtf8(label, reading);
        const Format named = formatForLabel(label);
        // 7-bit Japanese: only its declaration tells it from ASCII.
        if (named.encoding == Encoding::Named && (!utf8 || named.charset == "ISO-2022-JP")) {
            r.format = named;
            return r;
        }
        // Bytes that name no charset are detected as browsers detect a file's: UTF-8 when they
        // are but for stray bytes, else Windows-1252, a guess.
        if (!utf8 && charsets::encodingForLabel(label).isEmpty()) {
            readAsUtf8 = readAsUtf8 || charsets::utf8held::mostlyUtf8(bytes);
            guessed = !readAsUtf8;
        }
    }
    r.format.encoding = readAsUtf8 ? Encoding::Utf8 : Encoding::Windows1252;
    r.format.bom = bom;
    r.format.guessed = guessed;
    return r;
}
}

Format readingFormat(const QByteArray& bytes, QStringView fileName)
{
    return readingOf(bytes, fileName).format;
}

bool keepsAsciiBytes(const Format& format)
{
    switch (format.encoding) {
    case Encoding::Utf8:
    case Encoding::Windows1252: return true;
    case Encoding::Named: return charsets::keepsAsciiBytes(format.charset);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: break;
    }
    return false;
}

bool decode(const QByteArray& bytes, Decoded* out, QString* error, QStringView fileName)
{
    const bool utf16 = bytes.startsWith(kUtf16LEBom) || bytes.startsWith(kUtf16BEBom);
    if (utf16 && bytes.size() % 2 != 0) {
        if (error)
            *error = tr("The file is not valid UTF-16: it has an odd number of bytes.");
        return false;
    }
    if (!utf16 && bytes.contains('\0')) {
        if (error)
            *error = tr("The file holds NUL bytes; it looks like a binary file, not text.");
        return false;
    }
    const Reading reading = readingOf(bytes, fileName);
    Decoded d;
    qsizetype held = 0;   // bytes the charset read gives no character
    if (reading.format.encoding == Encoding::Utf8 && reading.validUtf8) {
        d.format = reading.format;   // the bytes as they are, not read again
        d.utf8 = reading.format.bom ? bytes.mid(kUtf8Bom.size()) : bytes;
    } else {
        d = decodeAs(bytes, reading.format, &held);
    }
    // The characters that hold such bytes are the text's own only where the reading made them:
    // one the file itself holds would be saved as a box.
    if (charsets::countHeld(d.utf8).characters != held) {
        if (error)
            *error = heldRangeRefusal();
        return false;
    }
    d.format.lineEnd = firstLineEnd(d.utf8);
    *out = std::move(d);
    return true;
}

QString outsideTextRefusal(QStringView text)
{
    return charsets::holdsHeld(text) ? heldRangeRefusal() : QString();
}

Format formatForLabel(QStringView label)
{
    Format format;
    const QByteArray encoding = charsets::encodingForLabel(label);
    if (encoding == "windows-1252") {
        format.encoding = Encoding::Windows1252;
    } else if (charsets::isConvertible(encoding)) {
        format.encoding = Encoding::Named;
        format.charset = encoding;
    }
    return format;
}

Format utf8Instead(const Format& format)
{
    Format utf8;
    utf8.lineEnd = format.lineEnd;
    utf8.keptFrom = format.keptFrom;
    return utf8;
}

qsizetype keptBytesReplaced(const QByteArray& utf8, const Format& format)
{
    const bool unicode = format.encoding != Encoding::Windows1252 && format.encoding != Encoding::Named;
    return unicode && !keepsStrayBytes(format) ? charsets::countHeld(utf8).sequences : 0;
}

Format formatToWrite(const Format& read, bool fromFile, QStringView labelWhenRead, QStringView labelNow)
{
    const bool changed = !labelNow.isEmpty()
                         && charsets::encodingForLabel(labelNow) != charsets::encodingForLabel(labelWhenRead);
    if (fromFile && !changed)
        return read;
    Format format = read;
    const Format declared = formatForLabel(labelNow);
    format.encoding = declared.encoding;
    format.charset = declared.charset;
    format.forms = {};
    format.bom = false;
    format.guessed = false;
    return format;
}

QString readNotice(const QString& path, const Format& read, QStringView declaredLabel)
{
    const bool unicode = read.encoding == Encoding::Utf8 || read.bom;
    if (declaredLabel.isEmpty() && !unicode && charsets::readingOf(path) == charsets::Reading::Xml)
        return tr("%1 is read as XML, which takes its charset from an XML declaration, never from a meta element. "
                  "It has none, so browsers read it as UTF-8, but its bytes are not UTF-8: browsers show an encoding error. "
                  "It was read as %2, and its bytes are saved back as they were; declare %2 in an XML declaration, "
                  "or save it as UTF-8, for browsers to show it.")
            .arg(path, encodingName(read));
    if (keepsStrayBytes(read) && charsets::readingOf(path) == charsets::Reading::Xml)
        return tr("%1 is read as XML, in UTF-8, but holds bytes that are not UTF-8: browsers show an encoding error. "
                  "They are shown as boxes and saved back as they were; remove them for browsers to show it.")
            .arg(path);
    const QByteArray encoding = charsets::encodingForLabel(declaredLabel);
    const Format declared = formatForLabel(declaredLabel);
    const bool known = encoding == "UTF-8" || declared.encoding != Encoding::Utf8;
    if (!known || read.bom || (declared.encoding == read.encoding && declared.charset == read.charset))
        return {};
    const QString name = encodingName(declared);
    if (read.encoding == Encoding::Utf8)
        return tr("%1 declares the charset %2, but its bytes are UTF-8: it was read as UTF-8 and is saved so. "
                  "Browsers read it as %2; change its declaration to utf-8 for them to show it as it shows here.")
            .arg(path, name);
    return tr("%1 declares the charset %2, but its bytes do not read as %2 and back unchanged: it was read as %3, "
              "and its bytes are saved back as they were.")
        .arg(path, name, encodingName(read));
}

QString encodingName(const Format& format)
{
    switch (format.encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case Encoding::Windows1252: return QStringLiteral("Windows-1252");
    case Encoding::Named: break;
    }
    return QString::fromLatin1(format.charset);
}

namespace {
// Whether the format is a charset that may lack a form for a character.
bool mayLack(const Format& format)
{
    return format.encoding == Encoding::Windows1252 || format.encoding == Encoding::Named;
}

// Plain ASCII every charset holds; the shifts (ESC, SO, SI) that ISO-2022-JP reserves are checked.
bool plainAscii(const QByteArray& utf8)
{
    return std::all_of(utf8.cbegin(), utf8.cend(),
                       [](char c) { return uchar(c) < 0x80 && c != '\x1B' && c != '\x0E' && c != '\x0F'; });
}
}

bool canEncode(const QByteArray& utf8, const Format& format)
{
    return !mayLack(format) || plainAscii(utf8) || encodeChecked(utf8, format).lossless;
}

Encoded encodeChecked(const QByteArray& utf8, const Format& format)
{
    Encoded out;
    if (format.encoding == Encoding::Named)
        out.bytes = charsets::fromUtf8(format.charset, utf8, &out.lossless, format.forms);
    else if (format.encoding == Encoding::Windows1252)
        out.bytes = toWindows1252(pagetext::text(utf8), &out.lossless);
    else
        out.bytes = encode(utf8, format);
    out.lossless = out.lossless || !mayLack(format) || plainAscii(utf8);
    return out;
}

QByteArray encode(const QByteArray& utf8, const Format& format)
{
    // Unicode holds what browsers showed for a kept byte.
    const auto shown = [&] {
        return charsets::withHeldAs(utf8, "\xEF\xBF\xBD");
    };
    switch (format.encoding) {
    case Encoding::Utf8: {
        // A page read as UTF-8 gets its own stray bytes back; any other took U+FFFD for them.
        const QByteArray body = keepsStrayBytes(format) ? charsets::utf8held::write(utf8) : shown();
        return format.bom ? kUtf8Bom + body : body;
    }
    case Encoding::Windows1252:
        return toWindows1252(pagetext::text(utf8));
    case Encoding::Named:
        return charsets::fromUtf8(format.charset, utf8, nullptr, format.forms);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool le = format.encoding == Encoding::Utf16LE;
        const QByteArrayView bom = le ? QByteArrayView(kUtf16LEBom) : QByteArrayView(kUtf16BEBom);
        return utf8ToUtf16(shown(), le, format.bom ? bom : QByteArrayView());
    }
    }
    return utf8;
}

namespace {
constexpr qsizetype kPiece = qsizetype(4) << 20;
// Lines are counted in pieces that stay in the processor's cache.
constexpr qsizetype kScanPiece = qsizetype(256) << 10;

// One read of at most `room` bytes, again when a signal broke it off; -1 on failure.
ssize_t readSome(int fd, char* into, qsizetype room)
{
    ssize_t n = 0;
    do
        n = ::read(fd, into, size_t(room));
    while (n < 0 && errno == EINTR);
    return n;
}

// Tells `progress`; false, with errno ECANCELED, when it stops the read.
bool goOn(const Progress& progress, qint64 done, qint64 total)
{
    if (!progress || progress(done, total))
        return true;
    errno = ECANCELED;
    return false;
}

// The longest line of what `fd` holds, read in pieces from its start without keeping them;
// false when `progress` stopped it or the read failed (errno set).
bool scanLongestLine(int fd, qint64 size, qint64* longest, const Progress& progress)
{
    memorybudget::LongestLine lines;
    QByteArray piece(kScanPiece, Qt::Uninitialized);
    qint64 done = 0;
    for (ssize_t n; (n = readSome(fd, piece.data(), piece.size())) != 0;) {
        if (n < 0)
            return false;
        lines.add(piece.constData(), n);
        done += n;
        if (!goOn(progress, done, 2 * size))
            return false;
    }
    *longest = lines.longest();
    return ::lseek(fd, 0, SEEK_SET) == 0;
}

// Reads `fd` to its end in pieces (a file that grows meanwhile is read whole); false when
// `progress` stopped it (errno ECANCELED) or the read failed.
bool readInPieces(int fd, qint64 size, QByteArray* bytes, const Progress& progress)
{
    QByteArray out;
    qsizetype used = 0;
    try {
        out.resize(qsizetype(size) + 1);
        for (ssize_t n; (n = readSome(fd, out.data() + used, std::min(out.size() - used, kPiece))) != 0;) {
            if (n < 0)
                return false;
            used += n;
            if (!goOn(progress, size + used, 2 * size))
                return false;
            if (used == out.size())
                out.resize(out.size() * 2);
        }
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    out.truncate(used);
    *bytes = std::move(out);
    return true;
}
}

bool readFile(const QString& path, Decoded* out, QString* error)
{
    return readFile(path, out, error, Progress());
}

bool readFile(const QString& path, Decoded* out, QString* error, const Progress& progress)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (error)
            *error = tr("The file %1 does not exist.").arg(path);
        return false;
    }
    if (info.isDir()) {
        if (error)
            *error = tr("%1 is a folder, not a file.").arg(path);
        return false;
    }
    // A file that cannot fit even as short lines is refused unread, however large it is.
    if (QString why = memorybudget::documentRefusal(path, info.size(), 0); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    QString why;
    struct stat st {};
    const int fd = regularfile::open(path, O_RDONLY, &why, &st);
    if (fd < 0) {
        if (error)
            *error = tr("Cannot open %1: %2").arg(path, why);
        return false;
    }
    // What was opened may not be what was looked at; and its longest line, found before the
    // file is held, says what it needs.
    qint64 longest = 0;
    bool read = scanLongestLine(fd, st.st_size, &longest, progress);
    if (QString why = read ? memorybudget::documentRefusal(path, st.st_size, longest) : QString(); !why.isEmpty()) {
        ::close(fd);
        if (error)
            *error = why;
        return false;
    }
    QByteArray bytes;
    read = read && readInPieces(fd, st.st_size, &bytes, progress);
    const int readErrno = errno;
    ::close(fd);
    if (!read) {
        if (error)
            *error = readErrno == ECANCELED ? QString()
                     : readErrno == ENOMEM  ? tr("The file %1 is too large to load into memory.").arg(path)
                                            : tr("Cannot read %1: %2").arg(path, errnoText(readErrno));
        return false;
    }
    QString reason;
    if (!decode(bytes, out, &reason, path)) {
        if (error)
            *error = tr("Cannot open %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

bool canSave(const QString& path, QString* target, QString* reason)
{
    // The user's own links are saved through; a link of another user, at any part of the
    // path, is refused by the path rule.
    linkrule::Place place;
    QString why;
    if (!linkrule::resolve(path, &place, &why)) {
        if (target)
            *target = path;
        if (reason)
            *reason = why;
        return false;
    }
    why = savefile::refusalAt(place.folder.fd(), place.name);
    if (target)
        *target = place.path();
    if (reason)
        *reason = why;
    return why.isEmpty();
}

namespace {
// canSave, with the reason as a save reports it.
bool saveTarget(const QString& path, QString* target, QString* error)
{
    QString reason;
    if (canSave(path, target, &reason))
        return true;
    if (error)
        *error = tr("Cannot save %1: %2.").arg(path, reason);
    return false;
}
}

bool writeAs(writers::Writer writer, const QString& path, const QByteArray& bytes, const QString& source, QString* error)
{
    QString target;
    if (!saveTarget(path, &target, error))
        return false;
    struct stat st {};
    const bool known = !source.isEmpty() && ::stat(QFile::encodeName(source).constData(), &st) == 0;
    QString reason;
    if (!savefile::writeAs(writer, target, bytes, known ? std::optional(st.st_mode) : std::nullopt, &reason)) {
        if (error)
            *error = tr("Cannot save %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeAs(writers::Writer::PageSave, path, bytes, QString(), error);
}

bool writeCopyAtomic(const QString& path, const QByteArray& bytes, const QString& source, QString* error)
{
    // A copy of an untitled page is still a copy: no wider than the user's default.
    return writeAs(writers::Writer::Template, path, bytes, source, error);
}

bool writeFilesAs(writers::Writer writer, const QList<savefile::FileBytes>& files, QString* error, int* failed)
{
    QList<savefile::FileBytes> targets = files;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (!saveTarget(files.at(i).target, &targets[i].target, error)) {
            if (failed)
                *failed = int(i);
            return false;
        }
    }
    QString reason;
    int index = 0;
    if (!savefile::writeSetAs(writer, targets, &reason, &index)) {
        if (error)
            *error = tr("Cannot save %1: %2").arg(files.at(index).target, reason);
        if (failed)
            *failed = index;
        return false;
    }
    return true;
}

bool writeFilesAtomic(const QList<savefile::FileBytes>& files, QString* error, int* failed)
{
    return writeFilesAs(writers::Writer::PageSave, files, error, failed);
}

bool readText(const QString& path, QString* text, Format* format, QString* error)
{
    Decoded d;
    if (!readFile(path, &d, error))
        return false;
    *text = pagetext::text(d.utf8);
    if (format)
        *format = d.format;
    return true;
}

bool writeText(const QString& path, const QString& text, const Format& format, QString* error)
{
    return writeFileAtomic(path, encode(text.toUtf8(), format), error);
}
}
