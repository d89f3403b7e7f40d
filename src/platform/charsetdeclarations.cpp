/*
 * Finds where a page, style sheet or XML file names its character set, reads the label that
 * decides, and can rewrite the labels to UTF-8. Four readings run over the opening 4096
 * characters: patterns for server directives and PHP headers, an anchored one for @charset, a
 * hand-written tag scan for metas, and an anchored one for the XML declaration. Their results are
 * joined in order of precedence, so the first entry decides. Positions count from the start of the
 * whole text, which lets the rewrite replace labels in place.
 */
#include "platform/charsetdeclarations.h"

#include "platform/charsets.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vm::charsets {
namespace {

using Kind = Declaration::Kind;

// Windows code page numbers (ASP CODEPAGE) as charset labels.
QString codePageLabel(const QString& number)
{
    static const QHash<QString, QString> pages = {
        {QStringLiteral("65001"), QStringLiteral("utf-8")},     {QStringLiteral("932"), QStringLiteral("shift_jis")},
        {QStringLiteral("936"), QStringLiteral("gbk")},         {QStringLiteral("949"), QStringLiteral("euc-kr")},
        {QStringLiteral("950"), QStringLiteral("big5")},        {QStringLiteral("874"), QStringLiteral("windows-874")},
        {QStringLiteral("20866"), QStringLiteral("koi8-r")},    {QStringLiteral("21866"), QStringLiteral("koi8-u")},
        {QStringLiteral("20932"), QStringLiteral("euc-jp")},    {QStringLiteral("51932"), QStringLiteral("euc-jp")},
        {QStringLiteral("54936"), QStringLiteral("gb18030")},   {QStringLiteral("50220"), QStringLiteral("iso-2022-jp")},
        {QStringLiteral("10000"), QStringLiteral("macintosh")}, {QStringLiteral("10007"), QStringLiteral("x-mac-cyrillic")},
    };
    if (const auto it = pages.constFind(number); it != pages.constEnd())
        return *it;
    if (number.size() == 4 && number.startsWith(QLatin1String("125")))
        return QStringLiteral("windows-") + number;
    if (number.startsWith(QLatin1String("286")) && number.size() == 5)
        return QStringLiteral("iso-8859-") + QString::number(number.mid(3).toInt());   // 28591..28605
    return QStringLiteral("cp") + number;
}

// The five whitespace characters of HTML only; QChar::isSpace would also take a no-break space.
bool isSpace(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ';
}

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool startsWithAt(QStringView text, qsizetype at, QLatin1StringView word)
{
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// One attribute of a tag, as the HTML prescan reads it: name lower case, value with its place.
struct Attribute {
    QString name;
    QString value;
    // Offset in the scanned text, not in the tag; stays 0 for an attribute without a value.
    qsizetype valueStart = 0;
};

// The prescan's "get an attribute": reads from *at; false at the tag's end (or the text's).
bool nextAttribute(QStringView text, qsizetype* at, Attribute* out)
{
    qsizetype i = *at;
    const qsizetype end = text.size();
    while (i < end && (isSpace(text[i]) || text[i] == u'/'))
        ++i;
    if (i >= end || text[i] == u'>') {
        *at = i;
        return false;
    }
    Attribute a;
    const auto done = [&](qsizetype next) {
        *at = next;
        *out = std::move(a);
        return true;
    };
    for (; i < end; ++i) {
        const QChar c = text[i];
        // An equals sign in first place belongs to the name, so a call that succeeds consumes at
        // least one character and the callers' loops end.
        if (c == u'=' && !a.name.isEmpty())
            break;
        if (isSpace(c))
            break;
        if (c == u'/' || c == u'>')
            return done(i);
        a.name += c.toLower();
    }
    while (i < end && isSpace(text[i]))
        ++i;
    if (i >= end || text[i] != u'=')
        return done(i);
    ++i;
    while (i < end && isSpace(text[i]))
        ++i;
    if (i >= end)
        return done(i);
    if (text[i] == u'"' || text[i] == u'\'') {
        const QChar quote = text[i++];
        a.valueStart = i;
        // An unclosed quote takes the rest of the text as its value, and the next call then
        // reports the end.
        const qsizetype close = text.indexOf(quote, i);
        const qsizetype stop = close < 0 ? end : close;
        a.value = text.mid(i, stop - i).toString();
        return done(close < 0 ? end : close + 1);
    }
    if (text[i] == u'>')
        return done(i);
    a.valueStart = i;
    // A slash does not end an unquoted value: charset=gbk/ before the '>' gives "gbk/".
    while (i < end && !isSpace(text[i]) && text[i] != u'>')
        ++i;
    a.value = text.mid(a.valueStart, i - a.valueStart).toString();
    return done(i);
}

// "Extract a character encoding from a meta element": the label after "charset=" in a
// content value, with its place in the value; false when there is none.
bool charsetInContent(QStringView value, qsizetype* start, qsizetype* length)
{
    qsizetype i = 0;
    while (true) {
        // A "charset" without '=' after it is passed over and the search goes on. In "text/html;
        // charset=koi8-r" the word is at 11, '=' at 18, and the result is start 19, length 6.
        i = value.indexOf(QLatin1StringView("charset"), i, Qt::CaseInsensitive);
        if (i < 0)
            return false;
        i += 7;
        while (i < value.size() && isSpace(value[i]))
            ++i;
        if (i < value.size() && value[i] == u'=')
            break;
    }
    ++i;
    while (i < value.size() && isSpace(value[i]))
        ++i;
    if (i >= value.size())
        return false;
    if (value[i] == u'"' || value[i] == u'\'') {
        const qsizetype close = value.indexOf(value[i], i + 1);
        if (close < 0)
            return false;
        *start = i + 1;
        *length = close - i - 1;
        return true;
    }
    qsizetype stop = i;
    while (stop < value.size() && !isSpace(value[stop]) && value[stop] != u';')
        ++stop;
    *start = i;
    *length = stop - i;
    return true;
}

// The declaration a <meta> tag makes, its attributes read from *at; false when it makes none
// a browser would take.
bool metaDeclaration(QStringView text, qsizetype* at, Declaration* out)
{
    QStringList seen;
    bool gotPragma = false;
    // 1 means the label came from a content value and needs an http-equiv of content-type; 0 means
    // a charset attribute gave it, which needs none.
    int needPragma = -1;   // -1: no charset seen
    Declaration found;
    Attribute a;
    while (nextAttribute(text, at, &a)) {
        if (seen.contains(a.name))
            continue;
        seen += a.name;
        if (a.name == u"http-equiv") {
            gotPragma = gotPragma || a.value.compare(u"content-type", Qt::CaseInsensitive) == 0;
        } else if (a.name == u"content") {
            qsizetype start = 0;
            qsizetype length = 0;
            // A content label never replaces an earlier charset, while a charset attribute below
            // replaces a content label, so the attribute order in the tag does not matter.
            if (needPragma < 0 && charsetInContent(a.value, &start, &length)) {
                found = {Kind::Meta, a.valueStart + start, length, a.value.mid(start, length)};
                needPragma = 1;
            }
        } else if (a.name == u"charset") {
            found = {Kind::Meta, a.valueStart, a.value.size(), a.value};
            needPragma = 0;
        }
    }
    if (needPragma < 0 || (needPragma == 1 && !gotPragma) || encodingForLabel(found.label).isEmpty())
        return false;
    *out = found;
    return true;
}

// Whether a tag leaves the head, by the tags browsers still read a <meta> after.
bool endsHead(QStringView name, bool endTag)
{
    static const QStringList inHead = {u"script"_s, u"noscript"_s, u"style"_s, u"link"_s,
                                       u"meta"_s,   u"object"_s,   u"title"_s, u"base"_s};
    // Holds for start and end tags alike: the end of a title leaves the scan in the head.
    if (inHead.contains(name.toString().toLower()))
        return false;
    // Start tags of html and head keep the head open; their end tags, and any other tag such as
    // body or div, close it.
    return endTag || (name.compare(u"html", Qt::CaseInsensitive) != 0 && name.compare(u"head", Qt::CaseInsensitive) != 0);
}

// The HTML standard's prescan over the first 1024 characters, read on while the head lasts
// as browsers do: every <meta> that declares.
QList<Declaration> prescan(QStringView whole)
{
    const QStringView text = whole.left(kDeclarationReach);
    QList<Declaration> metas;
    const qsizetype end = text.size();
    bool inHead = true;
    // Past 1024 characters the scan goes on only while inHead holds. The limit is tested where a
    // tag starts, so one that begins at 1020 is still read to its end.
    for (qsizetype i = 0; i < end && (inHead || i < kPrescanLength); ++i) {
        if (text[i] != u'<')
            continue;
        if (startsWithAt(text, i, QLatin1StringView("<!--"))) {
            // Searching from i + 2 lets the opening dashes also serve as the closing ones, so a
            // comment of just five characters ends at once.
            const qsizetype close = text.indexOf(QLatin1StringView("-->"), i + 2);
            if (close < 0)
                break;
            i = close + 2;
        } else if (startsWithAt(text, i, QLatin1StringView("<meta")) && i + 5 < end
                   && (isSpace(text[i + 5]) || text[i + 5] == u'/')) {
            // Skips the five characters of the tag opening and the separator after it; without the
            // separator test a longer name such as metadata would be read as a meta.
            qsizetype at = i + 6;
            Declaration d;
            if (metaDeclaration(text, &at, &d))
                metas += d;
            i = at;
        } else if (i + 1 < end && (isLetter(text[i + 1]) || (text[i + 1] == u'/' && i + 2 < end && isLetter(text[i + 2])))) {
            const bool endTag = text[i + 1] == u'/';
            qsizetype at = i + (endTag ? 2 : 1);
            const qsizetype nameStart = at;
            while (at < end && !isSpace(text[at]) && text[at] != u'>' && text[at] != u'/')
                ++at;
            inHead = inHead && !endsHead(text.mid(nameStart, at - nameStart), endTag);
            Attribute skipped;
            // Reads attributes only to find the tag's real end: a '>' or a meta written inside a
            // quoted value must not count.
            while (nextAttribute(text, &at, &skipped)) {
            }
            i = at;
        } else if (i + 1 < end && (text[i + 1] == u'!' || text[i + 1] == u'/' || text[i + 1] == u'?')) {
            const qsizetype close = text.indexOf(u'>', i + 2);
            if (close < 0)
                break;
            i = close;
        }
    }
    return metas;
}

// Declarations found by a pattern whose first capturing group holding text is the label;
// a match in group `codePageGroup` is a code page number.
void addMatches(QList<Declaration>& out, const QRegularExpression& pattern, QStringView text, int codePageGroup = 0)
{
    for (const QRegularExpressionMatch& m : pattern.globalMatch(text)) {
        // The label sits in whichever alternative matched, and the groups before it are then
        // empty. Counting from 1 means the default codePageGroup of 0 matches no group, so such
        // calls yield server directives only.
        for (int g = 1; g <= m.lastCapturedIndex(); ++g) {
            if (m.capturedLength(g) > 0) {
                out += {g == codePageGroup ? Kind::CodePage : Kind::ServerDirective, m.capturedStart(g),
                        m.capturedLength(g), m.captured(g)};
                break;
            }
        }
    }
}

// What the server says in the header it sends: ASP, ASP.NET and JSP directives, and PHP's
// Content-Type header or echoed XML declaration at the page's start.
QList<Declaration> serverDeclarations(QStringView text)
{
    static const QRegularExpression directive(QStringLiteral(R"(<%@.*?%>)"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression inDirective(
        QStringLiteral(R"((?:\bcharset|\bResponseEncoding)\s*=\s*["']?([A-Za-z0-9._:-]+)|\bCODEPAGE\s*=\s*["']?(\d+))"),
        QRegularExpression::CaseInsensitiveOption);
    // The anchor covers both alternatives, so just the line on which a leading PHP block opens
    // counts. The optional backslash admits a quote escaped within a PHP string.
    static const QRegularExpression phpHeader(
        QStringLiteral(R"(\A\s*<\?php\b[^\n]*?(?:Content-Type:[^"'\n]*?charset\s*=\s*([A-Za-z0-9._:-]+))"
                       R"(|<\?xml[^>\n]*?\bencoding\s*=\s*\\?["']([A-Za-z0-9._:-]+)))"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Declaration> out;
    for (const QRegularExpressionMatch& d : directive.globalMatch(text)) {
        QList<Declaration> inside;
        addMatches(inside, inDirective, d.capturedView(), 2);
        // addMatches saw the directive alone. A CODEPAGE=1251 label 13 characters into a directive
        // that starts at 20 gets position 33.
        for (Declaration& found : inside)
            found.position += d.capturedStart();
        out += inside;
    }
    addMatches(out, phpHeader, text);
    return out;
}

QList<Declaration> leadingDeclaration(QStringView text, const QRegularExpression& pattern, Kind kind)
{
    QList<Declaration> out;
    const QRegularExpressionMatch m = pattern.match(text);
    if (m.hasMatch())
        out += {kind, m.capturedStart(1), m.capturedLength(1), m.captured(1)};
    return out;
}
} // namespace

QList<Declaration> declarations(QStringView whole)
{
    const QStringView text = whole.left(kDeclarationReach);
    // A style sheet's @charset counts only as its very first bytes, exactly so written.
    static const QRegularExpression styleSheet(QStringLiteral(R"re(\A@charset "([^"]*)";)re"));
    // An XML declaration only at the very start; its encoding in either quotes.
    static const QRegularExpression xml(
        QStringLiteral(R"(\A<\?xml\s[^>]*?\bencoding\s*=\s*["']([^"'>]*)["'])"));
    QList<Declaration> out = serverDeclarations(text);
    out += leadingDeclaration(text, styleSheet, Kind::StyleSheet);
    out += prescan(text);
    out += leadingDeclaration(text, xml, Kind::XmlDeclaration);
    return out;
}

QString decidingLabel(const QList<Declaration>& found)
{
    if (found.isEmpty())
        return {};
    const Declaration& first = found.first();
    // A code page number is mapped to a label; other labels are trimmed and lowered here, while
    // Declaration keeps them as written.
    return first.kind == Kind::CodePage ? codePageLabel(first.label) : first.label.trimmed().toLower();
}

QString declaredLabel(QStringView text)
{
    return decidingLabel(declarations(text));
}

QString withUtf8Declarations(const QString& text)
{
    QList<Declaration> found = declarations(text);
    // Last position first: replacing a label can shift the text behind it, so the positions still
    // to come stay right. With gbk at 30 and 200, the one at 200 goes first and 30 still points at
    // its label.
    std::sort(found.begin(), found.end(), [](const Declaration& a, const Declaration& b) { return a.position > b.position; });
    QString out = text;
    qsizetype last = -1;
    for (const Declaration& d : found) {
        if (d.position == last)
            continue;   // one label found by two readings
        last = d.position;
        out.replace(d.position, d.length,
                    d.kind == Kind::CodePage           ? QStringLiteral("65001")
                    : d.kind == Kind::XmlDeclaration ? QStringLiteral("UTF-8")
                                                     : QStringLiteral("utf-8"));
    }
    return out;
}
}
