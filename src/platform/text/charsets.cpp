/*
 * Converts whole texts between a named encoding and UTF-8, and finds that name from the label a
 * page gives. Both directions ask for a single-byte table first; an encoding without one goes to
 * the multibyte module. Reading looks each high byte up in the table, while writing uses a reverse
 * map built from that same table and kept for later calls. Bytes without a character can pass
 * through as held characters: reading counts them, and writing turns each held sequence back into
 * one byte. Encoding names are compared exactly, so they must be spelt as the label table spells
 * them.
 */
#include "platform/text/charsets.h"

#include "platform/text/charsettables.h"
#include "platform/text/utf8.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <utility>

namespace vm::charsets {
namespace {

// The browsers' label table: every label, and the encoding it names.
const QHash<QString, QByteArray>& labels()
{
    // Filled at the first call and kept, so the reference handed out stays good. The names must be
    // in lower case, because encodingForLabel looks up a normalized label.
    static const QHash<QString, QByteArray> table = [] {
        const struct {
            const char* encoding;
            std::initializer_list<const char*> names;
        } entries[] = {
            {"UTF-8", {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"}},
            {"IBM866", {"866", "cp866", "csibm866", "ibm866"}},
            {"ISO-8859-2", {"csisolatin2", "iso-8859-2", "iso-ir-101", "iso8859-2", "iso88592", "iso_8859-2",
                            "iso_8859-2:1987", "l2", "latin2"}},
            {"ISO-8859-3", {"csisolatin3", "iso-8859-3", "iso-ir-109", "iso8859-3", "iso88593", "iso_8859-3",
                            "iso_8859-3:1988", "l3", "latin3"}},
            {"ISO-8859-4", {"csisolatin4", "iso-8859-4", "iso-ir-110", "iso8859-4", "iso88594", "iso_8859-4",
                            "iso_8859-4:1988", "l4", "latin4"}},
            {"ISO-8859-5", {"csisolatincyrillic", "cyrillic", "iso-8859-5", "iso-ir-144", "iso8859-5", "iso88595",
                            "iso_8859-5", "iso_8859-5:1988"}},
            {"ISO-8859-6", {"arabic", "asmo-708", "csiso88596e", "csiso88596i", "csisolatinarabic", "ecma-114",
                            "iso-8859-6", "iso-8859-6-e", "iso-8859-6-i", "iso-ir-127", "iso8859-6", "iso88596",
                            "iso_8859-6", "iso_8859-6:1987"}},
            {"ISO-8859-7", {"csisolatingreek", "ecma-118", "elot_928", "greek", "greek8", "iso-8859-7", "iso-ir-126",
                            "iso8859-7", "iso88597", "iso_8859-7", "iso_8859-7:1987", "sun_eu_greek"}},
            {"ISO-8859-8", {"csiso88598e", "csisolatinhebrew", "hebrew", "iso-8859-8", "iso-8859-8-e", "iso-ir-138",
                            "iso8859-8", "iso88598", "iso_8859-8", "iso_8859-8:1988", "visual"}},
            {"ISO-8859-8-I", {"csiso88598i", "iso-8859-8-i", "logical"}},
            {"ISO-8859-10", {"csisolatin6", "iso-8859-10", "iso-ir-157", "iso8859-10", "iso885910", "l6", "latin6"}},
            {"ISO-8859-13", {"iso-8859-13", "iso8859-13", "iso885913"}},
            {"ISO-8859-14", {"iso-8859-14", "iso8859-14", "iso885914"}},
            {"ISO-8859-15", {"csisolatin9", "iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "l9"}},
            {"ISO-8859-16", {"iso-8859-16"}},
            {"KOI8-R", {"cskoi8r", "koi", "koi8", "koi8-r", "koi8_r"}},
            {"KOI8-U", {"koi8-ru", "koi8-u"}},
            {"macintosh", {"csmacintosh", "mac", "macintosh", "x-mac-roman"}},
            {"windows-874", {"dos-874", "iso-8859-11", "iso8859-11", "iso885911", "tis-620", "windows-874"}},
            {"windows-1250", {"cp1250", "windows-1250", "x-cp1250"}},
            {"windows-1251", {"cp1251", "windows-1251", "x-cp1251"}},
            {"windows-1252", {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1",
                              "iso-ir-100", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1",
                              "us-ascii", "windows-1252", "x-cp1252"}},
            {"windows-1253", {"cp1253", "windows-1253", "x-cp1253"}},
            {"windows-1254", {"cp1254", "csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599",
                              "iso_8859-9", "iso_8859-9:1989", "l5", "latin5", "windows-1254", "x-cp1254"}},
            {"windows-1255", {"cp1255", "windows-1255", "x-cp1255"}},
            {"windows-1256", {"cp1256", "windows-1256", "x-cp1256"}},
            {"windows-1257", {"cp1257", "windows-1257", "x-cp1257"}},
            {"windows-1258", {"cp1258", "windows-1258", "x-cp1258"}},
            {"x-mac-cyrillic", {"x-mac-cyrillic", "x-mac-ukrainian"}},
            {"GBK", {"chinese", "csgb2312", "csiso58gb231280", "gb2312", "gb_2312", "gb_2312-80", "gbk", "iso-ir-58",
                     "x-gbk"}},
            {"gb18030", {"gb18030"}},
            {"Big5", {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}},
            {"EUC-JP", {"cseucpkdfmtjapanese", "euc-jp", "x-euc-jp"}},
            {"ISO-2022-JP", {"csiso2022jp", "iso-2022-jp"}},
            {"Shift_JIS", {"csshiftjis", "ms932", "ms_kanji", "shift-jis", "shift_jis", "sjis", "windows-31j",
                           "x-sjis"}},
            {"EUC-KR", {"cseuckr", "csksc56011987", "euc-kr", "iso-ir-149", "korean", "ks_c_5601-1987",
                        "ks_c_5601-1989", "ksc5601", "ksc_5601", "windows-949"}},
            {"replacement", {"csiso2022kr", "hz-gb-2312", "iso-2022-cn", "iso-2022-cn-ext", "iso-2022-kr",
                             "replacement"}},
            {"UTF-16BE", {"unicodefffe", "utf-16be"}},
            {"UTF-16LE", {"csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff", "utf-16", "utf-16le"}},
            {"x-user-defined", {"x-user-defined"}},
        };
        QHash<QString, QByteArray> map;
        // An insert replaces what is there: a label listed under two encodings would name the
        // later one.
        for (const auto& entry : entries)
            for (const char* name : entry.names)
                map.insert(QString::fromLatin1(name), QByteArray(entry.encoding));
        return map;
    }();
    return table;
}

// The single-byte charset's table; nullptr for the others.
const SingleByteTable* singleByteTable(const QByteArray& encoding)
{
    const auto it = std::find_if(kSingleByteTables.begin(), kSingleByteTables.end(),
                                 [&](const SingleByteTable& t) { return encoding == t.encoding; });
    // The pointer leads into kSingleByteTables itself, not to a copy: bytesByCharacter works out
    // the charset's index from it.
    return it == kSingleByteTables.end() ? nullptr : &*it;
}

// Single-byte charset -> UTF-8 by its table; false at a byte that is no character of it,
// unless `held` counts such bytes, held as characters of their own.
bool tableToUtf8(const SingleByteTable& table, const QByteArray& bytes, QByteArray* utf8, qsizetype* held)
{
    // The table covers only the upper half, so byte 0xE0 is entry 0x60. An entry of 0 marks a byte
    // the charset leaves undefined; it comes back as 0 unless the caller accepts held characters.
    const auto character = [&](uchar byte) -> char32_t {
        if (byte < 0x80)
            return byte;
        const char16_t u = table.high[byte - 0x80];
        return u == 0 && held ? heldCharacter(byte) : u;
    };
    // Measured first: a large file is held once, at its size.
    qsizetype size = 0;
    qsizetype undefined = 0;
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        const char32_t u = character(byte);
        // A NUL byte reads as 0 by right, so 0 means failure only for another byte. Nothing has
        // been written to the caller's variables at this point.
        if (u == 0 && byte != 0)
            return false;
        // Counted from the table, not from u: with `held` given, an undefined byte has already
        // become a held character and is no longer 0.
        undefined += byte >= 0x80 && table.high[byte - 0x80] == 0;
        // These limits must match the branches of the writing loop below, which checks no bounds:
        // a size counted too small would let it write past the buffer. A table entry fits in 16
        // bits, so only a held character could need four bytes.
        size += u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
    }
    QByteArray out(size, Qt::Uninitialized);
    char* dst = out.data();
    for (const char c : bytes) {
        const char32_t u = character(uchar(c));
        if (u < 0x80) {
            *dst++ = char(u);
            continue;
        }
        // U+0416 goes through here: 0x416 >> 6 is 0x10, giving 0xD0, and the last line of the loop
        // adds 0x80 | 0x16, giving 0x96.
        if (u < 0x800) {
            *dst++ = char(0xC0 | (u >> 6));
        } else if (u < 0x10000) {
            *dst++ = char(0xE0 | (u >> 12));
            *dst++ = char(0x80 | ((u >> 6) & 0x3F));
        } else {
            *dst++ = char(0xF0 | (u >> 18));
            *dst++ = char(0x80 | ((u >> 12) & 0x3F));
            *dst++ = char(0x80 | ((u >> 6) & 0x3F));
        }
        *dst++ = char(0x80 | (u & 0x3F));
    }
    *utf8 = std::move(out);
    if (held)
        *held = undefined;
    return true;
}

// Each BMP character's byte in a single-byte charset, 0 where it has none (NUL is ASCII's own);
// made once per charset, at its first write.
using ByteMap = std::array<uchar, 0x10000>;
// The table must be an element of kSingleByteTables, as singleByteTable returns it; a copy would
// give a meaningless index. A map takes 64 KB and is never freed before the program ends.
const ByteMap& bytesByCharacter(const SingleByteTable& table)
{
    constexpr size_t kCount = std::tuple_size_v<std::remove_cv_t<decltype(kSingleByteTables)>>;
    static std::array<std::once_flag, kCount> made;
    static std::array<std::unique_ptr<ByteMap>, kCount> maps;
    const size_t index = size_t(&table - kSingleByteTables.data());
    // Each charset has its own flag, so threads that write the same charset at once wait for one
    // map, while another charset's map can be made meanwhile.
    std::call_once(made[index], [&] {
        auto map = std::make_unique<ByteMap>();
        map->fill(0);
        for (int c = 0; c < 0x80; ++c)
            (*map)[c] = uchar(c);
        // Undefined bytes are skipped, since their 0 is no character. Should two bytes share a
        // character, the higher one is written.
        for (int i = 0; i < 128; ++i)
            if (table.high[i] != 0)
                (*map)[table.high[i]] = uchar(0x80 + i);
        maps[index] = std::move(map);
    });
    return *maps[index];
}

// The byte of a character; -1 when the charset has none.
int byteOf(const ByteMap& bytes, char32_t cp)
{
    // NUL is answered before the map is asked, where 0 means "no byte". The size check keeps
    // characters above U+FFFF from reading past the map's end.
    return cp == 0 ? 0 : cp < bytes.size() && bytes[cp] != 0 ? bytes[cp] : -1;
}

// The bytes of a character the charset has no byte for, written as its canonical decomposition
// with the base composed as far as the charset holds it ("ế" as "ê" and a combining acute, a
// pointed Hebrew letter as letter and point): browsers show those as the same text. Empty when
// the charset cannot hold it so either.
QByteArray decomposedBytes(const ByteMap& bytes, char32_t cp)
{
    // Only canonical decompositions keep the text the same. A compatibility one would change it,
    // as the ligature U+FB01 would become the two letters "fi".
    if (QChar::decompositionTag(cp) != QChar::Canonical)
        return {};
    const QString parts = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_D);
    // Tries the longest composed front part first. "ế" splits into e, circumflex and acute:
    // composing all three gives "ế" again, which has no byte; composing two gives "ê" and a
    // separate acute, which windows-1258 holds; composing one would leave all three apart.
    for (qsizetype composed = parts.size(); composed > 0; --composed) {
        const QString candidate = parts.left(composed).normalized(QString::NormalizationForm_C) + parts.mid(composed);
        QByteArray out;
        for (const QChar c : candidate) {
            const int b = byteOf(bytes, c.unicode());
            if (b < 0)
                break;
            out += char(b);
        }
        // The inner loop stops at the first character without a byte, so equal sizes mean that
        // each one was found.
        if (out.size() == candidate.size())
            return out;
    }
    return {};
}

// The byte a held sequence is written as in a single-byte charset: its own where the charset
// leaves it undefined too (one box, as it showed), else one the charset leaves undefined; -1
// where the charset defines every byte.
int heldByteIn(const SingleByteTable& table, uchar byte)
{
    if (byte >= 0x80 && table.high[byte - 0x80] == 0)
        return byte;
    // Reached when this charset gives the held byte a character of its own: writing it would turn
    // the box into a letter. The highest undefined byte is taken instead.
    for (int b = 0xFF; b >= 0x80; --b)
        if (table.high[b - 0x80] == 0)
            return b;
    return -1;
}

// UTF-8 -> bytes of a single-byte charset; a character it cannot hold comes out as '?'.
QByteArray utf8ToTable(const SingleByteTable& table, const QByteArray& utf8, bool* lossless)
{
    const ByteMap& bytes = bytesByCharacter(table);
    // One byte for each character, which takes at least one: only a decomposition needs more room.
    QByteArray out(utf8.size(), Qt::Uninitialized);
    char* dst = out.data();
    bool all = true;
    char32_t before = 0;   // the character before, when held
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    // Each path sets size to the bytes it consumed before it continues, since the loop's step
    // relies on it.
    for (qsizetype size = 1; p < end; p += size) {
        if (uchar(*p) < 0x80) {
            *dst++ = *p;
            size = 1;
            // ASCII ends a held sequence, so held characters on either side of it are not taken
            // for one.
            before = 0;
            continue;
        }
        const int32_t cp = utf8::nextCodePoint(p, end, &size);
        const bool held = cp >= 0 && isHeld(char32_t(cp));
        // Updated even when this character is then skipped, so that a third held character is
        // compared with the second, not with the first.
        const char32_t previous = std::exchange(before, held ? char32_t(cp) : 0);
        if (continuesSequence(previous, before))
            continue;   // one byte shows the whole sequence
        // A negative code point is malformed UTF-8. It ends as '?' like a character the charset
        // lacks, and so does a held one when the charset defines every byte.
        const int byte = held ? heldByteIn(table, heldOf(char32_t(cp)).byte) : cp < 0 ? -1 : byteOf(bytes, char32_t(cp));
        if (byte >= 0) {
            *dst++ = char(byte);
            continue;
        }
        // A decomposition counts as lossless, although it reads back as separate characters; only
        // a '?' clears the flag.
        const QByteArray decomposed = cp < 0 || held ? QByteArray() : decomposedBytes(bytes, char32_t(cp));
        if (decomposed.isEmpty())
            all = false;
        const QByteArray written = decomposed.isEmpty() ? QByteArray("?") : decomposed;
        const qsizetype at = dst - out.constData();
        // Keeps one free byte for each input byte still unread, which is what lets the one-byte
        // paths above write without a check.
        const qsizetype room = at + written.size() + (end - p - size);
        if (room > out.size()) {
            out.resize(room);
            // Resizing may move the buffer, so the write position is set again from its offset.
            dst = out.data() + at;
        }
        dst = std::copy(written.begin(), written.end(), dst);
    }
    // The buffer began at the UTF-8 length, which is too long as soon as a character of several
    // bytes became one.
    out.truncate(dst - out.constData());
    if (lossless)
        *lossless = all;
    return out;
}

} // namespace

QString normalizedLabel(QStringView label)
{
    const auto blank = [](QChar c) {
        return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ';
    };
    while (!label.isEmpty() && blank(label.front()))
        label = label.sliced(1);
    while (!label.isEmpty() && blank(label.back()))
        label.chop(1);
    QString out = label.toString();
    // Done by hand because QString's lower-casing reaches beyond ASCII: it would turn the Kelvin
    // sign U+212A into "k" and let a label match that browsers do not know.
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 0x20);
    return out;
}

QByteArray encodingForLabel(QStringView label)
{
    return labels().value(normalizedLabel(label));
}

bool isConvertible(const QByteArray& encoding)
{
    return singleByteTable(encoding) || multibyte::knows(encoding);
}

bool keepsAsciiBytes(const QByteArray& encoding)
{
    // UTF-8 and windows-1252 are named because they are not converted here. EUC-JP is the
    // multi-byte charset whose lead and trail bytes all lie above 0x7F.
    return encoding == "UTF-8" || encoding == "windows-1252" || encoding == "EUC-JP" || singleByteTable(encoding);
}

bool toUtf8(const QByteArray& encoding, const QByteArray& bytes, QByteArray* utf8, qsizetype* held,
            multibyte::Forms* forms)
{
    if (const SingleByteTable* table = singleByteTable(encoding))
        return tableToUtf8(*table, bytes, utf8, held);   // one byte to one character and back: no check needed
    if (!multibyte::knows(encoding))
        return false;
    multibyte::Reading reading = multibyte::read(encoding, bytes);
    // Without `held` an invalid sequence fails the whole text, and this comes before the outputs
    // are set, so the caller's variables keep their values.
    if (reading.held > 0 && !held)
        return false;
    if (held)
        *held = reading.held;
    // Set only for multi-byte charsets; the single-byte path above leaves *forms as it was.
    if (forms)
        *forms = std::move(reading.forms);
    *utf8 = std::move(reading.utf8);
    return true;
}

QByteArray fromUtf8(const QByteArray& encoding, const QByteArray& utf8, bool* lossless, const multibyte::Forms& forms)
{
    if (const SingleByteTable* table = singleByteTable(encoding))
        return utf8ToTable(*table, utf8, lossless);
    // Unlike toUtf8, this asks no multibyte::knows first: the encoding has to be one that
    // isConvertible accepts.
    return multibyte::write(encoding, utf8, forms, lossless);
}
}
