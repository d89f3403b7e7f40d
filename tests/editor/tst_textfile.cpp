/*
 * Checks how text files are read into UTF-8 and written back, and how saves replace a file or
 * leave its old bytes. Qt Test fills a table from a `_data` slot, then runs the slot of the same
 * name once per row, which takes its columns with QFETCH or compares against them with QTEST. The
 * charset tests send bytes through decode, which gives UTF-8 text and a format, and then give both
 * to canEncode and encode, expecting the same bytes again. The saving tests work in temporary
 * folders and provoke failures with size limits, permissions and links. Those limits and the
 * refusal switch are process-wide, so helpers set them around one write and put them back before
 * later tests run.
 */
#include "platform/files/savefile.h"
#include "platform/text/charsetdeclarations.h"
#include "platform/text/charsets.h"
#include "platform/text/textfile.h"
#include "support/memorygroup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vm::textfile;
using namespace Qt::StringLiterals;

// Makes the enum known to Qt's meta-type system, through which the data tables store a column's
// values and hand them back to the tests.
Q_DECLARE_METATYPE(Encoding)
Q_DECLARE_METATYPE(LineEnd)

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test function, so the variable is in place before the
    // code under test runs. It holds for the whole process.
    void initTestCase() { qputenv("VELMORANE_HOME", m_home.path().toUtf8()); }   // the private temp folder
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void canEncodeWindows1252();
    void declaredCharset_data();
    void declaredCharset();
    void namedCharsetLosesNothingSilently();
    void undefinedByteKeptThroughSaves_data();
    void undefinedByteKeptThroughSaves();
    void utf16IsMadeInOneCopy();
    void xmlReadAsXml_data();
    void xmlReadAsXml();
    void strayBytesOfAUtf8Page_data();
    void strayBytesOfAUtf8Page();
    void undeclaredBytesDetected_data();
    void undeclaredBytesDetected();
    void declarationWhereBrowsersFindIt_data();
    void declarationWhereBrowsersFindIt();
    void utf8Declarations_data();
    void utf8Declarations();
    void atomicWrite();
    void inPlaceWhenFolderRefuses_data();
    void inPlaceWhenFolderRefuses();
    void leftoversRemoved();
    void fileSetAllOrNone_data();
    void fileSetAllOrNone();
    void otherUsersLinksNotFollowed_data();
    void otherUsersLinksNotFollowed();

private:
    // Created with the test object and deleted with it, so the path put into the environment stays
    // valid for the whole run.
    QTemporaryDir m_home;
};

namespace {
// Gives a marker instead of an empty array when the file cannot be opened, so a comparison tells a
// missing file from an empty one and shows the marker in its message.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Runs a write under a file-size limit, as `ulimit -f` does.
template <typename Write>
bool underSizeLimit(rlim_t limit, Write write)
{
    // The default action of SIGXFSZ ends the process. Ignored, it lets the oversized write fail
    // with EFBIG, which the code under test can then report. It stays ignored after this call.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Copying the old limits keeps the hard limit as it was. A process may raise its soft limit
    // back up to the hard one without privileges, so the restore below works for an ordinary user.
    rlimit small = old;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = write();
    // Restored before returning, since the limit counts for files written by the whole process,
    // the later tests and a test log included.
    setrlimit(RLIMIT_FSIZE, &old);
    return ok;
}

// The limit is in bytes and applies to the size a file may reach, so a write of 5000 bytes under a
// limit of 2000 stops partway rather than at its start.
bool writeLimited(const QString& path, const QByteArray& bytes, rlim_t limit, QString* error)
{
    return underSizeLimit(limit, [&] { return writeFileAtomic(path, bytes, error); });
}

// A folder the user may not write: for real when not root, else through the seam.
struct RefusingFolder {
    // Create it after the QTemporaryDir it works on: objects go in reverse order, so the folder is
    // writable again by the time the temporary folder has to be deleted.
    explicit RefusingFolder(const QString& dir) : m_dir(dir)
    {
        // Read and execute without write: files in the folder can still be opened and written, but
        // no entry can be created, renamed or removed in it.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        // Root passes permission bits by, so the mode above would refuse it nothing. For root the
        // switch in the saving code plays the refusal instead.
        vm::savefile::refuseTemporaryBesideForTests(geteuid() == 0);
    }
    // Undoes both means of refusal whichever one was in force. Without the write bit back, an
    // ordinary user could not remove the folder's files.
    ~RefusingFolder()
    {
        vm::savefile::refuseTemporaryBesideForTests(false);
        QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Kept for the destructor, which has to reset the permissions of the same folder.
    QString m_dir;
};
}

// Rows hold the raw bytes and what decode must make of them. The text column is without a BOM, and
// line ends in it stay as the file has them.
void TextFileTest::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QString>("text");

    QTest::newRow("utf8 lf") << QByteArray("a\xE2\x82\xAC\nb") << Encoding::Utf8 << false << LineEnd::LF
                             << QString::fromUtf8("a€\nb");
    // Mixed line ends: one CRLF and one lone LF count as CRLF for the format, yet the text keeps
    // both as found. Normalising them would break the byte comparison on the way back.
    QTest::newRow("utf8 bom crlf") << QByteArray("\xEF\xBB\xBFx\r\ny\n") << Encoding::Utf8 << true
                                   << LineEnd::CRLF << QStringLiteral("x\r\ny\n");
    QTest::newRow("utf8 cr") << QByteArray("x\ry") << Encoding::Utf8 << false << LineEnd::CR << QStringLiteral("x\ry");
    // Nothing to detect, so the defaults show: UTF-8, no BOM, LF.
    QTest::newRow("empty") << QByteArray() << Encoding::Utf8 << false << LineEnd::LF << QString();
    // 0x80 and 0x95 are continuation bytes with no lead before them, so this is not UTF-8 and
    // reads as Windows-1252, where they are the euro and the bullet.
    QTest::newRow("cp1252 euro bullet") << QByteArray("\x80 \x95\r\n") << Encoding::Windows1252 << false
                                        << LineEnd::CRLF << QString::fromUtf8("€ •\r\n");
    // Windows-1252 assigns no character to these five bytes. They become the control characters of
    // the same numbers, 0x81 to U+0081, so that encode can find the byte again.
    QTest::newRow("cp1252 undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D") << Encoding::Windows1252 << false
                                            << LineEnd::LF
                                            << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
    // Starts at 1 because a NUL makes decode refuse the file. The 255 bytes hold one LF and one
    // CR, apart from each other, and the expected line end is LF.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    // The expected text comes from fromWindows1252 itself, so this row proves that decode agrees
    // with it and that the bytes return. Which character a byte gives is pinned by the rows with
    // literal text.
    QTest::newRow("cp1252 every byte") << all << Encoding::Windows1252 << false << LineEnd::LF
                                       << fromWindows1252(all);
    // Taken loosely as UTF-8, 0xC0 0xAF would be an overlong slash and be saved as one byte. It
    // has to count as invalid and read as two Windows-1252 characters.
    QTest::newRow("overlong utf8 is cp1252") << QByteArray("\xC0\xAF") << Encoding::Windows1252 << false
                                             << LineEnd::LF << QString::fromUtf16(u"\u00C0\u00AF");
    // A byte amid ASCII, at each place of an eight-byte word.
    const QByteArray tail(8, 'z');
    // Runs of 8 to 15 put the byte at offsets 0 to 7 of the second word, with eight ASCII bytes
    // after it. A scan that skips ASCII a word at a time has to notice it at any of these places.
    for (int run = 8; run < 16; ++run) {
        const QByteArray ascii(run, 'a');
        QTest::addRow("cp1252 byte after %d ASCII bytes", run) << ascii + "\xE9" + tail << Encoding::Windows1252 << false
                                                               << LineEnd::LF << QString(ascii) + QChar(0xE9) + QString(tail);
        // The same positions with a valid two-byte character. At a run of 15 its bytes fall into
        // two different words, 0xC3 at offset 15 and 0xA4 at 16, and it must still count as UTF-8.
        QTest::addRow("utf8 after %d ASCII bytes", run) << ascii + "\xC3\xA4" + tail << Encoding::Utf8 << false
                                                        << LineEnd::LF << QString(ascii) + QChar(0xE4) + QString(tail);
    }
    // The length is given because the literal holds NUL bytes, at which a plain conversion from a
    // C string would stop.
    QTest::newRow("utf16le") << QByteArray("\xFF\xFEh\0\xAC\x20\r\0\n\0", 10) << Encoding::Utf16LE << true
                             << LineEnd::CRLF << QString::fromUtf8("h€\r\n");
    // The surrogate pair D83D DE00 in big-endian order: 0x10000 + 0x3D × 0x400 + 0x200 = 0x1F600,
    // one character outside the BMP.
    QTest::newRow("utf16be surrogate") << QByteArray("\xFE\xFF\xD8\x3D\xDE\x00", 6) << Encoding::Utf16BE << true
                                       << LineEnd::LF << QString::fromUtf8("\xF0\x9F\x98\x80");
}

