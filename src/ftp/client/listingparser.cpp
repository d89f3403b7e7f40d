/*
 * Turns the reply to a directory listing into a list of entries. One parser reads the UNIX and DOS
 * styles, the other the fact lines of MLSD; both split the reply into lines and build the entry's
 * names and its unsafe mark in one shared helper. A line that cannot be read goes to the failed
 * lines, of which a bounded amount is kept, and parsing goes on with the next. Nothing is stored
 * between calls.
 */
#include "ftp/client/listingparser.h"

#include "platform/text/textfile.h"

#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>

namespace vm::ftp {

namespace {

constexpr std::array<const char*, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};

bool allDigits(QByteArrayView v)
{
    // Empty text is no number, so a time such as "12:" fails on its missing minutes.
    if (v.isEmpty())
        return false;
    for (char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isMonth(QByteArrayView v)
{
    if (v.size() != 3)
        return false;
    const QByteArray lower = v.toByteArray().toLower();
    for (const char* m : kMonths)
        if (lower == m)
            return true;
    return false;
}

bool isTimeOrYear(QByteArrayView v)
{
    if (v.size() == 4)
        return allDigits(v);
    const qsizetype colon = v.indexOf(':');
    return colon > 0 && allDigits(v.first(colon)) && allDigits(v.sliced(colon + 1));
}

// A half-open range of byte offsets into the line, kept instead of text so that the parsers can
// tell where the name begins.
struct Token {
    qsizetype start;
    qsizetype end;
};

// Stops after `limit` tokens, so a long name is not split to its end. Only the blank separates; a
// tab stays part of a token.
QList<Token> tokens(const QByteArray& line, int limit)
{
    QList<Token> out;
    qsizetype i = 0;
    while (i < line.size() && out.size() < limit) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size())
            break;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        out.push_back({start, i});
    }
    return out;
}

// Keeps both forms of the name: the download walk sends the raw bytes back to the server and uses
// the decoded text on disk.
FtpEntry entryFor(const QByteArray& raw)
{
    FtpEntry e;
    e.rawName = raw;
    e.name = decodeName(raw);
    e.unsafe = isUnsafeName(raw);
    return e;
}

// "drwxr-xr-x 2 u g 4096 Jan  1 12:00 name": the name follows the single blank after the date.
bool parseUnixLine(const QByteArray& line, FtpEntry* out)
{
    const char kind = line.isEmpty() ? 0 : line[0];
    // strchr also finds the terminating zero, so a zero kind is refused first. Ten bytes are the
    // kind and the nine permission characters read below.
    if (!kind || !std::strchr("-dlLbcps", kind) || line.size() < 10)
        return false;
    const QList<Token> t = tokens(line, 10);
    // The columns before the date vary, so the month is found by its neighbours: size before it,
    // day and time or year after it. In the example above, token 5 is "Jan", which makes token 4,
    // "4096", the size.
    for (int i = 2; i + 2 < t.size(); ++i) {
        auto view = [&](int k) { return QByteArrayView(line).sliced(t[k].start, t[k].end - t[k].start); };
        if (!isMonth(view(i)) || !allDigits(view(i - 1)) || !allDigits(view(i + 1)) || !isTimeOrYear(view(i + 2)))
            continue;
        // Just one blank is skipped: further ones belong to the name.
        const qsizetype nameStart = t[i + 2].end + 1;
        if (nameStart >= line.size())
            return false;
        QByteArray name = line.mid(nameStart);
        if (kind == 'l' || kind == 'L') {
            const qsizetype arrow = name.indexOf(" -> ");
            if (arrow >= 0)
                name.truncate(arrow);
        }
        FtpEntry e = entryFor(name);
        e.type = QString(QChar::fromLatin1(kind));
        bool ok = false;
        e.size = view(i - 1).toByteArray().toLongLong(&ok);
        // The digits were checked already, so this fails on a number too large for 64 bits.
        if (!ok)
            return false;
        e.date = QString::fromLatin1(line.mid(t[i].start, t[i + 2].end - t[i].start)).simplified();
        e.permissions = permissionBits(line.mid(1, 9));
        *out = e;
        return true;
    }
    return false;
}

// "01-31-24  09:15PM       <DIR>          name" or "... 1234 name".
bool parseDosLine(const QByteArray& line, FtpEntry* out)
{
    // Three tokens are enough; the name is cut from the line itself and may contain blanks.
    const QList<Token> t = tokens(line, 3);
    if (t.size() < 3)
        return false;
    const QByteArray date = line.mid(t[0].start, t[0].end - t[0].start);
    const QByteArray time = line.mid(t[1].start, t[1].end - t[1].start);
    const QByteArray size = line.mid(t[2].start, t[2].end - t[2].start);
    // The length is tested first, which keeps the fixed positions inside the text.
    const bool dateOk = (date.size() == 8 || date.size() == 10) && date[2] == '-' && date[5] == '-';
    const bool timeOk = time.size() == 7 && time[2] == ':' && (time.endsWith("AM") || time.endsWith("PM"));
    const bool isDir = size == "<DIR>";
    if (!dateOk || !timeOk || (!isDir && !allDigits(size)))
        return false;
    qsizetype nameStart = t[2].end;
    while (nameStart < line.size() && line[nameStart] == ' ')
        ++nameStart;
    if (nameStart >= line.size())
        return false;
    FtpEntry e = entryFor(line.mid(nameStart));
    e.type = isDir ? QStringLiteral("d") : QStringLiteral("-");
    e.size = isDir ? 0 : size.toLongLong();
    e.date = QString::fromLatin1(date + ' ' + time);
    *out = e;
    return true;
}

QList<QByteArray> lines(const QByteArray& data)
{
    // A reply ending in a newline gives an empty last line, which both parsers skip.
    QList<QByteArray> out = data.split('\n');
    for (QByteArray& l : out)
        if (l.endsWith('\r'))
            l.chop(1);
    return out;
}

// A server may send any number of lines of any length: only a few, cut short, are kept.
void fail(FtpListing& listing, const QByteArray& line)
{
    listing.status = 2;
    // Counts every failed line, even those whose text is dropped, because the summary states the
    // total.
    if (++listing.failedCount > kShownFailedLines)
        return;
    // Enough bytes of each end for the characters shown, cut where no UTF-8 sequence is split.
    const qsizetype piece = kShownFailedLineLength * 4;
    QByteArray shown = line;
    if (line.size() > 2 * piece) {
        // Steps back off continuation bytes (10xxxxxx), and the tail steps forward. A split
        // sequence would make decodeName read the whole text as Windows-1252.
        qsizetype head = piece;
        while (head > 0 && (uchar(line[head]) & 0xC0) == 0x80)
            --head;
        qsizetype tail = line.size() - piece;
        while (tail < line.size() && (uchar(line[tail]) & 0xC0) == 0x80)
            ++tail;
        shown = line.left(head) + line.mid(tail);
    }
    QString text = decodeName(shown);
    if (text.size() > kShownFailedLineLength) {
        // With 80 characters allowed, 26 come from the start, one is the ellipsis and 53 come from
        // the end.
        const qsizetype head = kShownFailedLineLength / 3;
        text = text.left(head) + QChar(0x2026) + text.right(kShownFailedLineLength - head - 1);
    }
    listing.failedLines += text + QStringLiteral("\r\n");
}

// Fractions of a second are cut off: "20240131211500.123" gives "2024-01-31 21:15". A value that
// is no date is returned as received.
QString mlsdDate(const QByteArray& modify)
{
    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(modify.left(14)), QStringLiteral("yyyyMMddHHmmss"));
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString::fromLatin1(modify);
}

} // namespace

