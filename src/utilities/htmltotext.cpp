/*
 * Turns HTML into plain text in four passes over the whole string, run by htmlToText: line breaks
 * to blanks, tags to text, numeric references, then named ones. The order matters. Source line
 * breaks go first so that the breaks put in for tags survive, and references are decoded after the
 * tags so that a decoded angle bracket is not taken for one. decodeNumeric hands decodeNamed a
 * list of marks, one for each character, so that nothing is decoded twice.
 */
#include "utilities/htmltotext.h"

#include "platform/text/textfile.h"

#include <QList>
#include <algorithm>
#include <array>

namespace vm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Carried from tag to tag through one ReplaceTagsWithText call. The counter holds the number last
// given, so 0 makes the next item 1.
struct ListState {
    bool unordered = false;
    bool ordered = false;
    qint32 counter = 0;
};

enum class ListChange { None, UnorderedOn, UnorderedOff, OrderedOn, OrderedOff, Item };

struct TagRule {
    const char* key;
    const char* replacement;
    ListChange change;
};

// Tags with a text equivalent; every other tag leaves nothing.
constexpr std::array<TagRule, 13> kTagRules{{
    {"/style", "\r\n", ListChange::None},
    {"/title", "\r\n\r\n", ListChange::None},
    {"hr", "------------------------------", ListChange::None},
    {"/dt", "\r\n", ListChange::None},
    {"/tr", "\r\n", ListChange::None},
    {"br", "\r\n", ListChange::None},
    {"ul", "", ListChange::UnorderedOn},
    {"/ul", "\r\n", ListChange::UnorderedOff},
    {"ol", "", ListChange::OrderedOn},
    {"/ol", "\r\n", ListChange::OrderedOff},
    {"li", "", ListChange::Item},
    {"/li", "\r\n", ListChange::None},
    {"p", "\r\n\r\n", ListChange::None},
}};

// The key of a tag: its first word, lower case, without angle brackets. Longer keys than the
// table's are cut short, which no table key matches.
QString tagKey(QStringView tag)
{
    // The blank is taken along and skipped in the loop below, so a tag written BR CLEAR=all gives
    // br.
    const qsizetype blank = tag.indexOf(u' ');
    QStringView word = blank < 0 ? tag : tag.left(blank + 1);
    QString key;
    for (QChar c : word) {
        if (c == u'<' || c == u'>' || c == u' ')
            continue;
        // Stops at nine characters; the longest key in the table has six.
        if (key.size() > 8)
            break;
        key += c.toLower();
    }
    return key;
}

QString tagReplacement(QStringView tag, ListState& lists)
{
    if (tag.contains(QLatin1String("!--")))
        return {};
    const QString key = tagKey(tag);
    for (const TagRule& rule : kTagRules) {
        if (key != QLatin1String(rule.key))
            continue;
        switch (rule.change) {
        case ListChange::None: break;
        case ListChange::UnorderedOn: lists.unordered = true; break;
        case ListChange::UnorderedOff: lists.unordered = false; break;
        case ListChange::OrderedOn: lists.ordered = true; break;
        case ListChange::OrderedOff:
            lists.ordered = false;
            lists.counter = 0;
            break;
        case ListChange::Item:
            // Tested before unordered, so an item with both flags on gets a number.
            if (lists.ordered)
                return kCrLf + QString::number(++lists.counter) + QStringLiteral(". ");
            if (lists.unordered)
                return kCrLf + QChar(0x2022);
            return {};
        }
        return QString::fromLatin1(rule.replacement);
    }
    return {};
}

// Each line break (CR LF, CR or LF) becomes one blank, so words of two lines stay apart.
QString joinLines(const QString& text)
{
    // The result is never longer than the input, so one buffer of that size is enough and the
    // unused rest is cut off at the end.
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    const QChar* from = text.constData();
    const QChar* end = from + text.size();
    for (; from < end; ++from) {
        // Steps over the CR so that the LF alone writes the blank; the bound is tested before the
        // next character is read.
        if (*from == u'\r' && from + 1 < end && from[1] == u'\n')
            ++from;
        *to++ = (*from == u'\r' || *from == u'\n') ? QChar(u' ') : *from;
    }
    out.truncate(to - out.constData());
    return out;
}