void TextFileTest::roundTrip()
{
    QFETCH(QByteArray, bytes);
    Decoded d;
    QString error;
    QVERIFY2(decode(bytes, &d, &error), qPrintable(error));
    // QTEST compares the value with the current row's column of that name, so these columns need
    // no QFETCH.
    QTEST(d.format.encoding, "encoding");
    QTEST(d.format.bom, "bom");
    QTEST(d.format.lineEnd, "lineEnd");
    QTEST(QString::fromUtf8(d.utf8), "text");
    // Both checks are needed: encode writes a question mark for a character the charset lacks,
    // while canEncode is what tells a caller beforehand that nothing will be replaced.
    QVERIFY(canEncode(d.utf8, d.format));
    QCOMPARE(encode(d.utf8, d.format), bytes);
}

// Files decode has to turn down, because as text they could not be saved back as they were.
void TextFileTest::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The explicit length of 5 carries the bytes after the NUL into the array.
    QTest::newRow("nul in text") << QByteArray("ab\0cd", 5);
    QTest::newRow("nul after utf8 bom") << QByteArray("\xEF\xBB\xBF\0", 4);
    // A BOM and half a code unit. The literal is split because `a` is a hex digit and would
    // otherwise be read into the escape before it.
    QTest::newRow("odd utf16") << QByteArray("\xFF\xFE" "a", 3);
    // The characters that hold bytes a charset gives no character: a file's own would be saved as boxes.
    QTest::newRow("utf-8, U+100081") << QByteArray("a\xF4\x80\x82\x81");
    // Little-endian DBC0 DC81 gives 0x10000 + 0x3C0 × 0x400 + 0x81 = 0x100081, the same character
    // as in the UTF-8 row, so the refusal does not depend on the encoding.
    QTest::newRow("utf-16, U+100081") << QByteArray("\xFF\xFE" "a\0\xC0\xDB\x81\xDC", 8);
    // DE 30 A5 39 counts as 78 × 12600 + 36 × 10 + 9 = 983169, and adding 0x10000 gives U+100081.
    // The file thus has a real character from the range used for kept bytes as well as 0xFF, a
    // byte to be kept.
    QTest::newRow("gb18030, U+100081 and a byte it gives none") << QByteArray("<meta charset=gb18030>\xDE\x30\xA5\x39\xFF");
}

void TextFileTest::refused()
{
    QFETCH(QByteArray, bytes);
    Decoded d;
    QString error;
    QVERIFY(!decode(bytes, &d, &error));
    // A refusal must bring a reason, since the caller has nothing else to show the user.
    QVERIFY(!error.isEmpty());
}

void TextFileTest::canEncodeWindows1252()
{
    Format f;
    f.encoding = Encoding::Windows1252;
    // Both é and € have a Windows-1252 byte, 0xE9 and 0x80, although € lies outside Latin-1.
    QVERIFY(canEncode(QByteArray("caf\xC3\xA9 \xE2\x82\xAC"), f));
    QVERIFY(!canEncode(QByteArray("\xE2\x86\x92"), f)); // →
    // The emoji takes four bytes in UTF-8 and two units in UTF-16, but is replaced by a single
    // question mark: one for a character, not one for a unit.
    QCOMPARE(encode(QByteArray("a\xF0\x9F\x98\x80" "b"), f), QByteArray("a?b"));
}