QString decodeName(const QByteArray& raw)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(raw);
    if (!utf8.hasError())
        return text;
    return vm::textfile::fromWindows1252(raw);
}

bool isUnsafeName(const QByteArray& raw)
{
    if (raw.isEmpty() || raw == "." || raw == "..")
        return true;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
    // non-ASCII name would be unsafe.
    for (char c : raw)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

int permissionBits(const QByteArray& text)
{
    int bits = 0;
    for (int i = 0; i < 9 && i < text.size(); ++i) {
        const char c = text[i];
        // Capital S and T mean the special bit without execute, so they set nothing; "rwSr--r--"
        // gives 0644.
        if (c != '-' && c != 'S' && c != 'T')
            bits |= 1 << (8 - i);
    }
    return bits;
}

QString failedLinesSummary(const FtpListing& listing)
{
    if (listing.failedCount <= kShownFailedLines)
        return listing.failedLines;
    return listing.failedLines
        + QStringLiteral("\r\n(The first %1 of %2 lines that failed.)").arg(kShownFailedLines).arg(listing.failedCount);
}

FtpListing parseList(const QByteArray& data)
{
    FtpListing listing;
    for (const QByteArray& line : lines(data)) {
        if (line.trimmed().isEmpty() || line.startsWith("total "))
            continue;
        FtpEntry e;
        // Each parser writes the entry only on success, so a failed first try leaves nothing for
        // the second.
        if (parseUnixLine(line, &e) || parseDosLine(line, &e))
            listing.entries.push_back(e);
        else
            fail(listing, line);
    }
    return listing;
}

FtpListing parseMlsd(const QByteArray& data)
{
    FtpListing listing;
    for (const QByteArray& line : lines(data)) {
        if (line.isEmpty())
            continue;
        // The first blank ends the facts; later ones belong to the name.
        const qsizetype blank = line.indexOf(' ');
        if (blank < 0 || blank + 1 >= line.size()) {
            fail(listing, line);
            continue;
        }
        FtpEntry e = entryFor(line.mid(blank + 1));
        e.type = QStringLiteral("-");
        bool skip = false;
        for (const QByteArray& fact : line.left(blank).split(';')) {
            // Cut at the first "=", so "type=OS.unix=slink:/x" keeps "OS.unix=slink:/x" as its
            // value.
            const qsizetype eq = fact.indexOf('=');
            if (eq <= 0)
                continue;
            const QByteArray key = fact.left(eq).toLower();
            const QByteArray value = fact.mid(eq + 1);
            if (key == "type") {
                const QByteArray v = value.toLower();
                skip = v == "cdir" || v == "pdir";
                if (v == "dir")
                    e.type = QStringLiteral("d");
                else if (v.startsWith("os.unix=slink") || v.startsWith("os.unix=symlink"))
                    e.type = QStringLiteral("l");
            } else if (key == "size" || key == "sizd") {
                e.size = value.toLongLong();
            } else if (key == "modify") {
                e.date = mlsdDate(value);
            } else if (key == "unix.mode") {
                // Read as octal, keeping the nine permission bits: "1755" gives 0755.
                e.permissions = value.toInt(nullptr, 8) & 0777;
            }
        }
        if (!skip)
            listing.entries.push_back(e);
    }
    return listing;
}

}
