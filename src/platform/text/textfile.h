#pragma once

#include "platform/files/savefile.h"
#include "platform/text/charsets.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

// The one codec for user text files: every open and save of a user file goes through here.
// Text is carried as UTF-8 bytes so an editor can take it without a QString round trip.
namespace vm::textfile {

// Named: a charset of vm::charsets, named in Format::charset.
enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252, Named };
enum class LineEnd { LF, CRLF, CR };

struct Format {
    Encoding encoding = Encoding::Utf8;
    bool bom = false;             // a byte-order mark was read, and is written back
    LineEnd lineEnd = LineEnd::LF; // style of the first line end; LF when the text has none
    QByteArray charset;           // Encoding::Named: the encoding, as vm::charsets names it
    // The charset the text was read in when it held bytes that charset gives no character, now
    // held characters (charsets::kHeldBase): written back as those bytes in that charset, as
    // U+FFFD (what browsers showed) in UTF-8 and UTF-16, as bytes that show U+FFFD in another
    // charset (one for each invalid sequence). A held character pasted from another page is
    // written so too, whatever this says. "UTF-8" for a page browsers read as UTF-8 whatever it
    // holds: its stray bytes are written back as they were in UTF-8 too.
    QByteArray keptFrom;
    // Encoding::Named: characters the file held in another byte form than the one written by
    // default, written back so.
    charsets::multibyte::Forms forms;
    // Windows-1252 was a guess: the bytes are not UTF-8 (not even but for stray bytes) and declare
    // no charset browsers know.
    bool guessed = false;
};

struct Decoded {
    QByteArray utf8; // the text without its BOM, line ends untouched
    Format format;
};

// Bytes -> text. UTF-16 needs a BOM; valid UTF-8 stays UTF-8; other bytes are read in the
// charset the text declares, as browsers read it (a byte it gives no character is kept, see
// Format::keptFrom), else as Windows-1252 (Format::guessed). A page browsers read as UTF-8 (a
// UTF-8 BOM, a declaration of UTF-8, XML that declares nothing, bytes that declare nothing and
// are UTF-8 but for stray bytes) is UTF-8 with its invalid sequences kept.
// NUL bytes without a UTF-16 BOM are refused as binary. Returns false with the reason.
// The file's name says how browsers read its declaration (charsets::readingOf).
bool decode(const QByteArray& bytes, Decoded* out, QString* error = nullptr, QStringView fileName = {});

// The format decode() reads the bytes in, without reading them.
Format readingFormat(const QByteArray& bytes, QStringView fileName = {});

// Whether every ASCII byte of a text in the format reads as that ASCII character
// (charsets::keepsAsciiBytes): where so, ASCII text is found in its bytes as they are.
bool keepsAsciiBytes(const Format& format);

// Bytes read in `format`'s encoding whatever they declare (no NUL or held-range check): a byte or
// sequence it gives no character is held (Format::keptFrom), *held counts them.
Decoded decodeAs(const QByteArray& bytes, const Format& format, qsizetype* held = nullptr);

// Why text from outside the program (pasted, dropped, typed in a field, given by an input method
// or an accessibility client) may not come into a page: it holds characters of the range held
// bytes are kept in (charsets::kHeldBase), which would be saved as the bytes they stand for. The
// open refuses such a file for the same reason. "" when it may.
QString outsideTextRefusal(QStringView text);

// Text (UTF-8) -> bytes in the given format, BOM included. Characters the format cannot
// hold come out as '?'; ask canEncode first.
QByteArray encode(const QByteArray& utf8, const Format& format);

// True when every character of the text has a byte form in the format.
bool canEncode(const QByteArray& utf8, const Format& format);

// encode() and canEncode() in one conversion: the bytes, and whether every character had a form
// in them (when not, the bytes are not to be written as they are).
struct Encoded {
    QByteArray bytes;
    bool lossless = true;
};
Encoded encodeChecked(const QByteArray& utf8, const Format& format);

// The format "save as UTF-8" writes a text read in `format` in.
Format utf8Instead(const Format& format);

// How many invalid sequences of held characters (see Format::keptFrom) the text holds that
// `format` writes as U+FFFD.
qsizetype keptBytesReplaced(const QByteArray& utf8, const Format& format);