// Rows give a file with its declaration, the encoding and charset name decode must settle on, and
// the text behind the declaration. The charset is empty where the encoding is not Named, since the
// enum then says it all.
void TextFileTest::declaredCharset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("text");   // after the declaration
    // Left open in the middle of the attribute: a row appends its label, the closing quote and
    // bracket, and then the bytes to be read.
    const QByteArray meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=";
    const QString privet = QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    QTest::newRow("koi8-r") << meta + "koi8-r\">\xF0\xD2\xC9\xD7\xC5\xD4" << Encoding::Named << QByteArray("KOI8-R")
                            << privet;
    // 0x98 has no character in windows-1251 and comes out as U+0098, as the undefined bytes of
    // Windows-1252 do, so the page can be saved unchanged.
    QTest::newRow("windows-1251, an undefined byte") << meta + "windows-1251\">\xCF\xF0\xE8\xE2\xE5\xF2\x98"
                                                     << Encoding::Named << QByteArray("windows-1251")
                                                     << privet + QChar(0x98);
    QTest::newRow("windows-1253") << meta + "windows-1253\">\xE1" << Encoding::Named << QByteArray("windows-1253")
                                  << QString(QChar(0x03B1));
    QTest::newRow("iso-8859-8") << meta + "iso-8859-8\">\xE0" << Encoding::Named << QByteArray("ISO-8859-8")
                                << QString(QChar(0x05D0));
    // 0x80 shows which table was used: windows-1254 has the euro there, while ISO-8859-9 proper
    // has a control character. 0xFD is the dotless i in both.
    QTest::newRow("iso-8859-9 reads as windows-1254") << meta + "iso-8859-9\">\xFD\x80" << Encoding::Named
                                                      << QByteArray("windows-1254") << QString::fromUtf8("\xC4\xB1\xE2\x82\xAC");
    QTest::newRow("ASP code page") << QByteArray("<%@ CODEPAGE=1257 %>\xE0") << Encoding::Named
                                   << QByteArray("windows-1257") << QString(QChar(0x0105));
    // The closing backslash, 0x5C, must stay a backslash. Some Shift_JIS tables make it a yen
    // sign, which would spoil scripts and paths in a page.
    QTest::newRow("shift_jis") << meta + "shift_jis\">\x93\xFA\x96\x7B\\" << Encoding::Named << QByteArray("Shift_JIS")
                               << QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\\");
    QTest::newRow("big5") << meta + "big5\">\xA4\xA4" << Encoding::Named << QByteArray("Big5") << QString(QChar(0x4E2D));
    // The label is read as the larger GBK, and the format names GBK rather than the label the page
    // used.
    QTest::newRow("gb2312") << meta + "gb2312\">\xD6\xD0" << Encoding::Named << QByteArray("GBK") << QString(QChar(0x4E2D));
    QTest::newRow("ks_c_5601-1987") << meta + "ks_c_5601-1987\">\xC7\xD1" << Encoding::Named << QByteArray("EUC-KR")
                                    << QString(QChar(0xD55C));
    QTest::newRow("windows-1256") << meta + "windows-1256\">\xDA" << Encoding::Named << QByteArray("windows-1256")
                                  << QString(QChar(0x0639));
    // Every byte here is below 0x80, so the file is also valid UTF-8. The declaration has to count
    // before that, or the escapes would show as text. ESC $ B switches to two-byte kanji and ESC (
    // B returns to ASCII.
    QTest::newRow("iso-2022-jp, all 7-bit") << QByteArray("<meta charset=\"iso-2022-jp\">\x1B$BF|K\\\x1B(B")
                                            << Encoding::Named << QByteArray("ISO-2022-JP")
                                            << QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC");
    QTest::newRow("style sheet iso-8859-15") << QByteArray("@charset \"iso-8859-15\";\xA4") << Encoding::Named
                                             << QByteArray("ISO-8859-15") << QString(QChar(0x20AC));
    // The label us-ascii is read as Windows-1252, so 0x80 is the euro instead of an invalid byte.
    QTest::newRow("style sheet us-ascii") << QByteArray("@charset \"us-ascii\";\x80") << Encoding::Windows1252
                                          << QByteArray() << QString(QChar(0x20AC));
    QTest::newRow("XML ISO8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO8859-1\"?>\x80")
                                   << Encoding::Windows1252 << QByteArray() << QString(QChar(0x20AC));
    // A rule before it makes the @charset void. The file then names no charset, and 0xF0 reads as
    // ð in Windows-1252.
    QTest::newRow("@charset not first is no declaration") << QByteArray("p{}\n@charset \"koi8-r\";\xF0")
                                                          << Encoding::Windows1252 << QByteArray() << QString(QChar(0xF0));
    // 0x81 starts a two-byte character, but nothing follows. The byte is kept as U+100081, a
    // private-use character that encode turns back into 0x81.
    QTest::newRow("bytes invalid in the declared charset") << meta + "shift_jis\">\x81" << Encoding::Named
                                                           << QByteArray("Shift_JIS") << QString::fromUcs4(U"\U00100081", 1);
    // The bytes outweigh the label: non-ASCII text that is valid UTF-8 is read as UTF-8. In KOI8-R
    // it would come out as two wrong letters for each right one.
    QTest::newRow("valid UTF-8 under a koi8-r declaration") << meta + "koi8-r\">" + privet.toUtf8() << Encoding::Utf8
                                                             << QByteArray() << privet;
    // 0xF2 is a combining dot below, and it must stay a character of its own after ê. The final t
    // checks that a converter which waits to see whether a mark follows gives up the letter at the
    // end of input.
    QTest::newRow("windows-1258 ending in a letter") << meta + "windows-1258\">Vi\xEA\xF2t" << Encoding::Named
                                                     << QByteArray("windows-1258") << QString::fromUtf8("Vi\xC3\xAA\xCC\xA3t");
    // Joined into á, the pair would be saved as the single byte 0xE1 instead of 0x61 0xEC.
    QTest::newRow("windows-1258, letter and accent stay apart") << meta + "windows-1258\">a\xEC." << Encoding::Named
                                                                << QByteArray("windows-1258") << QString::fromUtf8("a\xCC\x81.");
    QTest::newRow("windows-1255 ending in a letter") << meta + "windows-1255\">\xF9\xEC\xE5\xED" << Encoding::Named
                                                     << QByteArray("windows-1255")
                                                     << QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD");
    // Characters with two codes, in the one browsers do not write: kept so.
    QTest::newRow("shift_jis, IBM kanji in NEC's rows") << meta + "shift_jis\">\xED\x40" << Encoding::Named
                                                        << QByteArray("Shift_JIS") << QString(QChar(0x7E8A));
    // The sign also has the code 0x81 0xE0. Encoding from the character alone would pick one of
    // the two, so the text has to carry which one the file used.
    QTest::newRow("shift_jis, NEC row 13") << meta + "shift_jis\">\x87\x90" << Encoding::Named << QByteArray("Shift_JIS")
                                           << QString(QChar(0x2252));
    QTest::newRow("gb18030, the euro as GBK writes it") << meta + "gb18030\">5\x80" << Encoding::Named
                                                        << QByteArray("gb18030") << QString::fromUtf8("5\xE2\x82\xAC");
    // 0x80 is the euro, and 81 30 81 30, the first of the four-byte codes, is U+0080. The two must
    // not be mixed up on the way back, though the second has the number of the first one's byte.
    QTest::newRow("gbk, euro and a four-byte code") << meta + "gbk\">\x80\x81\x30\x81\x30" << Encoding::Named
                                                    << QByteArray("GBK") << QString::fromUtf16(u"\u20AC\u0080");
    QTest::newRow("big5, an HKSCS code") << meta + "big5\">\x8E\x69" << Encoding::Named << QByteArray("Big5")
                                         << QString(QChar(0x7BB8));
    // One two-byte code stands for two characters, so encode has to look at the pair together to
    // find 0x88 0x62 again.
    QTest::newRow("big5, a letter and a mark in one code") << meta + "big5\">\x88\x62" << Encoding::Named
                                                           << QByteArray("Big5") << QString::fromUtf16(u"\u00CA\u0304");
    // 0x8F announces a three-byte code from the supplementary set JIS X 0212.
    QTest::newRow("euc-jp, JIS X 0212") << meta + "euc-jp\">\x8F\xB0\xA1" << Encoding::Named << QByteArray("EUC-JP")
                                        << QString(QChar(0x4E02));
    QTest::newRow("euc-kr beyond KS X 1001") << meta + "euc-kr\">\x81\x41" << Encoding::Named << QByteArray("EUC-KR")
                                             << QString(QChar(0xAC02));
    QTest::newRow("iso-2022-jp, katakana and roman") << QByteArray("<meta charset=\"iso-2022-jp\">\x1B(I1\x1B(J\\\x1B(B")
                                                     << Encoding::Named << QByteArray("ISO-2022-JP")
                                                     << QString::fromUtf16(u"\uFF71\u00A5");
    // A label that names no known charset counts as no declaration, and the lone 0xE9 leads to
    // Windows-1252.
    QTest::newRow("unknown label") << meta + "x-nonsense\">\xE9" << Encoding::Windows1252 << QByteArray()
                                   << QString(QChar(0xE9));
    // Browsers read it as UTF-8, the stray byte a U+FFFD.
    const char32_t heldE9 = vm::charsets::heldCharacter(0xE9);
    QTest::newRow("utf-16 label without a mark") << meta + "utf-16\">\xE9" << Encoding::Utf8 << QByteArray()
                                                 << QString::fromUcs4(&heldE9, 1);
    // The byte tells which label won: 0xCF is П in windows-1251 but о in KOI8-R.
    QTest::newRow("a comment's charset= before the meta") << QByteArray("<!-- charset=koi8-r --><meta charset=\"windows-1251\">\xCF")
                                                          << Encoding::Named << QByteArray("windows-1251")
                                                          << QString(QChar(0x041F));
}

// Read in the declared charset, and written back byte for byte.
void TextFileTest::declaredCharset()
{
    QFETCH(QByteArray, bytes);
    Decoded d;
    QVERIFY(decode(bytes, &d));
    QTEST(d.format.encoding, "encoding");
    QTEST(d.format.charset, "charset");
    const QString text = QString::fromUtf8(d.utf8);
    // Finds where the declaration ends: at the last `>`, or at the first `;` when that comes
    // later. A meta row has a `;` inside its content attribute, but its `>` lies further on; a
    // style sheet has no `>`, giving -1, so its `;` decides. A row's own text must therefore hold
    // no `>`.
    const qsizetype end = std::max(text.lastIndexOf(u'>'), text.indexOf(u';'));
    QTEST(text.mid(end + 1), "text");
    QVERIFY(canEncode(d.utf8, d.format));
    QCOMPARE(encode(d.utf8, d.format), bytes);
}

// Formats made from a label instead of from a file. What a charset cannot hold must be announced
// by canEncode before encode puts question marks in its place.
void TextFileTest::namedCharsetLosesNothingSilently()
{
    const Format koi8 = formatForLabel(u"KOI8-R");
    QCOMPARE(koi8.encoding, Encoding::Named);
    QVERIFY(canEncode(QByteArray("\xD0\x94\xD0\xB0"), koi8));   // Да
    QVERIFY(!canEncode(QByteArray("\xD0\x94\xE2\x82\xAC"), koi8));   // € is no KOI8-R character
    // Д becomes 0xE4 and the ASCII mark stays, so just the euro is lost and the text around it is
    // not shifted.
    QCOMPARE(encode(QByteArray("\xD0\x94\xE2\x82\xAC!"), koi8), QByteArray("\xE4?!"));
    QCOMPARE(encodingName(koi8), QStringLiteral("KOI8-R"));
    QCOMPARE(formatForLabel(u"latin1").encoding, Encoding::Windows1252);
    // Blanks around a label and its case do not matter, and an alias leads to the charset's usual
    // name.
    QCOMPARE(formatForLabel(u" SJIS ").charset, QByteArray("Shift_JIS"));
    QCOMPARE(formatForLabel(u"utf-8").encoding, Encoding::Utf8);
    QCOMPARE(formatForLabel(u"hz-gb-2312").encoding, Encoding::Utf8);   // browsers read it as nothing
    // ISO-2022-JP: its own shifts cannot be text, or they would shift on reopening; every
    // text written ends back in ASCII.
    const Format jis = formatForLabel(u"iso-2022-jp");
    QVERIFY(!canEncode(QByteArray("a\x1B$B"), jis));
    // 0x0E is the shift-out control. It is refused as text like the escape above, although it is a
    // plain ASCII code.
    QVERIFY(!canEncode(QByteArray("\x0E"), jis));
    // The kanji is written between its two escapes, the text's own ESC turns into a question mark,
    // and the `(J` after it remains as harmless letters that no longer switch anything.
    QCOMPARE(encode(QByteArray("\xE6\x97\xA5\x1B(J"), jis), QByteArray("\x1B$BF|\x1B(B?(J"));
}

