#include "platform/text/charsets.h"

#include "platform/text/charsettables.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace vm::charsets {
namespace {

// The browsers' label table: every label, and the encoding it names.
const QHash<QString, QByteArray>& labels()
{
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
    return it == kSingleByteTables.end() ? nullptr : &*it;
}

// The system converter's name for a multi-byte encoding; "" for those this module leaves alone.
// The browsers' decoders are the Windows supersets where the two differ (Shift_JIS, EUC-KR, GBK).
QByteArray converterName(const QByteArray& encoding)
{
    static const QHash<QByteArray, QByteArray> names = {
        {"GBK", "GB18030"},   {"gb18030", "GB18030"},         {"Big5", "BIG5-HKSCS"}, {"EUC-JP", "EUC-JP"},
        {"ISO-2022-JP", "ISO-2022-JP"}, {"Shift_JIS", "CP932"}, {"EUC-KR", "CP949"},
    };
    return names.value(encoding);
}

class Converter
{
public:
    Converter(const QByteArray& to, const QByteArray& from) : m_cd(iconv_open(to.constData(), from.constData())) {}
    ~Converter()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [*in, end) as it can into out; returns errno of the stop (0 at the end).
    int run(const char** in, const char* end, QByteArray& out)
    {
        char buffer[16384];
        while (*in < end) {
            char* src = const_cast<char*>(*in);
            size_t left = size_t(end - *in);
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t r = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buffer, dst - buffer);
            *in = src;
            if (r == size_t(-1) && errno != E2BIG)
                return errno;
        }
        return 0;
    }

    // Writes out what the converter holds back (ISO-2022-JP's shift back to ASCII), so that
    // the next bytes stand on their own.
    void finish(QByteArray& out)
    {
        char buffer[64];
        char* dst = buffer;
        size_t room = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &dst, &room);
        out.append(buffer, dst - buffer);
    }

private:
    iconv_t m_cd;
};

// Whether a byte 0x80-0x9F on its own is no character of the encoding.
bool undefinedByte(const QByteArray& name, uchar byte)
{
    Converter in("UTF-8", name);
    QByteArray out;
    const char b = char(byte);
    const char* p = &b;
    return in.ok() && in.run(&p, p + 1, out) == EILSEQ;
}

int utf8Length(uchar lead)
{
    return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
}

