/*
 * Checks the conversion between legacy charsets and UTF-8 both ways, with Chromium's reading as
 * the measure. Fixture files give the expected character of single bytes and a digest for each row
 * of multi-byte codes, and one test opens saved pages in a headless Chromium. Bytes that are no
 * character are held as code points of a range of their own; where several codes read as one
 * character, Forms notes which were met. Many tests go from bytes through toUtf8() to fromUtf8()
 * and expect the same bytes back, for which the Forms filled by the first call must reach the
 * second.
 */
#include "platform/text/charsets.h"
#include "platform/text/textfile.h"

#include "support/childprocess.h"
#include "support/testhome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <bit>

using namespace vm;

namespace {
// Chromium's reading of each byte of each single-byte charset: the code point, -1 for none.
QList<QPair<QByteArray, QList<int>>> chromiumReading()
{
    // Returned empty when the fixture cannot be opened; the count checked in
    // everyByteAsChromiumReadsIt_data() turns that into a failure instead of a test without rows.
    QList<QPair<QByteArray, QList<int>>> tables;
    QFile file(test::fixture("platform/charsets-chromium.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return tables;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A line without a space names a charset and opens its table; the lines of cells after it
        // are added to the last table opened. A name therefore has to come before the first cells.
        if (!line.contains(' ')) {
            tables.append({line, {}});
            continue;
        }
        // Cells are hexadecimal code points, and a table may spread them over several lines.
        for (const QByteArray& cell : line.split(' '))
            tables.last().second.append(cell == "-" ? -1 : cell.toInt(nullptr, 16));
    }
    return tables;
}

// The code points of the text, in hex.
QString heldText(char32_t held)
{
    // A code point above U+FFFF becomes two UTF-16 units here, which one QChar could not hold.
    return QString::fromUcs4(&held, 1);
}

// Goes through UCS-4 so that a surrogate pair counts as one point. Lower case without padding is
// also what toString(16) gives in the script of chromiumReadsWhatIsSaved(), whose output is
// compared with this.
QString hexPoints(const QString& text)
{
    QStringList points;
    for (const char32_t cp : text.toUcs4())
        points << QString::number(cp, 16);
    return points.join(' ');
}

QByteArray utf8Of(int codePoint)
{
    // Takes a real code point only; the caller has to sort out the -1 of an undefined byte first.
    const char32_t cp = char32_t(codePoint);
    return QString::fromUcs4(&cp, 1).toUtf8();
}

// Chromium's reading of each multi-byte charset, a row of codes at a time: row -> "count digest".
using Rows = QMap<QByteArray, QByteArray>;
QList<QPair<QByteArray, Rows>> chromiumRows()
{
    QList<QPair<QByteArray, Rows>> charsets;
    QFile file(test::fixture("platform/multibyte-chromium.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return charsets;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Only the first space divides: before it stands the row's key, behind it the count and
        // the digest, kept as one text for comparison with what everyCodeAsChromiumReadsIt()
        // builds.
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            charsets.append({line, {}});
        else
            charsets.last().second.insert(line.left(space), line.mid(space + 1));
    }
    return charsets;
}

// Every code of a multi-byte charset the tables were made from, in rows: single bytes, then
// each lead's codes (gb18030's four-byte ones by their first two bytes).
QMap<QByteArray, QList<QByteArray>> multiByteCodes(const QByteArray& encoding)
{
    // The order of the codes within a row matters as much as their choice, since a row is checked
    // by one digest over all its cells. Changing a loop below breaks the match with the fixture
    // even when each code is still read correctly.
    QMap<QByteArray, QList<QByteArray>> rows;
    for (int b = 0x80; b < 0x100; ++b)
        rows["-"].append(QByteArray(1, char(b)));
    // The pairs are first and last byte, both included. prefix is a fixed byte before the lead,
    // used for the three-byte codes of EUC-JP.
    struct Range {
        QByteArray prefix;
        QList<QPair<int, int>> leads, trails;
    };
    const QList<QPair<int, int>> all = {{0x81, 0xFE}};
    QList<Range> ranges;
    // 31 + 29 leads, each with 63 + 125 = 188 trails. 0x7F is left out of the trails.
    if (encoding == "Shift_JIS")
        ranges = {{{}, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}}};
    else if (encoding == "EUC-JP")
        ranges = {{{}, {{0x8E, 0x8E}, {0xA1, 0xFE}}, {{0xA1, 0xFE}}}, {"\x8F", {{0xA1, 0xFE}}, {{0xA1, 0xFE}}}};
    else if (encoding == "gb18030")
        ranges = {{{}, all, {{0x40, 0x7E}, {0x80, 0xFE}}}};
    else if (encoding == "Big5")
        ranges = {{{}, all, {{0x40, 0x7E}, {0xA1, 0xFE}}}};
    else
        ranges = {{{}, all, {{0x41, 0xFE}}}};
    for (const Range& range : ranges)
        for (const auto& [leadLow, leadHigh] : range.leads)
            for (int lead = leadLow; lead <= leadHigh; ++lead)
                for (const auto& [low, high] : range.trails)
                    for (int trail = low; trail <= high; ++trail) {
                        // The key is the code without its last byte, in hex capitals: prefix 0x8F,
                        // lead 0xB0 and trail 0xA1 put the code 8F B0 A1 in the row 8FB0.
                        const QByteArray row = range.prefix + char(lead);
                        rows[row.toHex().toUpper()].append(row + char(trail));
                    }
    // Four-byte codes, 126 * 10 = 1260 to a row. The key joins the first two bytes, so 0x81 and
    // 0x30 give 8130; with four digits it cannot meet the two-digit key of a two-byte row.
    if (encoding == "gb18030")
        for (int a = 0x81; a <= 0x84; ++a)
            for (int b = 0x30; b <= 0x39; ++b)
                for (int c = 0x81; c <= 0xFE; ++c)
                    for (int d = 0x30; d <= 0x39; ++d)
                        rows[QByteArray::number((a << 8) | b, 16).toUpper()].append(QByteArray(1, char(a)) + char(b) + char(c) + char(d));
    return rows;
}
}

// Tests that read a fixture first check that it is complete, and tests of fromUtf8() preset the
// lossless flag to the wrong answer where both answers are possible, so that a flag left unset is
// noticed.
class CharsetsTest : public QObject {
    Q_OBJECT
private slots:
    void everyByteAsChromiumReadsIt_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QList<int>>("reading");
        const auto tables = chromiumReading();
        // Without this check a missing fixture would leave the test without rows.
        QVERIFY2(tables.size() == 28, "the expected tables are missing or short");
        for (const auto& [encoding, reading] : tables)
            QTest::newRow(encoding.constData()) << encoding << reading;
    }