// Each row has exactly one byte or sequence its charset cannot read, since the test counts on a
// single replacement.
void TextFileTest::undefinedByteKeptThroughSaves_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("shown");   // the text after the declaration, as browsers show it
    // 0xAA has no character in windows-1253. The Greek words before it show that one such byte
    // does not turn the page over to another charset.
    QTest::newRow("windows-1253 0xAA") << QByteArray("<meta charset=\"windows-1253\">\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1 "
                                                     "\xEA\xFC\xF3\xEC\xE5\xAA")
                                       << QByteArray("windows-1253")
                                       << QString::fromUtf8("\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "
                                                            "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5\xEF\xBF\xBD");
    QTest::newRow("ISO-8859-8 0xBF") << QByteArray("<meta charset=\"iso-8859-8\">\xF9\xEC\xE5\xED\xBF")
                                     << QByteArray("ISO-8859-8")
                                     << QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD\uFFFD");
    // An invalid sequence of a multi-byte charset: one U+FFFD for it, however many bytes it holds.
    QTest::newRow("shift_jis, a byte that is no character") << QByteArray("<meta charset=\"shift_jis\">\x93\xFA\xA0\x96\x7B")
                                                            << QByteArray("Shift_JIS") << QString::fromUtf16(u"\u65E5\uFFFD\u672C");
    // 0xFF is no valid trail byte and no ASCII either, so it goes with the lead 0x81: two bytes
    // are kept, but one U+FFFD is shown.
    QTest::newRow("shift_jis, a lead and no trail") << QByteArray("<meta charset=\"shift_jis\">\x93\xFA\x81\xFF\x96\x7B")
                                                    << QByteArray("Shift_JIS") << QString::fromUtf16(u"\u65E5\uFFFD\u672C");
    // An ASCII byte after a cut lead is read on its own. Taken into the invalid sequence, the `<`
    // would vanish and the tag after it with it.
    QTest::newRow("shift_jis, a lead before ASCII") << QByteArray("<meta charset=\"shift_jis\">\x93\xFA\x81<")
                                                    << QByteArray("Shift_JIS") << QString::fromUtf16(u"\u65E5\uFFFD<");
    // The lead and the second byte form one invalid sequence, and the space that should have been
    // the third byte stays a space.
    QTest::newRow("euc-jp, JIS X 0212 cut short") << QByteArray("<meta charset=\"euc-jp\">\xC6\xFC\x8F\xB0 ")
                                                  << QByteArray("EUC-JP") << QString::fromUtf16(u"\u65E5\uFFFD ");
    // The four-byte codes for the BMP end at 84 31 A4 39, which is U+FFFF. This is the next code,
    // well formed but without a character, so its four bytes show as one U+FFFD.
    QTest::newRow("gbk, a four-byte code past the BMP's") << QByteArray("<meta charset=\"gbk\">\xD6\xD0\x84\x31\xA5\x30")
                                                          << QByteArray("GBK") << QString::fromUtf16(u"\u4E2D\uFFFD");
    // When the third byte does not fit, 0x81 alone is invalid. The 0x30 after it is read again as
    // the digit 0, which is why the shown text has a 0 and a space.
    QTest::newRow("gbk, a four-byte code cut short") << QByteArray("<meta charset=\"gbk\">\xD6\xD0\x81\x30\x20")
                                                     << QByteArray("GBK") << QString::fromUtf16(u"\u4E2D\uFFFD0 ");
    QTest::newRow("big5 0xFF") << QByteArray("<meta charset=\"big5\">\xA4\xA4\xFF") << QByteArray("Big5")
                               << QString::fromUtf16(u"\u4E2D\uFFFD");
    QTest::newRow("euc-kr 0x80") << QByteArray("<meta charset=\"euc-kr\">\xC7\xD1\x80") << QByteArray("EUC-KR")
                                 << QString::fromUtf16(u"\uD55C\uFFFD");
    QTest::newRow("iso-2022-jp, a byte past 7 bits") << QByteArray("<meta charset=\"iso-2022-jp\">\x1B$BF|\x1B(B\x80")
                                                     << QByteArray("ISO-2022-JP") << QString::fromUtf16(u"\u65E5\uFFFD");
    // Nothing stands between the escapes, so no character could tell encode that they were there.
    // The kept sequence does, and it shows as one U+FFFD before the x.
    QTest::newRow("iso-2022-jp, two escapes in a row") << QByteArray("<meta charset=\"iso-2022-jp\">\x1B$B\x1B(Bx")
                                                       << QByteArray("ISO-2022-JP") << QString::fromUtf16(u"\uFFFDx");
}

// A page with a byte its charset leaves undefined reads in that charset, is saved back byte
// for byte, and as UTF-8 shows what browsers showed.
void TextFileTest::undefinedByteKeptThroughSaves()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    Decoded d;
    QVERIFY(decode(bytes, &d));
    QCOMPARE(d.format.encoding, Encoding::Named);
    QTEST(d.format.charset, "charset");
    QVERIFY(canEncode(d.utf8, d.format));
    QCOMPARE(encode(d.utf8, d.format), bytes);
    // No word to the user when an HTML page is read in the charset it declares, even with an
    // undefined byte in it: the bytes will be saved as they are.
    QCOMPARE(readNotice(u"p.html"_s, d.format, vm::charsets::declaredLabel(d.utf8, vm::charsets::Reading::Html)), QString());

    // The format for saving the same page as UTF-8. In it the kept bytes can no longer stand for
    // themselves, since they belong to the old charset.
    const Format utf8 = utf8Instead(d.format);
    // Counts sequences rather than bytes: the cut Shift_JIS pair 0x81 0xFF is one.
    QCOMPARE(keptBytesReplaced(d.utf8, utf8), 1);
    // The declaration is rewritten in the text before encoding. Otherwise the saved page would be
    // UTF-8 and still name its old charset.
    const QByteArray saved = encode(vm::charsets::withUtf8Declarations(d.utf8), utf8);
    QCOMPARE(QString::fromUtf8(saved), "<meta charset=\"utf-8\">" + shown);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A character the old charset lacks is kept whole, while the undefined byte before it still
    // turns into U+FFFD.
    QVERIFY(QString::fromUtf8(encode(d.utf8 + emoji.toUtf8(), utf8Instead(d.format))).endsWith(shown + emoji));
    // Also in UTF-16, and in a page of any other reading the text goes to.
    Format utf16 = d.format;
    utf16.encoding = Encoding::Utf16LE;
    const QByteArray le = encode(d.utf8, utf16);
    // Halving the size gives the number of code units. The cast reads them in the machine's own
    // byte order, which is that of UTF-16LE on a little-endian machine.
    QVERIFY(QString::fromUtf16(reinterpret_cast<const char16_t*>(le.constData()), le.size() / 2).endsWith(shown));
    // A plain default format was not read from this page, so it too has to replace the kept byte.
    // Only the format that decode gave may write it back raw.
    QCOMPARE(keptBytesReplaced(d.utf8, Format{}), 1);
    QVERIFY(QString::fromUtf8(encode(d.utf8, Format{})).endsWith(shown));
}

// A page saved or checked in UTF-16 takes the bytes once beside its text: a BOM joined to them
// afterwards would copy them whole, a save of twice the figure it asks for.
void TextFileTest::utf16IsMadeInOneCopy()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the checked build's allocator keeps freed memory aside: its peaks are not the program's");
#endif
    // Called before the large text is built, so that the measurement is prepared when the encoding
    // starts.
    vm::test::measureResidentTakes();
    // 26 bytes repeated 600,000 times make 15.6 million, large enough for a second copy to stand
    // out from the allocator's ordinary needs.
    const QByteArray text = QByteArray("<p>a line of the page</p>\n").repeated(600'000);
    Format utf16;
    utf16.encoding = Encoding::Utf16LE;
    utf16.bom = true;
    QByteArray bytes;
    // The result is assigned to a variable outside the lambda, so it can be examined after the
    // measurement.
    const qint64 peak = vm::test::peakAbove([&] { bytes = encode(text, utf16); });
    QCOMPARE(bytes.size(), 2 + 2 * text.size());
    QVERIFY(bytes.startsWith("\xFF\xFE<\0p\0"));
    // ASCII doubles in UTF-16, so one copy takes about 31.2 million bytes, twice the text. A
    // second whole copy would bring that to four times; the bound of three lies between them and
    // leaves room for small allocations.
    QVERIFY2(peak < 3 * text.size(), qPrintable(QString::number(double(peak) / double(text.size()))));
}