// The code point of the UTF-8 sequence at p, and its length in *size; -1 for a broken or
// overlong sequence (its length as the lead byte tells, within end).
int32_t nextCodePoint(const char* p, const char* end, qsizetype* size)
{
    const uchar lead = uchar(*p);
    const int length = utf8Length(lead);
    *size = std::min<qsizetype>(length, end - p);
    if (length == 1)
        return lead < 0x80 ? lead : -1;
    if (*size < length)
        return -1;
    int32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((uchar(p[i]) & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (uchar(p[i]) & 0x3F);
    }
    static constexpr int32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    return cp < kShortest[length] ? -1 : cp;   // an overlong form is no character
}

// Single-byte charset -> UTF-8 by its table; false at a byte that is no character of it,
// unless `kept` counts such bytes, kept as characters of their own.
bool tableToUtf8(const SingleByteTable& table, const QByteArray& bytes, QByteArray* utf8, qsizetype* kept)
{
    const auto character = [&](uchar byte) -> char16_t {
        if (byte < 0x80)
            return byte;
        const char16_t u = table.high[byte - 0x80];
        return u == 0 && kept ? char16_t(kKeptByteBase + byte) : u;
    };
    // Measured first: a large file is held once, at its size.
    qsizetype size = 0;
    qsizetype undefined = 0;
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        const char16_t u = character(byte);
        if (u == 0 && byte != 0)
            return false;
        undefined += byte >= 0x80 && table.high[byte - 0x80] == 0;
        size += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    QByteArray out(size, Qt::Uninitialized);
    char* dst = out.data();
    for (const char c : bytes) {
        const char16_t u = character(uchar(c));
        if (u < 0x80) {
            *dst++ = char(u);
            continue;
        }
        if (u < 0x800) {
            *dst++ = char(0xC0 | (u >> 6));
        } else {
            *dst++ = char(0xE0 | (u >> 12));
            *dst++ = char(0x80 | ((u >> 6) & 0x3F));
        }
        *dst++ = char(0x80 | (u & 0x3F));
    }
    *utf8 = std::move(out);
    if (kept)
        *kept = undefined;
    return true;
}

// The byte a kept-byte character stands for; -1 for any other code point.
int keptByte(int32_t cp)
{
    return cp >= int32_t(kKeptByteBase + 0x80) && cp <= int32_t(kKeptByteBase + 0xFF) ? int(cp - kKeptByteBase) : -1;
}

// Each BMP character's byte in a single-byte charset, 0 where it has none (NUL is ASCII's own);
// made once per charset, at its first write.
using ByteMap = std::array<uchar, 0x10000>;
const ByteMap& bytesByCharacter(const SingleByteTable& table)
{
    constexpr size_t kCount = std::tuple_size_v<std::remove_cv_t<decltype(kSingleByteTables)>>;
    static std::array<std::once_flag, kCount> made;
    static std::array<std::unique_ptr<ByteMap>, kCount> maps;
    const size_t index = size_t(&table - kSingleByteTables.data());
    std::call_once(made[index], [&] {
        auto map = std::make_unique<ByteMap>();
        map->fill(0);
        for (int c = 0; c < 0x80; ++c)
            (*map)[c] = uchar(c);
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
    return cp == 0 ? 0 : cp < bytes.size() && bytes[cp] != 0 ? bytes[cp] : -1;
}

// The bytes of a character the charset has no byte for, written as its canonical decomposition
// with the base composed as far as the charset holds it ("ế" as "ê" and a combining acute, a
// pointed Hebrew letter as letter and point): browsers show those as the same text. Empty when
// the charset cannot hold it so either.
QByteArray decomposedBytes(const ByteMap& bytes, char32_t cp)
{
    if (QChar::decompositionTag(cp) != QChar::Canonical)
        return {};
    const QString parts = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_D);
    for (qsizetype composed = parts.size(); composed > 0; --composed) {
        const QString candidate = parts.left(composed).normalized(QString::NormalizationForm_C) + parts.mid(composed);
        QByteArray out;
        for (const QChar c : candidate) {
            const int b = byteOf(bytes, c.unicode());
            if (b < 0)
                break;
            out += char(b);
        }
        if (out.size() == candidate.size())
            return out;
    }
    return {};
}

// UTF-8 -> bytes of a single-byte charset; a character it cannot hold comes out as '?'.
QByteArray utf8ToTable(const SingleByteTable& table, const QByteArray& utf8, bool* lossless, bool keptBytes)
{
    const ByteMap& bytes = bytesByCharacter(table);
    // One byte for each character, which takes at least one: only a decomposition needs more room.
    QByteArray out(utf8.size(), Qt::Uninitialized);
    char* dst = out.data();
    bool all = true;
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    for (qsizetype size = 1; p < end; p += size) {
        if (uchar(*p) < 0x80) {
            *dst++ = *p;
            size = 1;
            continue;
        }
        const int32_t cp = nextCodePoint(p, end, &size);
        const int kept = keptBytes ? keptByte(cp) : -1;
        const int byte = kept >= 0 ? (table.high[kept - 0x80] == 0 ? kept : -1)
                         : cp < 0  ? -1
                                   : byteOf(bytes, char32_t(cp));
        if (byte >= 0) {
            *dst++ = char(byte);
            continue;
        }
        const QByteArray decomposed = cp < 0 || kept >= 0 ? QByteArray() : decomposedBytes(bytes, char32_t(cp));
        if (decomposed.isEmpty())
            all = false;
        const QByteArray written = decomposed.isEmpty() ? QByteArray("?") : decomposed;
        const qsizetype at = dst - out.constData();
        const qsizetype room = at + written.size() + (end - p - size);
        if (room > out.size()) {
            out.resize(room);
            dst = out.data() + at;
        }
        dst = std::copy(written.begin(), written.end(), dst);
    }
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
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 0x20);
    return out;
}

QByteArray encodingForLabel(QStringView label)
{
    return labels().value(normalizedLabel(label));
}

QByteArray withKeptBytesAs(const QByteArray& utf8, QByteArrayView replacement, qsizetype* count)
{
    QByteArray out;
    qsizetype found = 0;
    qsizetype from = 0;
    // Each kept byte is EF 9E or EF 9F and one continuation byte.
    for (qsizetype at = utf8.indexOf('\xEF'); at >= 0 && at + 2 < utf8.size(); at = utf8.indexOf('\xEF', at + 1)) {
        const uchar second = uchar(utf8[at + 1]);
        if ((second != 0x9E && second != 0x9F) || (uchar(utf8[at + 2]) & 0xC0) != 0x80)
            continue;
        out += QByteArrayView(utf8).sliced(from, at - from);
        out += replacement;
        from = at + 3;
        ++found;
        at += 2;
    }
    if (count)
        *count = found;
    if (found == 0)
        return utf8;
    out += QByteArrayView(utf8).sliced(from);
    return out;
}

bool isConvertible(const QByteArray& encoding)
{
    if (singleByteTable(encoding))
        return true;
    const QByteArray name = converterName(encoding);
    return !name.isEmpty() && Converter("UTF-8", name).ok();
}

bool toUtf8(const QByteArray& encoding, const QByteArray& bytes, QByteArray* utf8, qsizetype* kept)
{
    if (const SingleByteTable* table = singleByteTable(encoding))
        return tableToUtf8(*table, bytes, utf8, kept);   // one byte to one character and back: no check needed
    if (kept)
        *kept = 0;
    const QByteArray name = converterName(encoding);
    if (name.isEmpty())
        return false;
    Converter in("UTF-8", name);
    if (!in.ok())
        return false;
    QByteArray out;
    out.reserve(bytes.size() * 2);
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (true) {
        const int stop = in.run(&p, end, out);
        if (stop == 0)
            break;
        const uchar byte = uchar(*p);
        if (stop != EILSEQ || byte < 0x80 || byte > 0x9F)
            return false;
        out += char(0xC2);
        out += char(byte);
        ++p;
    }
    in.finish(out);
    bool lossless = false;
    if (fromUtf8(encoding, out, &lossless) != bytes || !lossless)
        return false;
    *utf8 = std::move(out);
    return true;
}

QByteArray fromUtf8(const QByteArray& encoding, const QByteArray& utf8, bool* lossless, bool keptBytes)
{
    if (const SingleByteTable* table = singleByteTable(encoding))
        return utf8ToTable(*table, utf8, lossless, keptBytes);
    if (keptBytes) {
        // A multi-byte charset has no byte of its own for them: each is a '?'.
        qsizetype kept = 0;
        const QByteArray plain = withKeptBytesAs(utf8, "?", &kept);
        if (kept > 0) {
            const QByteArray out = fromUtf8(encoding, plain, lossless);
            if (lossless)
                *lossless = false;
            return out;
        }
    }
    bool all = true;
    QByteArray out;
    const QByteArray name = converterName(encoding);
    Converter conv(name, "UTF-8");
    if (!conv.ok()) {
        if (lossless)
            *lossless = false;
        return out;
    }
    out.reserve(utf8.size());
    std::array<signed char, 32> undefined;   // per byte 0x80-0x9F: -1 not yet known
    undefined.fill(-1);
    const auto convert = [&](const char* p, const char* end) {
        while (true) {
            const int stop = conv.run(&p, end, out);
            if (stop == 0)
                break;
            conv.finish(out);
            const uchar lead = uchar(*p);
            // A C1 control stands for a byte the charset leaves undefined, as the file held it.
            const uchar c1 = lead == 0xC2 && end - p >= 2 ? uchar(p[1]) : 0;
            if (c1 >= 0x80 && c1 <= 0x9F) {
                signed char& known = undefined[c1 - 0x80];
                if (known < 0)
                    known = undefinedByte(name, c1) ? 1 : 0;
                if (known == 1) {
                    out += char(c1);
                    p += 2;
                    continue;
                }
            }
            all = false;
            out += '?';
            p += std::min<qsizetype>(utf8Length(lead), end - p);
        }
        conv.finish(out);
    };
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    if (name == "ISO-2022-JP") {
        const auto isShift = [](char c) { return c == '\x1B' || c == '\x0E' || c == '\x0F'; };
        for (const char* shift; (shift = std::find_if(p, end, isShift)) != end; p = shift + 1) {
            convert(p, shift);
            all = false;
            out += '?';
        }
    }
    convert(p, end);
    if (lossless)
        *lossless = all;
    return out;
}
}
