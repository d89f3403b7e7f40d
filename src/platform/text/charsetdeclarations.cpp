/*
 * Finds the places where a page, style sheet or XML text names its own charset, picks the one that
 * counts, and can rewrite those found to UTF-8. The scan in declarations() gives each label's
 * position as a byte offset, and the order of its list matters, because decidingLabel() takes the
 * first entry the given Reading lets decide. utf8Rewrites() turns the same list into replacements
 * running from the end of the text to its start, which withUtf8Declarations() applies one by one.
 * Nothing is kept between calls but constant tables and compiled patterns.
 */
#include "platform/text/charsetdeclarations.h"

#include "platform/text/charsets.h"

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
    // The Windows family needs no table rows: "1251" becomes "windows-1251".
    if (number.size() == 4 && number.startsWith(QLatin1String("125")))
        return QStringLiteral("windows-") + number;
    if (number.startsWith(QLatin1String("286")) && number.size() == 5)
        return QStringLiteral("iso-8859-") + QString::number(number.mid(3).toInt());   // 28591..28605
    // A number no rule covers still gives a label, "437" becoming "cp437", without a check that it
    // names a known encoding.
    return QStringLiteral("cp") + number;
}

// Declarations found by a pattern whose first capturing group holding text is the label;
// a match in group `codePageGroup` is a code page number.
void addMatches(QList<Declaration>& out, const QRegularExpression& pattern, QStringView text, int codePageGroup = 0)
{
    // Positions are relative to the text passed in, so a caller that passes a slice must shift
    // them. Group 0 is the whole match and the loop starts at 1, so the default codePageGroup
    // marks nothing as a code page.
    for (const QRegularExpressionMatch& m : pattern.globalMatch(text)) {
        for (int g = 1; g <= m.lastCapturedIndex(); ++g) {
            if (m.capturedLength(g) > 0) {
                out += {g == codePageGroup ? Kind::CodePage : Kind::ServerDirective, m.capturedStart(g),
                        m.capturedLength(g), m.captured(g), {}};
                // One match yields one declaration, even if later groups hold text too.
                break;
            }
        }
    }
}

bool knownLabel(QStringView label)
{
    return !encodingForLabel(label).isEmpty();
}