// The same page is tried under an XHTML and an HTML name, because the file name decides whether
// its meta counts as a declaration.
void TextFileTest::xmlReadAsXml_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("read");
    QTest::addColumn<Encoding>("written");   // once typed into, when the file said nothing of its charset
    QTest::addColumn<bool>("told");
    // Names KOI8-R in a meta and has no XML declaration, so an XML reader takes it as UTF-8 and an
    // HTML reader as KOI8-R.
    const QByteArray head = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta charset=\"koi8-r\"/></head><p>";
    QTest::newRow("xhtml, KOI8-R bytes") << "p.xhtml" << head + "\xF0\xD2" << Encoding::Named << Encoding::Named << true;
    QTest::newRow("xhtml, UTF-8 bytes") << "p.xhtml" << head + "\xD0\x9F" << Encoding::Utf8 << Encoding::Utf8 << false;
    QTest::newRow("xhtml, ASCII") << "p.xhtml" << head + "Hi" << Encoding::Utf8 << Encoding::Utf8 << false;
    // 0xF0 without its continuation bytes is not UTF-8, and no meta suggests another charset. The
    // file is read as UTF-8 with the byte kept, and the user is told.
    QTest::newRow("xhtml, no meta, not UTF-8") << "p.xhtml" << QByteArray("<a>\xF0</a>") << Encoding::Utf8
                                               << Encoding::Utf8 << true;
    QTest::newRow("html, KOI8-R bytes") << "p.html" << head + "\xF0\xD2" << Encoding::Named << Encoding::Named << false;
    // ASCII bytes fit both charsets, so reading gives UTF-8. Once the user types a letter beyond
    // ASCII, the page has to be written in the KOI8-R its meta promises.
    QTest::newRow("html, ASCII") << "p.html" << head + "Hi" << Encoding::Utf8 << Encoding::Named << false;
}

// XML takes its charset from an XML declaration, never from a <meta>: without one it is
// UTF-8, and a file that is not is read as its <meta> meant it, or as UTF-8 when it has none,
// with a word that browsers cannot read it.
void TextFileTest::xmlReadAsXml()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, told);
    Decoded d;
    QVERIFY(decode(bytes, &d, nullptr, fileName));
    QTEST(d.format.encoding, "read");
    const vm::charsets::Reading reading = vm::charsets::readingOf(fileName);
    const QString label = vm::charsets::declaredLabel(d.utf8, reading);
    // The cast matters where char is signed: 0xF0 would be negative there and pass as smaller than
    // 0x80.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    // The second argument says whether the bytes go beyond ASCII. If they do, the format they were
    // read in stands; if not, the label can still decide, which takes the ASCII HTML page from
    // Utf8 to Named.
    QTEST(formatToWrite(d.format, !ascii, label, label).encoding, "written");
    const QString notice = ascii ? QString() : readNotice(fileName, d.format, label);
    // Fails when a notice comes without being expected as well as when an expected one is missing.
    QVERIFY2(notice.isEmpty() != told, qPrintable(notice));
    if (told)
        QVERIFY(notice.contains(u"browsers show an encoding error"_s));
}

// Checks how invalid UTF-8 is split into sequences, because the number of boxes has to equal the
// number of U+FFFD a browser shows. A cut but well-begun character counts once; a byte that cannot
// continue what precedes it counts separately.
void TextFileTest::strayBytesOfAUtf8Page_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");   // the body as Python's decoder ('replace') reads it
    const QByteArray meta = "<meta charset=\"utf-8\">";
    // For the rows that share the file name and head. Literals ending in `b` are split before it
    // because `b` is a hex digit and would be drawn into the escape.
    const auto row = [&](const char* name, const QByteArray& body, const QString& shown) {
        QTest::newRow(name) << u"p.html"_s << meta << body << shown;
    };
    row("lone continuation", QByteArray("a\x80" "b", 3), QString::fromUtf16(u"a\uFFFDb"));
    row("two continuations", QByteArray("a\x80\xBF" "b", 4), QString::fromUtf16(u"a\uFFFD\uFFFDb"));
    row("truncated 2-byte", QByteArray("a\xC3" "b", 3), QString::fromUtf16(u"a\uFFFDb"));
    row("truncated 3-byte after 1", QByteArray("a\xE4" "b", 3), QString::fromUtf16(u"a\uFFFDb"));
    // E4 B8 is a proper start of a three-byte character, so both bytes make one sequence. Two lone
    // continuation bytes, as in the row further up, make two.
    row("truncated 3-byte after 2", QByteArray("a\xE4\xB8" "b", 4), QString::fromUtf16(u"a\uFFFDb"));
    row("truncated 4-byte after 3", QByteArray("a\xF0\x9F\x98" "b", 5), QString::fromUtf16(u"a\uFFFDb"));
    row("truncated 4-byte after 2", QByteArray("a\xF0\x9F" "b", 4), QString::fromUtf16(u"a\uFFFDb"));
    // 0xC0 can start no valid character, so it stands alone, and the 0x80 after it is a stray
    // continuation byte.
    row("overlong C0 80", QByteArray("a\xC0\x80" "b", 4), QString::fromUtf16(u"a\uFFFD\uFFFDb"));
    // After 0xE0 the next byte must lie in A0 to BF. 0x80 does not, so the lead is cut off at once
    // and all three bytes count separately.
    row("overlong E0 80 80", QByteArray("a\xE0\x80\x80" "b", 5), QString::fromUtf16(u"a\uFFFD\uFFFD\uFFFDb"));
    row("overlong F0 80 80 80", QByteArray("a\xF0\x80\x80\x80" "b", 6), QString::fromUtf16(u"a\uFFFD\uFFFD\uFFFD\uFFFDb"));
    // After 0xED only 80 to 9F may follow, which keeps surrogates out of UTF-8. 0xA0 is beyond
    // that, giving three sequences.
    row("surrogate ED A0 80", QByteArray("a\xED\xA0\x80" "b", 5), QString::fromUtf16(u"a\uFFFD\uFFFD\uFFFDb"));
    // After 0xF4 the limit is 0x8F, since characters end at U+10FFFF. 0x90 goes past it, giving
    // four.
    row("F4 90 80 80", QByteArray("a\xF4\x90\x80\x80" "b", 6), QString::fromUtf16(u"a\uFFFD\uFFFD\uFFFD\uFFFDb"));
    row("F5..FF", QByteArray("a\xF5\xF8\xFC\xFE\xFF" "b", 7), QString::fromUtf16(u"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb"));
    row("C1 BF", QByteArray("a\xC1\xBF" "b", 4), QString::fromUtf16(u"a\uFFFD\uFFFDb"));
    row("stray at start", QByteArray("\xA9" "ab", 3), QString::fromUtf16(u"\uFFFDab"));
    row("stray at end", QByteArray("ab\xA9", 3), QString::fromUtf16(u"ab\uFFFD"));
    row("truncated at end", QByteArray("ab\xE4\xB8", 4), QString::fromUtf16(u"ab\uFFFD"));
    // The second lead ends the first one's sequence but must not be swallowed by it: it starts a
    // whole character, U+4E2D.
    row("lead then lead", QByteArray("a\xE4\xE4\xB8\xAD" "b", 6), QString::fromUtf16(u"a\uFFFD\u4E2Db"));
    const QByteArray page("\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9\xA9");
    const QString pageShown = QString::fromUtf16(u"\u4E2D\u6587 caf\u00E9\uFFFD");
    row("Chinese, cafe and a stray byte", page, pageShown);
    QTest::newRow("a BOM") << u"p.html"_s << QByteArray("\xEF\xBB\xBF") << page << pageShown;
    // The BOM wins over the meta. Read as Shift_JIS, the same bytes would give other characters.
    QTest::newRow("a BOM and another charset declared") << u"p.html"_s << QByteArray("\xEF\xBB\xBF<meta charset=shift_jis>")
                                                        << page << pageShown;
    QTest::newRow("a pragma's utf8") << u"p.html"_s
                                     << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf8\">")
                                     << page << pageShown;
    QTest::newRow("a meta's utf-16") << u"p.html"_s << QByteArray("<meta charset=\"utf-16\">") << page << pageShown;
    QTest::newRow("an XML declaration") << u"p.xhtml"_s << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><p>")
                                        << page << pageShown;
    QTest::newRow("XML that declares nothing") << u"p.xml"_s << QByteArray("<p>") << page << pageShown;
}