// The format a page that declares this charset label is written in: Windows-1252 for its
// labels (latin1, us-ascii...), a convertible charset by its name, anything else UTF-8.
Format formatForLabel(QStringView label);

// The format a text read from a file in `read` is written in. A text that said nothing of its
// charset when read (new, or pure ASCII: fromFile false) is written as it declares. A file keeps
// the encoding it was read in, byte for byte, unless its declaration now names another
// encoding than `labelWhenRead` did: then the declaration decides. Labels as
// charsets::declaredLabel gives them; a declaration taken away leaves the file's encoding.
Format formatToWrite(const Format& read, bool fromFile, QStringView labelWhenRead, QStringView labelNow);

// What the user is told once after a file's non-ASCII bytes were read otherwise than the
// charset they declare says (not valid in it, or valid UTF-8 under another charset); "" when
// they agree, or the declaration names no charset browsers know. An XML file that declares
// nothing but is not UTF-8 is told too: browsers cannot read it.
QString readNotice(const QString& path, const Format& read, QStringView declaredLabel);

// The encoding's name for messages ("Windows-1252", "KOI8-R").
QString encodingName(const Format& format);

// Windows-1252 single bytes <-> Unicode, all 256 bytes round-trip.
QString fromWindows1252(const QByteArray& bytes);
QByteArray toWindows1252(const QString& text, bool* lossless = nullptr);

// The first line end of the text (LF when there is none).
LineEnd firstLineEnd(const QByteArray& text);
QByteArray lineEndBytes(LineEnd lineEnd);

// Reads and decodes a file; missing files, folders, unreadable and binary files fail with a reason.
// A file the memory cannot hold as a document (memorybudget) is refused with the figures before
// it is read: one whose size alone is too much before it is opened, one whose longest line is
// too long after its lines were counted.
bool readFile(const QString& path, Decoded* out, QString* error = nullptr);

// Hears how far a read has come (done of total) between pieces; false stops it.
using Progress = std::function<bool(qint64 done, qint64 total)>;
// The same, telling `progress`. A read it stopped fails with an empty *error.
bool readFile(const QString& path, Decoded* out, QString* error, const Progress& progress);

// Whether a save of path may go ahead, asked before anything is written. A link of the user's
// own is saved through to the file it points to (*target), so the link stays a link; a link of
// another user, at any part of the path, is refused (see linkrule.h). An existing target
// that is a folder, or has no write bit, is refused with the reason ("the file is read-only").
bool canSave(const QString& path, QString* target = nullptr, QString* reason = nullptr);

// Writes bytes atomically: a temporary file beside the target, then a rename over it; the page
// rule (writeAs with Writer::PageSave). Keeps the target's permissions (another user's no wider
// than the umask), writes through the user's own link to its target and refuses a
// read-only existing file. On failure the original is untouched and the reason returned.
bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Writes a copy of the file `source` (a template, snippet, preview or print copy of a page) as
// writeFileAtomic does, by the own-file rule: never readable by more people than `source`
// itself. An empty or missing source (an untitled page) gives the default for new files.
bool writeCopyAtomic(const QString& path, const QByteArray& bytes, const QString& source, QString* error = nullptr);

// Writes bytes for `writer` with the same checks, by the rule the table of writers gives it
// (platform/files/writers.h): a file of the program's own is never readable by more people
// than `source`, the page it comes from (empty: none, the user's default).
bool writeAs(writers::Writer writer, const QString& path, const QByteArray& bytes, const QString& source = QString(),
             QString* error = nullptr);

// Writes several files with the same checks, all or none: when one cannot be written, every
// target keeps its old bytes. The reason names the file that failed, *failed its index.
bool writeFilesAtomic(const QList<savefile::FileBytes>& files, QString* error = nullptr,
                      int* failed = nullptr);
// The same for `writer`, by its rule.
bool writeFilesAs(writers::Writer writer, const QList<savefile::FileBytes>& files, QString* error = nullptr,
                  int* failed = nullptr);

// Convenience for callers that work with QString: decode/encode whole files.
bool readText(const QString& path, QString* text, Format* format = nullptr, QString* error = nullptr);
bool writeText(const QString& path, const QString& text, const Format& format = {}, QString* error = nullptr);
}