    // Each byte on its own, then every byte that is a character in one page: read as Chromium
    // reads it, and written back unchanged.
    void everyByteAsChromiumReadsIt()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QList<int>, reading);
        // Has to hold before the loop below reads reading[b] for each byte.
        QCOMPARE(reading.size(), 256);
        // The encoding's own name must work as a label and lead back to itself, as the page
        // further down declares the charset by that name.
        QCOMPARE(charsets::encodingForLabel(QString::fromLatin1(encoding)), encoding);
        const textfile::Format format = textfile::formatForLabel(QString::fromLatin1(encoding));
        QByteArray bytes;
        QByteArray text;
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            QByteArray read;
            // windows-1252 goes through a function of its own that reports no failure, so the
            // comma expression sets read and yields true. For the others, toUtf8() called without
            // a place for held bytes tells whether the byte is a character.
            const bool isCharacter = encoding == "windows-1252" ? (read = textfile::fromWindows1252(byte).toUtf8(), true)
                                                                : charsets::toUtf8(encoding, byte, &read);
            const QByteArray expected = reading[b] < 0 ? QByteArray() : utf8Of(reading[b]);
            // Text and verdict are both compared: a byte that is no character must be refused and
            // must leave read empty as well.
            if (read != expected || isCharacter != (reading[b] >= 0))
                QFAIL(qPrintable(QStringLiteral("byte %1 reads as %2, Chromium reads %3")
                                     .arg(b, 2, 16, QChar('0'))
                                     .arg(isCharacter ? QString::fromLatin1(read.toHex(' ')) : QStringLiteral("nothing"),
                                          expected.isEmpty() ? QStringLiteral("nothing") : QString::fromLatin1(expected.toHex(' ')))));
            if (b > 0 && reading[b] >= 0) {   // a NUL byte makes a file binary
                bytes += byte;
                text += expected;
            }
        }
        // The whole page: the declaration's charset decides, every character is written back as its byte.
        const QByteArray meta = "<meta charset=\"" + encoding + "\">";
        textfile::Decoded decoded;
        QVERIFY(textfile::decode(meta + bytes, &decoded));
        // The name shown differs from the encoding's name for windows-1252 alone, by its capital
        // W.
        QCOMPARE(textfile::encodingName(decoded.format).toLatin1(), encoding == "windows-1252" ? "Windows-1252" : encoding);
        QCOMPARE(decoded.utf8, meta + text);
        // Asked with the format made from the label, while the line below writes with the one
        // decode() found, so both ways to a format are tried.
        QVERIFY(textfile::canEncode(decoded.utf8, format));
        QCOMPARE(textfile::encode(decoded.utf8, decoded.format), meta + bytes);
    }

    void everyCodeAsChromiumReadsIt_data()
    {
        // encoding is what gets converted, and table names the charset whose codes are listed.
        // They differ for GBK, which is run over the codes and rows of gb18030, four-byte ones
        // included.
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<Rows>("rows");
        const auto charsets = chromiumRows();
        QVERIFY2(charsets.size() == 5, "the expected multi-byte rows are missing or short");
        for (const auto& [encoding, rows] : charsets) {
            QTest::newRow(encoding.constData()) << encoding << encoding << rows;
            if (encoding == "gb18030")
                QTest::newRow("GBK") << QByteArray("GBK") << encoding << rows;   // the same decoder
        }
    }

    // Each code on its own, as Chromium reads it (a row of codes at a time, against the digest of
    // Chromium's reading of the row), and written back as the same code.
    void everyCodeAsChromiumReadsIt()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, table);
        QFETCH(Rows, rows);
        const QMap<QByteArray, QList<QByteArray>> codes = multiByteCodes(table);
        // Both key lists are sorted, as they come from a QMap. Their equality shows that no row of
        // the fixture goes untested and none is tested without an expected value.
        QCOMPARE(QList<QByteArray>(codes.keyBegin(), codes.keyEnd()), rows.keys());
        QStringList differ;
        for (auto row = codes.cbegin(); row != codes.cend(); ++row) {
            QByteArrayList cells;
            int characters = 0;
            for (const QByteArray& code : row.value()) {
                QByteArray utf8;
                qsizetype held = 0;
                // New for each code. It notes which code the character was read from; without it
                // fromUtf8() could choose another code of the same character, and the comparison
                // below would fail.
                charsets::multibyte::Forms forms;
                // With a place for held bytes given, toUtf8() has to succeed for invalid codes as
                // well and count them in held.
                QVERIFY(charsets::toUtf8(encoding, code, &utf8, &held, &forms));
                bool lossless = false;
                // The comparison stands first because the call in it sets lossless. An invalid
                // code has to come back unchanged too.
                if (charsets::fromUtf8(encoding, utf8, &lossless, forms) != code || !lossless)
                    differ << QStringLiteral("%1 is written back as %2")
                                  .arg(QString::fromLatin1(code.toHex()),
                                       QString::fromLatin1(charsets::fromUtf8(encoding, utf8, nullptr, forms).toHex()));
                QStringList points;
                for (const char32_t cp : QString::fromUtf8("." + utf8).mid(1).toUcs4())   // a U+FEFF first is text
                    points << QString::number(cp, 16).toUpper();
                // One cell a code: a dash when something in it was held, else its code points,
                // joined by commas when one code reads as several.
                cells << (held > 0 ? QByteArray("-") : points.join(',').toLatin1());
                characters += held == 0;
            }
            // The first 16 hex digits of the SHA-1 over the cells, which together with the count
            // has the form of the fixture's text for the row.
            const QByteArray digest = QCryptographicHash::hash(cells.join(' '), QCryptographicHash::Sha1).toHex().left(16);
            const QByteArray got = QByteArray::number(characters) + ' ' + digest;
            // The digest cannot tell which code differs. When the two counts in the message are
            // equal, the row has as many characters as it should, but other ones.
            if (got != rows.value(row.key()))
                differ << QStringLiteral("row %1: %2 characters, Chromium %3")
                              .arg(QString::fromLatin1(row.key()), QString::number(characters),
                                   QString::fromLatin1(rows.value(row.key()).split(' ').first()));
        }
        // Checked once after the last row, so that one run lists each row that differs.
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));
    }

    // Every character of each charset, saved in a page that declares it, as Chromium reads
    // the saved page.
    void chromiumReadsWhatIsSaved()
    {
        QTemporaryDir dir;
        QStringList expected;
        QByteArray frames;
        for (const auto& [encoding, reading] : chromiumReading()) {
            QString text;
            // Starts at 0x80: the ASCII half would bring '<' and '&' into the paragraph, where
            // they would be read as markup.
            for (int b = 0x80; b < reading.size(); ++b)
                if (reading[b] >= 0)
                    text += QChar(char16_t(reading[b]));
            // Still UTF-8 at this point, although it declares the other charset; encode() below
            // makes the bytes agree with the declaration.
            const QByteArray page = "<!DOCTYPE html><meta charset=\"" + encoding + "\"><p id=t>" + text.toUtf8() + "</p>";
            const textfile::Format format = textfile::formatForLabel(QString::fromLatin1(encoding));
            QFile file(QDir(dir.path()).filePath(encoding + ".html"));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(textfile::encode(page, format)) > 0);
            // Closing writes out what is buffered, before the browser opens the file.
            file.close();
            // The frames and the expected lines are added in the same order, so they can be
            // compared by index below.
            frames += "<iframe src=\"" + encoding + ".html\"></iframe>";
            expected << encoding + ": " + hexPoints(text);
        }
        const QString harness = QDir(dir.path()).filePath("harness.html");
        QFile file(harness);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The load event waits for the frames, so their text is complete when the script collects
        // it. It writes one line per frame, the name, a colon and the code points, in the form of
        // the lines in expected.
        file.write("<!DOCTYPE html><pre id=results></pre>" + frames + R"(<script>
window.onload = () => {
  const rows = [...document.querySelectorAll("iframe")].map(frame =>
      frame.getAttribute("src").replace(".html", "") + ": "
      + [...frame.contentDocument.getElementById("t").textContent].map(c => c.codePointAt(0).toString(16)).join(" "));
  document.getElementById("results").textContent = rows.join("\n");
};
</script>)");
        file.close();
        // The harness reads into its frames, which Chromium refuses between local files unless
        // file access is allowed by the flag. The profile lies in the temporary directory, apart
        // from the user's, and the dumped DOM carries the result back.
        const test::ChildRun chromium = test::runChild(
            "chromium", {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--allow-file-access-from-files",
                         "--user-data-dir=" + QDir(dir.path()).filePath("profile"), "--dump-dom",
                         QUrl::fromLocalFile(harness).toString()},
            180000);
        QVERIFY2(chromium.ran(), qPrintable(chromium.failure));
        // The harness writes the id without quotes, but the dumped DOM is serialised anew and has
        // them. The dot must match line ends, since the results fill several lines.
        const QRegularExpressionMatch results =
            QRegularExpression(R"(<pre id="results">(.*)</pre>)", QRegularExpression::DotMatchesEverythingOption)
                .match(QString::fromUtf8(chromium.out));
        QVERIFY2(results.hasMatch(), chromium.out.left(400).constData());
        const QStringList read = results.captured(1).split('\n');
        // Guards the loop below, which indexes both lists by the same number.
        QCOMPARE(read.size(), expected.size());
        QStringList differ;
        for (qsizetype i = 0; i < read.size(); ++i)
            if (read[i] != expected[i])
                differ << "saved " + expected[i] + "\nread  " + read[i];
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));
    }

    void writesWhatItHasNoByteFor_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("lossless");
        // The literal is split before the C, which would otherwise be taken as another digit of
        // the hex escape.
        QTest::newRow("KOI8-U degree sign") << QByteArray("KOI8-U") << QString::fromUtf8("25°C") << QByteArray("25\x9C" "C") << true;
        // The charset has no byte for the whole letter. It is written as the letter with its
        // circumflex, 0xEA, and the combining acute, 0xEC; that counts as lossless.
        QTest::newRow("windows-1258 letter, circumflex and acute") << QByteArray("windows-1258") << QString::fromUtf16(u"\u1EBF")
                                                                   << QByteArray("\xEA\xEC") << true;
        QTest::newRow("windows-1258 letter, diaeresis and grave") << QByteArray("windows-1258") << QString::fromUtf16(u"\u01DB")
                                                                  << QByteArray("\xDC\xCC") << true;
        QTest::newRow("windows-1255 shin with its dot") << QByteArray("windows-1255") << QString::fromUtf16(u"\uFB2A")
                                                        << QByteArray("\xF9\xD1") << true;
        // A character without a byte becomes one '?' and the flag turns false.
        QTest::newRow("KOI8-R euro sign") << QByteArray("KOI8-R") << QString::fromUtf8("1€") << QByteArray("1?") << false;
        // Four bytes of UTF-8 are one character, so they give one '?' and not four.
        QTest::newRow("outside the BMP") << QByteArray("ISO-8859-5") << QString::fromUtf8("a\xF0\x9F\x98\x80" "b")
                                         << QByteArray("a?b") << false;
        // The yen sign needs the Roman set, in which it is 0x5C. The writer goes back to ASCII
        // before the line end and at the end of the text, so the second yen sign needs its own
        // escape.
        QTest::newRow("ISO-2022-JP, a line ends in ASCII") << QByteArray("ISO-2022-JP") << QString::fromUtf8("¥\n¥")
                                                           << QByteArray("\x1B(J\\\x1B(B\n\x1B(J\\\x1B(B") << true;
    }
    void writesWhatItHasNoByteFor()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QString, text);
        QFETCH(bool, lossless);
        // Starts as the opposite of the expected answer, so the test also fails when fromUtf8()
        // leaves the flag alone.
        bool told = !lossless;
        QTEST(charsets::fromUtf8(encoding, text.toUtf8(), &told), "bytes");
        QCOMPARE(told, lossless);
    }

    // A byte the charset leaves undefined stays that byte, however the bytes around it would
    // read as UTF-8; it is written back only where the charset leaves it undefined.
    void undefinedBytesKept_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("kept");
        // The text that stands for one held byte.
        const auto kept = [](uchar byte) { return heldText(charsets::heldCharacter(byte)); };
        QTest::newRow("windows-1253 0xAA") << QByteArray("windows-1253") << QByteArray("\xCA\xE1\xAA.")
                                           << QString::fromUtf16(u"\u039A\u03B1") + kept(0xAA) + '.' << qsizetype(1);
        QTest::newRow("ISO-8859-8 0xBF") << QByteArray("ISO-8859-8") << QByteArray("\xE0\xBF") << QChar(0x05D0) + kept(0xBF)
                                         << qsizetype(1);
        // 0xC3 0xBF is valid UTF-8 for one letter. The bytes have to be held one by one, or this
        // pair would turn into that letter.
        QTest::newRow("two that read as UTF-8 together") << QByteArray("ISO-8859-8") << QByteArray("\xC3\xBF")
                                                         << kept(0xC3) + kept(0xBF) << qsizetype(2);
    }
    void undefinedBytesKept()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QByteArray utf8;
        // Without a place to count held bytes the same call refuses the text; given one, it
        // accepts the bytes and holds them.
        QVERIFY(!charsets::toUtf8(encoding, bytes, &utf8));   // not as a character
        qsizetype held = 0;
        QVERIFY(charsets::toUtf8(encoding, bytes, &utf8, &held));
        QCOMPARE(QString::fromUtf8(utf8), text);
        QTEST(held, "kept");
        // Each held character becomes one U+FFFD. The expected text gets there by replacing the
        // code points from U+100000 on, without help from the code under test.
        QCOMPARE(QString::fromUtf8(charsets::withHeldAs(utf8, "\xEF\xBF\xBD")),
                 QString(text).replace(QRegularExpression(QStringLiteral("[\\x{100000}-\\x{10FFFF}]")), QStringLiteral("\uFFFD")));
        QCOMPARE(charsets::countHeld(utf8).sequences, held);
        bool lossless = false;
        // No Forms are passed: the held character alone says which byte to write.
        QCOMPARE(charsets::fromUtf8(encoding, utf8, &lossless), bytes);
        QVERIFY(lossless);
    }

    // A held byte is a box wherever it goes: its own byte where the charset leaves that byte
    // undefined or invalid too, else a byte that is; a private-use character typed is a character.
    void heldByteWrittenAsABox_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("lossless");
        const QString heldAA = heldText(charsets::heldCharacter(0xAA));
        // In this charset 0xAA is a character, so writing it would show that character instead of
        // a box. 0xFF is undefined there and takes its place.
        QTest::newRow("where the byte is a character") << QByteArray("ISO-8859-8") << 'a' + heldAA << QByteArray("a\xFF") << true;
        QTest::newRow("where it is undefined too") << QByteArray("windows-1253") << 'a' + heldAA << QByteArray("a\xAA") << true;
        QTest::newRow("repeated") << QByteArray("windows-1253") << 'a' + heldAA + heldAA << QByteArray("a\xAA\xAA") << true;
        // Two held characters that form one sequence are written as the single byte 0xAA. The
        // second holds 0x40, which written as itself would show an @ behind the box.
        QTest::newRow("a sequence, one box") << QByteArray("windows-1253")
                                             << 'a' + heldText(charsets::heldCharacter(0xAA, false, true))
                                                    + heldText(charsets::heldCharacter(0x40, true)) + 'b'
                                             << QByteArray("a\xAA" "b") << true;
        QTest::newRow("in a multi-byte text, where it is a character") << QByteArray("Shift_JIS") << 'a' + heldAA
                                                                        << QByteArray("a\xFF") << true;
        // The charset leaves no byte undefined, so there is nothing that would show a box, and the
        // '?' counts as a loss.
        QTest::newRow("where every byte is a character") << QByteArray("KOI8-R") << 'a' + heldAA << QByteArray("a?") << false;
        // U+F7AA lies outside the held range. It is an ordinary character without a byte in this
        // charset, and is lost like any other.
        QTest::newRow("a private-use character typed") << QByteArray("windows-1253") << QString::fromUtf16(u"a\uF7AA")
                                                       << QByteArray("a?") << false;
    }
    void heldByteWrittenAsABox()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QString, text);
        QFETCH(bool, lossless);
        bool told = !lossless;
        QTEST(charsets::fromUtf8(encoding, text.toUtf8(), &told), "bytes");
        QCOMPARE(told, lossless);
    }

    // Held bytes met in another order than read, and one repeated, are still those bytes: B . A . B.
    void heldBytesOutOfOrder_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("read");    // two held bytes, a dot between
        QTest::addColumn<QByteArray>("bytes");   // written: the second, the first, the second again
        QTest::newRow("single-byte") << QByteArray("windows-1253") << QByteArray("\xAA.\xD2") << QByteArray("\xD2.\xAA.\xD2");
        QTest::newRow("multi-byte") << QByteArray("Shift_JIS") << QByteArray("\xA0.\xFD") << QByteArray("\xFD.\xA0.\xFD");
        // Both pieces begin with 0x81. The first stands alone because a dot is no trail byte, the
        // second is invalid together with 0xFF, and the writer has to keep them apart.
        QTest::newRow("a lone lead and the same lead's sequence") << QByteArray("Shift_JIS") << QByteArray("\x81.\x81\xFF")
                                                                  << QByteArray("\x81\xFF.\x81.\x81\xFF");
    }
    void heldBytesOutOfOrder()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, read);
        QByteArray utf8;
        qsizetype held = 0;
        QVERIFY(charsets::toUtf8(encoding, read, &utf8, &held));
        // The dot is a plain character in these charsets, so it marks the border between the two
        // held pieces.
        const QList<QByteArray> pieces = utf8.split('.');
        QCOMPARE(pieces.size(), 2);
        bool lossless = false;
        // Only the text is handed over, so what each piece was read from has to be told by its own
        // characters, not by the order of reading.
        QTEST(charsets::fromUtf8(encoding, pieces[1] + '.' + pieces[0] + '.' + pieces[1], &lossless), "bytes");
        QVERIFY(lossless);
    }

    // A character is held or not alike in UTF-8 and in UTF-16, and the open refuses a file that
    // holds it exactly when it is: around the ends of the held range and through it.
    void theHeldRangeIsOneRange()
    {
        // Runs from 16 code points before the range to 16 from its end on, so a border that is off
        // by one shows on either side.
        const char32_t base = charsets::kHeldBase;
        for (char32_t cp = base - 0x10; cp < charsets::kHeldEnd + 0x10; ++cp) {
            const QString utf16 = heldText(cp);
            const QByteArray utf8 = utf16.toUtf8();   // Qt's UTF-8, not ours
            const bool held = charsets::isHeld(cp);
            // Left empty for a code point outside the range: appendHeld() is called for held ones
            // only.
            QByteArray appended;
            if (held)
                charsets::appendHeld(appended, cp);
            textfile::Decoded page;
            const bool opened = textfile::decode("<p>" + utf8, &page);
            // heldAt() gives the code point itself, or 0 when none is held at the start. Five
            // answers are checked against isHeld(), and opened has to be its opposite.
            if (charsets::heldAt(utf8) != (held ? cp : 0) || charsets::holdsHeld(QStringView(utf16)) != held
                || charsets::holdsHeld(QByteArrayView(utf8)) != held || (held && appended != utf8) || opened == held)
                QFAIL(qPrintable(QStringLiteral("U+%1: held %2, read %3, in UTF-16 %4, opened %5")
                                     .arg(uint(cp), 0, 16)
                                     .arg(held)
                                     .arg(uint(charsets::heldAt(utf8)), 0, 16)
                                     .arg(charsets::holdsHeld(QStringView(utf16)))
                                     .arg(opened)));
        }
        // The first code point of the range is held, and so is the one made from 0xFF with both
        // flags set and 3 as the last argument.
        QVERIFY(charsets::isHeld(base) && charsets::isHeld(charsets::heldCharacter(0xFF, true, true, 3)));
    }

    // ISO-2022-JP bytes invalid in the state they were read in are written back in it: read
    // again they are the same text, each invalid sequence one U+FFFD in UTF-8.
    void iso2022JpKeptBytesWrittenInTheirState_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("shown");
        QTest::newRow("a control byte in JIS X 0208") << QByteArray("\x1B$B\x05\x1B(B") << qsizetype(1);
        // The length is given because the NUL would end the literal early: two escapes of three
        // bytes each and three bytes between them. The lead with 0xFF is one sequence, the NUL
        // another.
        QTest::newRow("a lead, 0xFF and NUL in JIS X 0208") << QByteArray("\x1B$BF\xFF\x00\x1B(B", 9) << qsizetype(2);
        QTest::newRow("a lead and a line end in JIS X 0208") << QByteArray("\x1B$BF\nF\r\x1B(B") << qsizetype(2);
        QTest::newRow("a line end in katakana") << QByteArray("\x1B(I1\n\x1B(B") << qsizetype(1);
        // The first F is a lead that the escape cuts off, so it is held. The F| behind the escape
        // is a whole two-byte code and reads as a character.
        QTest::newRow("a lead cut short by an escape") << QByteArray("\x1B$BF\x1B$BF|\x1B(B") << qsizetype(1);
        // The held ESC and bracket are followed by a real escape and then by the letter B. Written
        // directly before that B, the held bytes would form an escape with it and the letter would
        // vanish.
        QTest::newRow("an escape cut short, then what ends one") << QByteArray("\x1B(\x1B(BB") << qsizetype(1);
        QTest::newRow("two escapes, then a line end in Roman") << QByteArray("a\x1B(B\x1B(J\n\\") << qsizetype(1);
        QTest::newRow("two escapes at the end") << QByteArray("a\x1B(B\x1B$B") << qsizetype(1);
    }
    void iso2022JpKeptBytesWrittenInTheirState()
    {
        QFETCH(QByteArray, bytes);
        const QByteArray jis = "ISO-2022-JP";
        QByteArray utf8;
        qsizetype held = 0;
        QVERIFY(charsets::toUtf8(jis, bytes, &utf8, &held));
        bool lossless = false;
        const QByteArray written = charsets::fromUtf8(jis, utf8, &lossless);
        QVERIFY(lossless);
        QByteArray again;
        QVERIFY(charsets::toUtf8(jis, written, &again, &held));
        // The texts are compared, not the bytes: written may differ from bytes so long as it reads
        // the same. Hex points make a difference between held characters visible in the message.
        QCOMPARE(hexPoints(QString::fromUtf8(again)), hexPoints(QString::fromUtf8(utf8)));
        QTEST(charsets::countHeld(utf8).sequences, "shown");
    }

    // ISO-2022-JP held bytes whose writing may not read back as it showed (a byte of another
    // charset's, read in no state of this one) are read back: saved, the page reads as it showed,
    // or the write is not lossless. `form`: the code "日" was read in, 0 for its own.
    void iso2022JpHeldBytesReadBack_data()
    {
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<quint32>("form");
        QTest::addColumn<bool>("lossless");
        QTest::newRow("a byte of another charset, a character alone") << QByteArray("0") << 0u << true;
        // 0xCBDC is 0x4B5C with the high bits set, the JIS X 0208 code of 本. A 日 written with it
        // would read back as that other character, so the write must not be called lossless.
        QTest::newRow("still read otherwise: a form another character's code") << QByteArray("0") << 0xCBDCu << false;
    }
    void iso2022JpHeldBytesReadBack()
    {
        QFETCH(QByteArray, kept);
        QFETCH(quint32, form);
        const QByteArray jis = "ISO-2022-JP";
        // The held byte stands before the character and was made without any ISO-2022-JP state,
        // unlike one that this charset's own reading produces.
        const QByteArray utf8 = (heldText(charsets::heldCharacter(uchar(kept[0]))) + QString::fromUtf8("日")).toUtf8();
        const charsets::multibyte::Forms forms = form ? charsets::multibyte::Forms{{U'日', form}} : charsets::multibyte::Forms{};
        // Again the opposite of what is expected: true for the row with a form, false for the one
        // without.
        bool lossless = form != 0;
        const QByteArray written = charsets::fromUtf8(jis, utf8, &lossless, forms);
        QTEST(lossless, "lossless");
        // Text that was not written without loss need not read back the same, so the rest does not
        // apply.
        if (!lossless)
            return;
        QByteArray again;
        qsizetype held = 0;
        QVERIFY(charsets::toUtf8(jis, written, &again, &held));
        // Held characters are compared as U+FFFD, because the byte read back may be held otherwise
        // than the one that was given; only what is shown has to agree.
        QCOMPARE(QString::fromUtf8(charsets::withHeldAs(again, "\xEF\xBF\xBD")),
                 QString::fromUtf8(charsets::withHeldAs(utf8, "\xEF\xBF\xBD")));
    }

    // A character that two codes read as, held by the page in both, is written back in each as
    // it was read; an occurrence added past them takes the last one read.
    void aCharacterInTwoFormsWrittenAsRead_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("added");   // one more of the character at the end
        // 81 E0 and 87 90 both read as ≒. The last one read is 81 E0, so an added ≒ is expected in
        // that code.
        QTest::newRow("Shift_JIS, NEC's code after JIS's") << QByteArray("Shift_JIS") << QByteArray("\x81\xE0 \x87\x90 \x81\xE0")
                                                          << QByteArray("\x81\xE0");
        QTest::newRow("Shift_JIS, JIS's code after NEC's") << QByteArray("Shift_JIS") << QByteArray("\x87\x90 \x81\xE0")
                                                          << QByteArray("\x81\xE0");
        QTest::newRow("Shift_JIS, IBM's code and NEC's copy") << QByteArray("Shift_JIS") << QByteArray("\xFA\x40\xEE\xEF\xFA\x40")
                                                             << QByteArray("\xFA\x40");
        QTest::newRow("Shift_JIS, one form only") << QByteArray("Shift_JIS") << QByteArray("\x87\x90\x87\x90")
                                                 << QByteArray("\x87\x90");
        QTest::newRow("Shift_JIS, three codes of one character") << QByteArray("Shift_JIS")
                                                                << QByteArray("\x87\x9A\xFA\x5B\x81\xE6\x87\x9A")
                                                                << QByteArray("\x87\x9A");
        // Many occurrences, in an order with no period (the parity of each one's number's bits):
        // across the words the codes are packed in, and with a third code met late, once those
        // before it are packed. The last is not in the first code, so the one added shows it.
        const auto many = [](const QByteArrayList& codes, int count, int thirdFrom) {
            // popcount(n) % 2 picks between the first two codes, and from thirdFrom on each n
            // divisible by 5 takes the third. For n from 0 to 4 the picks are 0, 1, 1, 0, 1.
            QByteArray bytes;
            for (int n = 0; n < count; ++n)
                bytes += codes[n >= thirdFrom && n % 5 == 0 ? 2 : std::popcount(unsigned(n)) % 2];
            return bytes;
        };
        // thirdFrom equals the count, so the third code is never asked for and a list of two is
        // enough. The last n, 151, has five bits set and takes the second code.
        const QByteArray twoCodes = many({"\xFA\x40", "\xEE\xEF"}, 152, 152);
        QTest::newRow("Shift_JIS, two codes over 152 occurrences") << QByteArray("Shift_JIS") << twoCodes << twoCodes.right(2);
        // The third code first appears at n = 100. The last n, 150, is divisible by 5 and takes it
        // as well, so the added character is expected in that code.
        const QByteArray thirdLate = many({"\x81\xE6", "\x87\x9A", "\xFA\x5B"}, 151, 100);
        QTest::newRow("Shift_JIS, a third code after 100 occurrences") << QByteArray("Shift_JIS") << thirdLate
                                                                      << thirdLate.right(2);
        QTest::newRow("GBK, the euro's two bytes after its one") << QByteArray("GBK") << QByteArray("\x80\xA2\xE3\x80\xA2\xE3")
                                                                 << QByteArray("\xA2\xE3");
        QTest::newRow("gb18030, the euro's one byte after its two") << QByteArray("gb18030")
                                                                   << QByteArray("\xA2\xE3\x80\xA2\xE3\x80")
                                                                   << QByteArray("\x80");
        // The x at the end leaves the text in ASCII. The added character therefore brings its own
        // escapes, and the expected bytes are simply the two pieces joined.
        QTest::newRow("ISO-2022-JP, NEC's code and JIS's") << QByteArray("ISO-2022-JP")
                                                          << QByteArray("\x1B$B\x22\x62\x2D\x70\x22\x62\x2D\x70\x1B(Bx")
                                                          << QByteArray("\x1B$B\x2D\x70\x1B(B");
    }
    void aCharacterInTwoFormsWrittenAsRead()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, added);
        QByteArray utf8;
        qsizetype held = 0;
        charsets::multibyte::Forms forms;
        QVERIFY(charsets::toUtf8(encoding, bytes, &utf8, &held, &forms));
        // Each code in the rows is a character; a held one would test something else.
        QCOMPARE(held, 0);
        QCOMPARE(charsets::fromUtf8(encoding, utf8, nullptr, forms).toHex(' '), bytes.toHex(' '));
        // The character the page ends in, once more.
        QByteArray last;
        QVERIFY(charsets::toUtf8(encoding, added, &last));
        // The Forms are still those of the page and know nothing of the added character, which has
        // to take the last code read.
        QCOMPARE(charsets::fromUtf8(encoding, utf8 + last, nullptr, forms).toHex(' '), (bytes + added).toHex(' '));
    }

    // Forms a caller gives with more codes for a character than any charset reads as it (six,
    // most of them other characters' codes) are still handed out in turn, the last read after.
    void aCharacterGivenSixCodesWrittenInTurn()
    {
        // Eight entries with six different codes. Their order is the order in which the
        // occurrences of the character take them.
        const charsets::multibyte::Forms forms{{U'≒', 0x8790}, {U'≒', 0x81E0}, {U'≒', 0x8791}, {U'≒', 0x8792},
                                               {U'≒', 0x8793}, {U'≒', 0x8794}, {U'≒', 0x8790}, {U'≒', 0x8794}};
        // Nine characters for eight entries: the first eight take theirs in turn, two codes coming
        // twice, and the ninth repeats the last one, 87 94.
        QCOMPARE(charsets::fromUtf8("Shift_JIS", QString(9, QChar(0x2252)).toUtf8(), nullptr, forms).toHex(' '),
                 QByteArray("87 90 81 e0 87 91 87 92 87 93 87 94 87 90 87 94 87 94"));
    }

    // A page whose declaration now names another charset is written in it: a character in its
    // default code there, an invalid sequence as a byte that shows U+FFFD there too.
    void writtenInTheCharsetDeclaredSince_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("labelNow");
        QTest::addColumn<QByteArray>("bytes");
        // The code 87 90 was noted for Shift_JIS and means nothing in EUC-JP, so ≒ gets its
        // default code A2 E2.
        QTest::newRow("a Shift_JIS NEC code into EUC-JP") << QByteArray("<meta charset=shift_jis>\x87\x90")
                                                          << "euc-jp" << QByteArray("\xA2\xE2");
        // 0xFD is a lead in EUC-JP and could pair up with the 0xB0 behind it. It is written as
        // 0xFF, which leads no code, and the character after it stays whole.
        QTest::newRow("a byte invalid in Shift_JIS into EUC-JP") << QByteArray("<meta charset=shift_jis>\xFD\x88\x9F")
                                                                 << "euc-jp" << QByteArray("\xFF\xB0\xA1");
        // 0xAA is a katakana character in Shift_JIS, so keeping the byte would show that instead
        // of U+FFFD.
        QTest::newRow("a byte windows-1253 leaves undefined into Shift_JIS")
            << QByteArray("<meta charset=windows-1253>\xAA") << "shift_jis" << QByteArray("\xFF");
    }
    void writtenInTheCharsetDeclaredSince()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, labelNow);
        textfile::Decoded decoded;
        QVERIFY(textfile::decode(page, &decoded));
        // The label is taken from the decoded text, which still names the old charset. The new one
        // is only passed on as labelNow, as if the declaration had been edited.
        const QString labelThen = charsets::declaredLabel(QString::fromUtf8(decoded.utf8));
        const textfile::Format now = textfile::formatToWrite(decoded.format, true, labelThen, labelNow);
        QVERIFY(textfile::canEncode(decoded.utf8, now));
        // The meta is ASCII and takes the same bytes in each of these charsets, so cutting its
        // length from the result leaves just the converted text.
        const QByteArray head = page.left(page.indexOf('>') + 1);
        QTEST(textfile::encode(decoded.utf8, now).mid(head.size()), "bytes");
    }

    void brokenUtf8IsNoCharacter()
    {
        bool lossless = true;
        QCOMPARE(charsets::fromUtf8("KOI8-U", QByteArray("a\xD0"), &lossless), QByteArray("a?"));
        QVERIFY(!lossless);
        // 0xFF can start nothing and gives one '?'. The two bytes after it are a valid é, for
        // which KOI8-U has no byte, and give the second.
        QCOMPARE(charsets::fromUtf8("KOI8-U", QByteArray("\xFF\xC3\xA9"), &lossless), QByteArray("??"));
        // The two bytes are replaced together, and no '/' may come out of them.
        QCOMPARE(charsets::fromUtf8("KOI8-U", QByteArray("\xC0\xAF"), &lossless), QByteArray("?"));   // an overlong '/'

    }
};

// The tests need no GUI; Chromium runs as a child process.
QTEST_GUILESS_MAIN(CharsetsTest)
#include "tst_charsets.moc"