// A page browsers read as UTF-8 is read so whatever stray bytes it holds: each invalid sequence
// one box where browsers show a U+FFFD, saved back byte for byte, and a character pasted after
// it saved in UTF-8 beside them, with no question; only XML, which browsers refuse, is told.
void TextFileTest::strayBytesOfAUtf8Page()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    const QByteArray bytes = head + body;
    Decoded d;
    QVERIFY(decode(bytes, &d, nullptr, fileName));
    QCOMPARE(d.format.encoding, Encoding::Utf8);
    // Ties the kept sequences to the expected text, so a wrong split shows up even before the text
    // is compared.
    QCOMPARE(vm::charsets::countHeld(d.utf8).sequences, shown.count(QChar(0xFFFD)));
    const QByteArray bom("\xEF\xBB\xBF");
    // Putting U+FFFD in place of the kept sequences gives what a browser shows. The BOM is not
    // part of the decoded text, so its three bytes are taken off the head first.
    QCOMPARE(QString::fromUtf8(vm::charsets::withHeldAs(d.utf8, "\xEF\xBF\xBD")),
             QString::fromUtf8(head.startsWith(bom) ? head.mid(3) : head) + shown);
    // Compared as hex, so that a failure prints readable bytes where the raw ones are not valid
    // text.
    QCOMPARE(encode(d.utf8, d.format).toHex(' '), bytes.toHex(' '));

    const QByteArray zhong = QString(QChar(0x4E2D)).toUtf8();
    QVERIFY(canEncode(d.utf8 + zhong, d.format));
    // Appending a character must add just its own three bytes and leave the stray ones before it
    // untouched.
    QCOMPARE(encode(d.utf8 + zhong, d.format).toHex(' '), (bytes + zhong).toHex(' '));
    // The page already is UTF-8, so asking for UTF-8 replaces nothing. In the test of named
    // charsets the same call gave 1.
    QCOMPARE(keptBytesReplaced(d.utf8, utf8Instead(d.format)), 0);

    const vm::charsets::Reading reading = vm::charsets::readingOf(fileName);
    const QString notice = readNotice(fileName, d.format, vm::charsets::declaredLabel(d.utf8, reading));
    if (reading == vm::charsets::Reading::Xml)
        QVERIFY2(notice.contains(u"browsers show an encoding error"_s), qPrintable(notice));
    else
        QVERIFY2(notice.isEmpty(), qPrintable(notice));
}

// Tells apart UTF-8 with some damage from other charsets. The shown column is filled just for the
// rows read as UTF-8; the test does not look at it for the others.
void TextFileTest::undeclaredBytesDetected_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reading");   // "utf-8", "a guess" or "declared"
    QTest::addColumn<QString>("shown");     // read as UTF-8, as Python's decoder ('replace') reads it
    const QByteArray chinese("// \xE4\xB8\xAD\xE6\x96\x87\nvar a = \"\xFF\";\n");   // 中文, a stray byte
    const QString zhShown = QString::fromUtf16(u"// \u4E2D\u6587\nvar a = \"\uFFFD\";\n");
    const auto utf8 = [](const char* name, const char* file, const QByteArray& bytes, const QString& shown) {
        QTest::newRow(name) << QString::fromLatin1(file) << bytes << u"utf-8"_s << shown;
    };
    utf8(".js, Chinese and a stray byte", "a.js", chinese, zhShown);
    utf8(".php", "a.php", "<?php " + chinese, "<?php " + zhShown);
    utf8(".css", "a.css", "p{}/*" + chinese + "*/", "p{}/*" + zhShown + "*/");
    utf8(".html without a meta", "a.html", "<p>" + chinese, "<p>" + zhShown);
    // An unknown label must not stop detection: the page is treated as if it named nothing.
    utf8("a label no browser knows", "a.html", "<meta charset=x-nonsense>" + chinese, "<meta charset=x-nonsense>" + zhShown);
    // The last character lacks its third byte, as in a file cut off at some length. The two bytes
    // left over show as one U+FFFD.
    utf8(".txt, a cut character", "a.txt", "\xE4\xB8\xAD\xE6\x96\x87 \xE6\x96", QString::fromUtf16(u"\u4E2D\u6587 \uFFFD"));
    // Five valid sequences against two stray bytes are enough for UTF-8. One against one, in a row
    // below, is not.
    utf8("French and two stray bytes", "a.txt",
         "Le gar\xC3\xA7on \xC3\xA9tait tr\xC3\xA8s f\xC3\xA2" "ch\xC3\xA9, caf\xE9 cr\xE8me",
         QString::fromUtf16(u"Le gar\u00E7on \u00E9tait tr\u00E8s f\u00E2ch\u00E9, caf\uFFFD cr\uFFFDme"));
    // Not UTF-8 but for stray bytes: read as today, as Windows-1252, a guess.
    const auto guess = [](const char* name, const QByteArray& bytes) {
        QTest::newRow(name) << u"a.html"_s << bytes << u"a guess"_s << QString();
    };
    guess("Latin-1", "caf\xE9 na\xEFve r\xE9sum\xE9");
    guess("one valid sequence, one stray byte", "\xC3\xA9 \xE9");
    // Pairs such as CF BA and CC B2 happen to be valid UTF-8, but with 3 valid pairs against 14
    // stray bytes the file is no damaged UTF-8.
    guess("GBK", "\xC9\xCF\xBA\xA3\xB5\xC4\xCD\xE2\xCC\xB2\xD2\xB9\xBE\xB0\xBA\xDC\xC3\xC0\xC0\xF6");
    guess("Big5", "\xA4W\xAE\xFC\xAA\xBA\xA5~\xC5y\xA9]\xB4\xBA\xAB\xDC\xAC\xFC\xC4R");
    guess("Shift_JIS", "\x93\x8C\x8B\x9E\x82\xCC\x96\xE9\x8Ci\x82\xCD\x82\xC6\x82\xC4\x82\xE0\xE3Y\x97\xED\x82\xC5\x82\xB7");
    guess("EUC-JP", "\xC5\xEC\xB5\xFE\xA4\xCE\xCC\xEB\xB7\xCA\xA4\xCF\xA4\xC8\xA4\xC6\xA4\xE2\xE5\xBA\xCE\xEF\xA4\xC7\xA4\xB9");
    // A declaration decides, detection does not.
    QTest::newRow("declared latin1") << u"a.html"_s << "<meta charset=latin1>" + chinese << u"declared"_s << QString();
}

// A file that names no charset is read as browsers detect a local file's: UTF-8 when its bytes are
// UTF-8 but for stray bytes, each stray byte a box saved back as it was, beside what is pasted;
// else Windows-1252, known to be a guess.
void TextFileTest::undeclaredBytesDetected()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reading);
    QFETCH(QString, shown);
    Decoded d;
    QVERIFY(decode(bytes, &d, nullptr, fileName));
    const bool utf8 = reading == u"utf-8"_s;
    QCOMPARE(d.format.encoding, utf8 ? Encoding::Utf8 : Encoding::Windows1252);
    // A declared and a guessed page share the encoding, so this flag alone lets a caller tell them
    // apart.
    QCOMPARE(d.format.guessed, reading == u"a guess"_s);
    if (utf8)
        QCOMPARE(QString::fromUtf8(vm::charsets::withHeldAs(d.utf8, "\xEF\xBF\xBD")), shown);
    const QByteArray pasted = QString::fromUtf16(u"\u4E2D\u00E9").toUtf8();
    // Windows-1252 has é but not U+4E2D, so the pasted text fits just the files read as UTF-8.
    QCOMPARE(canEncode(d.utf8 + pasted, d.format), utf8);
    if (utf8)
        QCOMPARE(encode(d.utf8 + pasted, d.format).toHex(' '), (bytes + pasted).toHex(' '));
    else
        QCOMPARE(encode(d.utf8, d.format), bytes);
}