// What the server says in the header it sends: ASP, ASP.NET and JSP directives, and what the
// PHP block a page starts with sends: a Content-Type header() call, or an echoed XML
// declaration. Only a label browsers know counts there, and only the label is rewritten.
QList<Declaration> serverDeclarations(QStringView text)
{
    static const QRegularExpression directive(QStringLiteral(R"(<%@.*?%>)"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression inDirective(
        QStringLiteral(R"((?:\bcharset|\bResponseEncoding)\s*=\s*["']?([A-Za-z0-9._:-]+)|\bCODEPAGE\s*=\s*["']?(\d+))"),
        QRegularExpression::CaseInsensitiveOption);
    // The block up to its "?>", strings and comments passed over whole.
    static const QRegularExpression phpBlock(
        QStringLiteral(R"(\A\s*<\?php\b(?:[^'"?/#]|'(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*"|//[^\n]*|#[^\n]*|/\*.*?\*/|/|\?(?!>))*)"),
        QRegularExpression::DotMatchesEverythingOption);
    // A statement of its own (not in a comment): header('Content-Type: text/html; charset=koi8-r');
    // or echo '<?xml version="1.0" encoding="koi8-r"?>';
    static const QRegularExpression phpCall(
        QStringLiteral(R"((?:^|[;{}]|<\?php)[ \t]*(?:)"
                       R"(\\?header\s*\(\s*(['"])\s*Content-Type\s*:[^'"\n]*?\bcharset\s*=\s*([A-Za-z0-9._:-]+)\s*(?:;[^'"\n]*)?\1\s*[,)])"
                       R"(|(?:echo|print)\s*\(?\s*(['"])<\?xml\s[^>\n]*?\bencoding\s*=\s*\\?["']([A-Za-z0-9._:-]+)\\?["']))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QList<Declaration> out;
    for (const QRegularExpressionMatch& d : directive.globalMatch(text)) {
        QList<Declaration> inside;
        // Group 2 of the pattern is the digits of CODEPAGE, group 1 a charset name. These names
        // are taken as written, while the PHP ones below must pass knownLabel().
        addMatches(inside, inDirective, d.capturedView(), 2);
        // The matches count from the start of the directive. With the directive at 40 and a label
        // 15 characters into it, the position becomes 55 in the whole text.
        for (Declaration& found : inside)
            found.position += d.capturedStart();
        out += inside;
    }
    // The pattern is anchored at the start and takes in leading white space, so offsets in the
    // block are offsets in the text and need no shift. Without a PHP block the captured view is
    // empty and the loop finds nothing.
    const QRegularExpressionMatch block = phpBlock.match(text);
    for (const QRegularExpressionMatch& m : phpCall.globalMatch(block.capturedView())) {
        // The label is group 2 for a header() call and group 4 for an echoed XML declaration;
        // groups 1 and 3 hold the opening quotes.
        const int group = m.capturedLength(2) > 0 ? 2 : 4;
        if (knownLabel(m.capturedView(group)))
            out += {Kind::ServerDirective, m.capturedStart(group), m.capturedLength(group), m.captured(group), {}};
    }
    return out;
}

// Gives at most one declaration, with the pattern's group 1 as its label. The pattern itself must
// anchor to the start of the text, as nothing here checks the position. The label may be empty,
// since both patterns in use accept empty quotes.
QList<Declaration> leadingDeclaration(QStringView text, const QRegularExpression& pattern, Kind kind)
{
    QList<Declaration> out;
    const QRegularExpressionMatch m = pattern.match(text);
    if (m.hasMatch())
        out += {kind, m.capturedStart(1), m.capturedLength(1), m.captured(1), {}};
    return out;
}
} // namespace

Reading readingOf(QStringView fileName)
{
    static const QStringList xml = {u"xhtml"_s, u"xht"_s, u"xml"_s, u"svg"_s, u"xsl"_s, u"xslt"_s};
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // The dot must come after the last slash, so "a.xml/readme" is read as HTML, while "dir/A.XML"
    // is XML because the extension is lowered first.
    const bool isXml = dot >= 0 && dot > fileName.lastIndexOf(u'/') && xml.contains(fileName.mid(dot + 1).toString().toLower());
    return isXml ? Reading::Xml : Reading::Html;
}

QList<Declaration> declarations(QByteArrayView whole, Reading reading)
{
    // Latin-1 keeps byte offsets; the declarations are ASCII.
    const QString text = QString::fromLatin1(whole.first(std::min(whole.size(), kDeclarationReach)));
    // A style sheet's @charset counts only as its very first bytes, on one line, exactly so
    // written, naming a charset browsers know.
    static const QRegularExpression styleSheet(QStringLiteral(R"re(\A@charset "([^"\n\r;]*)";)re"));
    // An XML declaration only at the very start; its encoding in either quotes.
    static const QRegularExpression xml(
        QStringLiteral(R"(\A<\?xml\s[^>]*?\bencoding\s*=\s*["']([^"'>]*)["'])"));
    QList<Declaration> out = serverDeclarations(text);
    QList<Declaration> sheet = leadingDeclaration(text, styleSheet, Kind::StyleSheet);
    if (!sheet.isEmpty() && knownLabel(sheet.first().label))
        out += sheet;
    QList<Declaration> metas;
    // The prescan result goes first so that it is the first meta decidingLabel() meets.
    // parsedMetas() may find the same one again, and an equal position keeps it from being listed
    // twice.
    if (const std::optional<Declaration> first = prescan(whole))
        metas += *first;
    for (const Declaration& d : parsedMetas(whole)) {
        if (metas.isEmpty() || d.position != metas.first().position)
            metas += d;
    }
    // Only the order differs between the readings: in XML the declaration precedes the metas, in
    // HTML it follows them and decides only when no earlier entry does.
    const QList<Declaration> declaration = leadingDeclaration(text, xml, Kind::XmlDeclaration);
    if (reading == Reading::Xml)
        out += declaration + metas;
    else
        out += metas + declaration;
    return out;
}

QString decidingLabel(const QList<Declaration>& found, Reading reading)
{
    // An UnreadMeta never decides, and in XML no meta does. Such entries stay in the list so that
    // utf8Rewrites() still changes their labels.
    const auto decides = [reading](const Declaration& d) {
        return d.kind != Kind::UnreadMeta && (reading == Reading::Html || d.kind != Kind::Meta);
    };
    const auto first = std::find_if(found.begin(), found.end(), decides);
    if (first == found.end())
        return {};
    // A code page number needs its own translation, "1251" giving "windows-1251"; other labels are
    // normalized.
    return first->kind == Kind::CodePage ? codePageLabel(first->label) : normalizedLabel(first->label);
}

QString declaredLabel(QByteArrayView text, Reading reading)
{
    return decidingLabel(declarations(text, reading), reading);
}

QString labelToReadBy(QByteArrayView text, Reading reading)
{
    const QList<Declaration> found = declarations(text, reading);
    const QString deciding = decidingLabel(found, reading);
    // When nothing decides under the given reading, the same list is judged again with
    // decidingLabel()'s default reading. The text is not scanned twice, so the list keeps the
    // order of the first reading.
    return deciding.isEmpty() ? decidingLabel(found) : deciding;
}

QString declaredLabel(QStringView text)
{
    return declaredLabel(text.toUtf8(), Reading::Html);
}

QList<Rewrite> utf8Rewrites(QByteArrayView text, Reading reading)
{
    const QList<Declaration> found = declarations(text, reading);
    QList<Rewrite> out;
    for (const Declaration& d : found) {
        // CODEPAGE takes a number, so a name there would not do. The views point at string
        // literals and stay valid after this function returns.
        const QByteArrayView utf8 = d.kind == Kind::CodePage         ? QByteArrayView("65001")
                                    : d.kind == Kind::XmlDeclaration ? QByteArrayView("UTF-8")
                                                                     : QByteArrayView("utf-8");
        out += {d.position, d.length, utf8};
        for (const Declaration::Span& other : d.others)
            out += {other.position, other.length, utf8};
    }
    // Descending order lets the rewrites be applied in sequence: a replacement at 100 that changes
    // the length leaves an offset of 30 valid. It also puts equal positions side by side, which
    // std::unique needs.
    std::sort(out.begin(), out.end(), [](const Rewrite& a, const Rewrite& b) { return a.position > b.position; });
    // One label found by two readings is rewritten once.
    out.erase(std::unique(out.begin(), out.end(), [](const Rewrite& a, const Rewrite& b) { return a.position == b.position; }),
              out.end());
    return out;
}

QByteArray withUtf8Declarations(QByteArray text, Reading reading)
{
    // Relies on the back-to-front order from utf8Rewrites(). Only the labels change; the rest of
    // the text is not converted. The rewrites hold offsets and literals rather than views into the
    // text, so it may be modified while they are applied.
    for (const Rewrite& r : utf8Rewrites(text, reading))
        text.replace(r.position, r.length, r.replacement);
    return text;
}

QString withUtf8Declarations(const QString& text)
{
    // Goes through UTF-8 because the rewrite positions are byte offsets, which would not fit a
    // QString holding non-ASCII text.
    return QString::fromUtf8(withUtf8Declarations(text.toUtf8()));
}
}
