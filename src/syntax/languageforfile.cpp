#include "syntax/languageforfile.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct SuffixLanguage {
    std::string_view suffix;   // lower case, with its dot
    std::string_view language; // "" = no colouring
};

// Grouped by suffix length, as the table is maintained. Only the ending from the last dot is
// ever compared, so the order carries no meaning.
constexpr std::array kSuffixes = std::to_array<SuffixLanguage>({
    // 2
    {".c", "c/c++"}, {".h", "c/c++"}, {".j", "java"},
    // 3
    {".pl", "perl"}, {".pm", "perl"}, {".py", "python"}, {".js", "JavaScript"}, {".ja", "java"},
    {".cs", "c/c++"}, // C# sources, listed under C/C++ in the Open filter
    {".rc", "c/c++"},
    // 4
    {".txt", ""}, {".asc", ""}, {".pgp", ""},
    {".jsp", "jsp"}, {".jst", "jsp"},
    {".htm", "html"}, {".hta", "html"}, {".htc", "html"}, {".stm", "html"},
    {".wml", "wml"}, // the usual ending of a WML deck
    {".wtm", "wml"}, {".wap", "wml"},
    {".php", "php"},
    {".sql", "sql"},
    {".asp", "asp"}, {".asa", "asp"}, {".asx", "asp"},
    {".cpp", "c/c++"}, {".rc2", "c/c++"}, {".dsp", "c/c++"}, {".dsw", "c/c++"}, {".mak", "c/c++"},
    {".def", "c/c++"}, {".idl", "c/c++"}, {".rgs", "c/c++"}, {".hxx", "c/c++"},
    {".cgi", "perl"}, {".prl", "perl"},
    {".xml", "xml"}, {".xsl", "xml"}, {".dtd", "xml"}, {".xsd", "xml"}, {".cat", "xml"}, {".dcl", "xml"},
    {".pas", "pascal"}, {".dof", "pascal"}, {".dpr", "pascal"}, {".dsk", "pascal"}, {".inc", "pascal"},
    {".~pa", "pascal"},
    {".wsf", "basic"}, {".vbs", "basic"}, {".bas", "basic"}, {".frm", "basic"}, {".vbp", "basic"},
    {".vbw", "basic"}, {".vbg", "basic"}, {".cls", "basic"}, {".scc", "basic"},
    {".css", "css"},
    {".jav", "java"},
    {".cfm", "cfml"}, {".cfc", "cfml"},
    {".tex", "latex"},
    // 5
    {".html", "html"}, {".shtm", "html"}, {".phtm", "html"},
    {".wtml", "wml"},
    {".aspx", "asp"}, {".ascx", "asp"},
    {".perl", "perl"},
    {".xslt", "xml"}, {".sgml", "xml"}, {".decl", "xml"}, {".3dml", "xml"},
    {".java", "java"},
    {".text", ""},
    {".php3", "php"}, {".php4", "php"}, {".php2", "php"},
    {".cfml", "cfml"},
    // 6
    {".phtml", "html"}, {".shtml", "html"}, {".dhtml", "html"},
});

// The file name's ending from its last dot, lower-cased; empty when the name has no dot or
// is a hidden file without a further dot. Folder names never count.
QString nameSuffix(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype nameStart = slash + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= nameStart)
        return {};
    return path.mid(dot).toLower();
}

} // namespace

QString LanguageForFile(const QString& path)
{
    const QString suffix = nameSuffix(path);
    if (suffix.isEmpty())
        return {};
    const QByteArray key = suffix.toUtf8();
    const std::string_view wanted(key.constData(), static_cast<size_t>(key.size()));
    for (const SuffixLanguage& entry : kSuffixes) {
        if (entry.suffix == wanted)
            return QString::fromLatin1(entry.language.data(), static_cast<qsizetype>(entry.language.size()));
    }
    return {};
}

QString LanguageForTemplate(const QString& path, const QString& text)
{
    if (path.endsWith(QLatin1String(".vmt"), Qt::CaseInsensitive)) {
        const QString named = LanguageForFile(path.chopped(4));
        if (!named.isEmpty())
            return named;
    }
    const QStringView start = QStringView(text).trimmed();
    if (start.startsWith(QLatin1String("<?php"), Qt::CaseInsensitive))
        return QStringLiteral("php");
    if (start.startsWith(QLatin1String("<?xml"))) {
        static const QRegularExpression html(QStringLiteral("<html[\\s>]"), QRegularExpression::CaseInsensitiveOption);
        return html.match(text).hasMatch() ? QStringLiteral("html") : QStringLiteral("xml");
    }
    return start.startsWith(u'<') ? QStringLiteral("html") : QString();
}

QString SyntaxPanelText(const QString& languageName)
{
    if (languageName.isEmpty())
        return QStringLiteral("Syntax: None");
    return QStringLiteral("Syntax: ") + languageName.toUpper();
}