// The label column holds the found label in lower case, or is empty when the text declares nothing
// that counts.
void TextFileTest::declarationWhereBrowsersFindIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    const QString meta = QStringLiteral("<meta charset=\"windows-1251\">");
    QTest::newRow("comment first") << "<!-- <meta charset=\"koi8-r\"> charset=koi8-r -->" + meta << "windows-1251";
    QTest::newRow("script charset first") << "<script charset=\"utf-8\" src=\"a.js\"></script>" + meta << "windows-1251";
    QTest::newRow("accept-charset first") << "<form accept-charset=\"utf-8\"></form>" + meta << "windows-1251";
    // The bracket inside the quotes does not end the tag. A search for the next `>` would stop
    // there and miss the real charset attribute.
    QTest::newRow("> inside a quoted value") << "<meta name=\"a>charset=utf-8\" charset=\"koi8-r\">" << "koi8-r";
    QTest::newRow("unquoted, upper case") << "<META CHARSET=KOI8-R>" << "koi8-r";
    QTest::newRow("http-equiv content") << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset='koi8-r'\">"
                                        << "koi8-r";
    // Without http-equiv the content attribute is ordinary metadata, and a charset written in it
    // declares nothing.
    QTest::newRow("content without http-equiv") << "<meta content=\"text/html; charset=koi8-r\">" << "";
    QTest::newRow("unknown label passed over") << "<meta charset=\"bogus\">" + meta << "windows-1251";
    QTest::newRow("first attribute of a name wins") << "<meta charset=\"koi8-r\" charset=\"utf-8\">" << "koi8-r";
    // The meta starts at character 1026, 6 for the body tag and 1020 blanks, and the body tag has
    // already ended the head. The rows after it are as far down but still in the head, and count.
    QTest::newRow("past 1024 characters, after the head") << "<body>" + QString(1020, u' ') + meta << "";
    QTest::newRow("past 1024 characters, still in the head")
        << "<html><head><title>t</title><script>" + QString(1020, u' ') + "</script>" + meta << "windows-1251";
    // The tag starts at 4090 and is 29 characters long, so it runs across 4096. A search working
    // in blocks of that size would cut it in two.
    QTest::newRow("past 4096 characters, still in the head") << QString(4090, u' ') + meta << "windows-1251";
    // A comment that is not closed runs to the end of the text and takes the meta with it.
    QTest::newRow("unclosed comment") << "<!-- " + meta << "";
    QTest::newRow("meta before the XML declaration's") << "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>" + meta
                                                        << "windows-1251";
    QTest::newRow("XML declaration") << "<?xml version='1.0' encoding='ISO-8859-2'?><a/>" << "iso-8859-2";
    QTest::newRow("XML declaration not first") << " <?xml version=\"1.0\" encoding=\"iso-8859-2\"?>" << "";
    QTest::newRow("@charset first") << "@charset \"koi8-r\";" << "koi8-r";
    QTest::newRow("@charset not first") << " @charset \"koi8-r\";" << "";
    // The directive sets the content type the server sends, and that outranks a meta in the page.
    QTest::newRow("JSP page directive over the meta") << "<%@ page contentType=\"text/html; charset=koi8-r\" %>" + meta
                                                      << "koi8-r";
    QTest::newRow("ASP code page") << "<%@ CODEPAGE=\"1251\" %>" << "windows-1251";
}

void TextFileTest::declarationWhereBrowsersFindIt()
{
    QFETCH(QString, text);
    // Called without a reading, so the rows check the default one, where a meta comes before an
    // XML declaration.
    QTEST(vm::charsets::declaredLabel(text), "label");
}

// Rewriting may change nothing but the charset names: the quotes, spacing and markup around them
// stay as the user wrote them.
void TextFileTest::utf8Declarations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rewritten");
    // Both metas change. If the second kept koi8-r, the page would contradict itself.
    QTest::newRow("meta and a second one") << "<meta charset=koi8-r><meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">"
                                           << "<meta charset=utf-8><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
    QTest::newRow("XML declaration and meta") << "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<meta charset=\"shift_jis\" />"
                                              << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<meta charset=\"utf-8\" />";
    QTest::newRow("style sheet") << "@charset \"big5\";\np{}" << "@charset \"utf-8\";\np{}";
    // ASP takes a number rather than a name, and 65001 is the code page number of UTF-8.
    QTest::newRow("ASP code page") << "<%@ CODEPAGE=1251 %><p>" << "<%@ CODEPAGE=65001 %><p>";
    QTest::newRow("a comment is left alone") << "<!-- charset=koi8-r --><p>" << "<!-- charset=koi8-r --><p>";
}

void TextFileTest::utf8Declarations()
{
    QFETCH(QString, text);
    QTEST(vm::charsets::withUtf8Declarations(text), "rewritten");
}

void TextFileTest::atomicWrite()
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.txt");
    const QString link = dir.filePath("link.txt");
    QVERIFY(writeFileAtomic(real, "old"));
    // Group-readable and nothing for others, a mode set on purpose so that the check after the
    // second save shows it was carried over.
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::link(real, link));

    QString error;
    // Saved through the link: the link has to remain a link and the file it points to gets the new
    // text. Renaming a temporary onto the link's own path would replace the link.
    QVERIFY2(writeFileAtomic(link, "new", &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    // The mask keeps the read, write and execute bits of owner, user, group and other. Qt reports
    // the User bits for the current user, who owns this file, so they appear beside the Owner
    // bits.
    QCOMPARE(QFileInfo(real).permissions() & 0x7777,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    QFile f(real);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
    f.close();

    // A regular file where a folder is expected: the write fails with a reason.
    QVERIFY(!writeFileAtomic(dir.filePath("real.txt/inner.txt"), "x", &error));
    QVERIFY(!error.isEmpty());

    // The folder is still writable, so a rename could replace the file in spite of its mode. The
    // save has to respect the read-only mark, say so, and leave the text alone.
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::ReadUser));
    QVERIFY(!writeFileAtomic(real, "lost", &error));
    QVERIFY(error.contains("read-only"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
}

void TextFileTest::inPlaceWhenFolderRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("sizeLimit");   // 0: none
    QTest::addColumn<bool>("saved");
    // Shorter than the 1000 old bytes, so a write in place also has to cut off the rest of the old
    // text.
    QTest::newRow("shorter") << QByteArray("new") << qint64(0) << true;
    QTest::newRow("longer") << QByteArray(5000, 'n') << qint64(0) << true;
    // The limit lies between the sizes: the 5000 new bytes fail after 2000, while the 1000 old
    // ones still fit when they are put back.
    QTest::newRow("past the size limit") << QByteArray(5000, 'n') << qint64(2000) << false;
}

// The folder refuses a temporary file, the file itself is writable: the save goes in place,
// and a failure in the middle puts the old bytes back.
void TextFileTest::inPlaceWhenFolderRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, sizeLimit);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    const QByteArray old(1000, 'o');
    QVERIFY(writeFileAtomic(path, old));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // Hidden entries are listed as well, because the temporary files have names starting with a
    // dot.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // Set up after the first save and the listing, and after the temporary folder, which needs its
    // write permission back before it is deleted.
    RefusingFolder refusing(dir.path());
    QString error;
    const bool ok = sizeLimit ? writeLimited(path, bytes, rlim_t(sizeLimit), &error) : writeFileAtomic(path, bytes, &error);
    QCOMPARE(ok, saved);
    // After the failure the file must hold the old 1000 bytes exactly, not a mixture or a tail of
    // the new text.
    QCOMPARE(contents(path), saved ? bytes : old);
    QCOMPARE(error.isEmpty(), saved);
    // The reason must be the one from the failed write, not one from the temporary file refused
    // before it or from the restoring after it.
    if (!saved)
        QVERIFY2(error.contains(QString::fromLocal8Bit(strerror(EFBIG))), qPrintable(error));
    QCOMPARE(QFileInfo(path).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadOther);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

    // A new file cannot go in place: the folder's refusal is the reason.
    QVERIFY(!writeFileAtomic(dir.filePath("new.html"), "x", &error));
    // The refusal forced for root has to give the same reason as a real one, so the check holds
    // for both kinds of user.
    QVERIFY2(error.contains(QString::fromLocal8Bit(strerror(EACCES))), qPrintable(error));
}

