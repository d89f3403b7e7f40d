#include "wizards/menu/menuescape.h"

#include <QUrl>

#include <algorithm>

namespace vm::menu {

namespace {

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

bool needsJsEscape(QChar c) { return c == u'\\' || c == u'"' || isControl(c); }

bool needsCssEscape(QChar c)
{
    static const QString special = QStringLiteral("\\\"'<>{};");
    return isControl(c) || special.contains(c);
}

void appendCss(QString& out, QChar c)
{
    // The blank ends the hexadecimal escape, so a following digit stays a digit.
    if (needsCssEscape(c))
        out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
    else
        out += c;
}

} // namespace

QString menuJsString(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), needsJsEscape))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isControl(c))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else if (needsJsEscape(c))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

QString menuAttribute(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString menuCssValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        appendCss(out, c);
    return out;
}

QString menuCssFontFamily(const QString& text)
{
    QString out;
    out.reserve(text.size() + 1);
    QChar quote;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\'') {
            if (quote.isNull())
                quote = c;
            else if (c == quote)
                quote = QChar();
            out += c;
        } else {
            appendCss(out, c);
        }
    }
    // An open string would run on over the declarations after the family.
    if (!quote.isNull())
        out += quote;
    return out;
}

QString menuUrlPath(const QString& folder)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(folder, QByteArrayLiteral("/")));
}

} // namespace vm::menu