// A decimal 0..255 written with digits only.
int byteCode(QStringView digits)
{
    // Three digits at most keep the value below 1000, so it cannot overflow; a longer form such as
    // 0065 is refused.
    if (digits.isEmpty() || digits.size() > 3)
        return -1;
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= 255 ? value : -1;
}

// The text with its numeric references decoded, and a mark on every character a decoding produced.
QString decodeNumeric(const QString& text, QList<bool>& produced)
{
    QString out;
    out.reserve(text.size());
    produced.clear();
    produced.reserve(text.size());
    qsizetype from = 0;
    while (true) {
        const qsizetype amp = text.indexOf(QLatin1String("&#"), from);
        const qsizetype semi = amp < 0 ? -1 : text.indexOf(u';', amp + 2);
        if (semi < 0)
            break;
        const int code = byteCode(QStringView(text).mid(amp + 2, semi - amp - 2));
        // A reference that is not a valid byte is copied with its semicolon: 999 gives -1, so that
        // text stays as written.
        const qsizetype keepEnd = code < 0 ? semi + 1 : amp;
        out += QStringView(text).mid(from, keepEnd - from);
        // Pads the marks with false up to the new length, keeping one mark for each character of
        // out.
        produced.resize(out.size(), false);
        if (code >= 0) {
            // The code is read as a Windows-1252 byte. The single mark below relies on one byte
            // becoming one character.
            out += textfile::fromWindows1252(QByteArray(1, char(code)));
            produced.append(true);
        }
        from = semi + 1;
    }
    out += QStringView(text).mid(from);
    produced.resize(out.size(), false);
    return out;
}

struct NamedReference {
    const char* name;
    char16_t character;
};

constexpr std::array<NamedReference, 7> kNamedReferences{{
    {"&amp;", u'&'},
    {"&copy;", u'\u00A9'},
    {"&quot;", u'"'},
    {"&reg;", u'\u00AE'},
    {"&nbsp;", u'\u00A0'},
    {"&lt;", u'<'},
    {"&gt;", u'>'},
}};

// One left-to-right scan: what a decoding produced never starts or joins a reference.
QString decodeNamed(const QString& text, const QList<bool>& produced)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(u'&'); i >= 0; i = text.indexOf(u'&', i + 1)) {
        // A produced ampersand starts nothing: &#38;lt; has become &lt; with its first character
        // marked, and stays &lt;.
        if (produced.at(i))
            continue;
        for (const NamedReference& ref : kNamedReferences) {
            const qsizetype length = qsizetype(qstrlen(ref.name));
            // The text is compared first: near the end the view is shorter than the name and does
            // not match, so the marks are not read past their end.
            if (QStringView(text).mid(i, length) == QLatin1String(ref.name)
                && std::none_of(produced.cbegin() + i, produced.cbegin() + i + length, [](bool b) { return b; })) {
                out += QStringView(text).mid(from, i - from);
                out += QChar(ref.character);
                from = i + length;
                // The loop goes on at i + 1, the first character after the reference, so &amp;lt;
                // ends as &lt;.
                i = from - 1;
                break;
            }
        }
    }
    out += QStringView(text).mid(from);
    return out;
}

}

QString TagFirstWord(const QString& tag)
{
    const qsizetype blank = tag.indexOf(u' ');
    QString word = blank < 0 ? tag : tag.left(blank + 1);
    while (word.startsWith(u' '))
        word.remove(0, 1);
    while (word.endsWith(u' '))
        word.chop(1);
    return word;
}

QString StripAngleBrackets(const QString& text)
{
    QString out = text;
    out.remove(u'<');
    out.remove(u'>');
    return out;
}

QString ReplaceTagsWithText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    ListState lists;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'<', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open + 1);
        // An opening bracket without a closing one after it ends the scan, and the rest is kept as
        // text.
        if (close < 0)
            break;
        out += QStringView(text).mid(from, open - from);
        out += tagReplacement(QStringView(text).mid(open, close - open + 1), lists);
        from = close + 1;
    }
    out += QStringView(text).mid(from);
    return out;
}

QString htmlToText(const QString& html)
{
    QList<bool> produced;
    const QString numeric = decodeNumeric(ReplaceTagsWithText(joinLines(html)), produced);
    return decodeNamed(numeric, produced);
}

}