void TextFileTest::leftoversRemoved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.css");
    // The prefix is a full path that includes the saved file's name, which is how leftovers of one
    // file are told from those of another in the same folder.
    const QString prefix = vm::savefile::temporaryPrefix(path);
    QVERIFY2(QFileInfo(prefix).fileName().startsWith(".a.css.velmorane-"), qPrintable(prefix));
    // An interrupted save left its temporary; another file's temporary is not ours to remove.
    const QString leftover = prefix + "Ab12Cd";
    const QString foreign = vm::savefile::temporaryPrefix(dir.filePath("b.css")) + "Ab12Cd";
    for (const QString& p : {leftover, foreign}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QString error;
    // 5000 bytes against a limit of 100: the save fails, and an earlier leftover must survive
    // that, as it may be the last trace of the user's text.
    QVERIFY(!writeLimited(path, QByteArray(5000, 'x'), 100, &error));
    QVERIFY(QFileInfo::exists(leftover));   // only a successful save cleans up
    QVERIFY(writeFileAtomic(path, "body {}", &error));
    QVERIFY(!QFileInfo::exists(leftover));
    QVERIFY(QFileInfo::exists(foreign));
    // The new a.css and the other file's temporary, so the failed save and the successful one have
    // left nothing of their own behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TextFileTest::fileSetAllOrNone_data()
{
    // Three files a, b, c hold "old"; the set writes "new" into each, c being large.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("failing");   // file named in the reason; empty when all are written
    QTest::newRow("all written") << "" << "";
    QTest::newRow("b is a folder") << "folder" << "b";
    QTest::newRow("b is read-only") << "readonly" << "b";
    // The set names sub/b while no folder sub exists. The plain file b is still created but is not
    // part of the set.
    QTest::newRow("b's folder is missing") << "missing" << "sub/b";
    // a and b have 3 bytes and pass a limit of 100; the 5000 bytes of c do not. The failure thus
    // comes at the last file, when the others could already have been written.
    QTest::newRow("c exceeds the size limit") << "limit" << "c";
    QTest::newRow("folder refuses temporaries: in place") << "refusing" << "";
}

void TextFileTest::fileSetAllOrNone()
{
    QFETCH(QString, fault);
    QFETCH(QString, failing);
    QTemporaryDir dir;
    // The order matters: the index reported for the failing file is compared with its place in
    // this list.
    QStringList names{"a", fault == "missing" ? "sub/b" : "b", "c"};
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    if (fault == "folder") {
        QFile::remove(dir.filePath("b"));
        QVERIFY(QDir(dir.path()).mkdir("b"));
    }
    if (fault == "readonly")
        QFile::setPermissions(dir.filePath("b"), QFile::ReadOwner);
    QList<vm::savefile::FileBytes> files;
    for (const QString& name : names)
        files.append({dir.filePath(name), name == "c" ? QByteArray(5000, 'n') : QByteArray("new")});
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QString error;
    // Starts at a value no file has, so a call that fails without setting it is noticed.
    int failed = -1;
    bool ok = false;
    if (fault == "limit") {
        ok = underSizeLimit(100, [&] { return vm::textfile::writeFilesAtomic(files, &error, &failed); });
    } else if (fault == "refusing") {
        // The braces end the refusal before the checks below and before the temporary folder is
        // removed.
        RefusingFolder refusing(dir.path());
        ok = vm::textfile::writeFilesAtomic(files, &error, &failed);
    } else {
        ok = vm::textfile::writeFilesAtomic(files, &error, &failed);
    }

    QCOMPARE(ok, failing.isEmpty());
    // The names must be the same after success and after failure: no temporary left over and no
    // file gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    if (ok) {
        QCOMPARE(contents(dir.filePath("a")), QByteArray("new"));
        QCOMPARE(contents(dir.filePath("c")), QByteArray(5000, 'n'));
        return;
    }
    QCOMPARE(failed, int(names.indexOf(failing)));
    QVERIFY2(error.contains(dir.filePath(failing)), qPrintable(error));
    // a comes before the failing file in every faulty row, so the old text here shows that nothing
    // was put in place, or that it was taken back.
    QCOMPARE(contents(dir.filePath("a")), QByteArray("old"));
    QCOMPARE(contents(dir.filePath("c")), QByteArray("old"));
}

void TextFileTest::otherUsersLinksNotFollowed_data()
{
    // Links planted in a shared sticky folder: "name>target" makes a link, "!" before the name
    // gives it to another user. The save goes to `save`; `refused` names the refused link.
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("refused");
    QTest::newRow("the file is another user's link")
        << QStringList{"!doc.html>priv/p1.txt"} << "doc.html" << "doc.html";
    QTest::newRow("a folder above is another user's link")
        << QStringList{"!site>priv"} << "site/p1.txt" << "site";
    // The refusal names the link that belongs to the other user, not the user's own link that led
    // to it.
    QTest::newRow("the user's own link leads to another user's link")
        << QStringList{"!common.js>priv/p1.txt", "lib.js>common.js"} << "lib.js" << "common.js";
    // The target is relative to the folder deep, where the link lies. The path goes through the
    // user's own link to a folder, and the link inside must still be examined.
    QTest::newRow("the user's own folder link holds another user's link")
        << QStringList{"!deep/p1.txt>../priv/p1.txt", "mine>deep"} << "mine/p1.txt" << "deep/p1.txt";
    // The counterpart: ownership is what matters, not that a link is there at all.
    QTest::newRow("the user's own link is followed") << QStringList{"doc.html>priv/p1.txt"} << "doc.html" << "";
}

void TextFileTest::otherUsersLinksNotFollowed()
{
    QFETCH(QStringList, links);
    QFETCH(QString, save);
    QFETCH(QString, refused);
    if (::geteuid() != 0)
        QSKIP("a link of another user needs root (lchown)");
    QTemporaryDir base;
    const QString shared = base.filePath("shared");
    QVERIFY(QDir().mkpath(shared + "/priv"));
    QVERIFY(QDir().mkpath(shared + "/deep"));
    // Writable by everyone with the sticky bit, as /tmp is: others can add entries there but not
    // remove those of the user.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    QVERIFY(writeFileAtomic(shared + "/priv/p1.txt", "PRIVATE"));
    // Taken by value, as the leading mark is cut off before the rest is split at the `>`.
    for (QString link : links) {
        const bool foreign = link.startsWith('!');
        if (foreign)
            link.remove(0, 1);
        const QString at = shared + '/' + link.section('>', 0, 0);
        QVERIFY(QFile::link(link.section('>', 1), at));
        // lchown changes the owner of the link itself, where chown would follow it and give away
        // the target. 65534 is the user the expected message calls nobody.
        if (foreign)
            QCOMPARE(::lchown(QFile::encodeName(at).constData(), 65534, 65534), 0);
    }
    const QString path = shared + '/' + save;
    QString error;
    const bool saved = writeFileAtomic(path, "NEW", &error);
    QCOMPARE(saved, refused.isEmpty());
    // Read by its direct path and not through the links, so it shows whether the save reached the
    // target.
    QCOMPARE(contents(shared + "/priv/p1.txt"), QByteArray(refused.isEmpty() ? "NEW" : "PRIVATE"));
    // canSave must give the answer the save gave, so a user can be told before typing.
    QCOMPARE(canSave(path), refused.isEmpty());
    // The same through the writer of file sets, which changes nothing when one file is refused.
    QString setError;
    // The file before the refused one could be written, but must not appear when the set fails.
    const bool setSaved = writeFilesAtomic({{shared + "/other.txt", "OTHER"}, {path, "SET"}}, &setError);
    QCOMPARE(setSaved, refused.isEmpty());
    QCOMPARE(QFile::exists(shared + "/other.txt"), refused.isEmpty());
    if (refused.isEmpty())
        return;
    QCOMPARE(contents(shared + "/priv/p1.txt"), QByteArray("PRIVATE"));
    // The three values are filled in together, so a percent sign in a path is not taken for a
    // placeholder.
    const QString expected = QString("Cannot save %1: %2/%3 is a link of another user (nobody), not followed.")
                                 .arg(path, shared, refused);
    QCOMPARE(error, expected);
    // The message for a set continues where the single one has its full stop, so the comparison
    // leaves that last character off.
    QVERIFY2(setError.startsWith(expected.chopped(1)), qPrintable(setError));
}

// Makes a main function with a core application, so the tests run without a display. The moc
// output is included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TextFileTest)
#include "tst_textfile.moc"
