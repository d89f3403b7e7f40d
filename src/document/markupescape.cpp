/*
 * Escapes text for the place in generated markup where it will stand, with a separate function for
 * attributes, script strings and style sheets. The functions share no state, and cssUrl builds on
 * cssString.
 */
#include "document/markupescape.h"

#include <algorithm>

namespace {
bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }
}

QString attributeValue(const QString& text, QChar quote)
{
    // The text is built in one pass, so an ampersand written as part of a character reference is
    // not escaped a second time.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == quote)
            out += c == u'"' ? QLatin1String("&quot;") : QLatin1String("&#39;");
        else if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

QString scriptString(const QString& text, QChar quote)
{
    const auto needsEscape = [quote](QChar c) { return c == u'\\' || c == quote || isControl(c); };
    if (std::none_of(text.cbegin(), text.cend(), needsEscape))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isControl(c))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else if (needsEscape(c))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

QString cssString(QString text)
{
    // Backslashes go first; done later, this would double the ones that the replacements below
    // add.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    text.replace(QLatin1Char('"'), QLatin1String("\\22 "));
    // A line break of any kind ends a CSS string; the blank ends the hexadecimal escape.
    text.replace(QLatin1Char('\n'), QLatin1String("\\a "));
    text.replace(QLatin1Char('\r'), QLatin1String("\\d "));
    text.replace(QLatin1Char('\f'), QLatin1String("\\c "));
    return u'\'' + text + u'\'';
}

QString cssUrl(const QString& address)
{
    return QLatin1String("url(") + cssString(address) + u')';
}
