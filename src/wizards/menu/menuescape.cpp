#include "wizards/menu/menuescape.h"

#include <QUrl>


namespace vm::menu {

namespace {

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

bool needsCssEscape(const QString& text, qsizetype i)
{
    static const QString special = QStringLiteral("\\\"'<>{};");
    const QChar c = text.at(i);
    // A slash opens a comment before a star, and a last one may meet a star after the value;
    // a slash elsewhere stays, as colours such as "rgb(0 0 0 / 50%)" need it.
    if (c == u'/')
        return i + 1 == text.size() || text.at(i + 1) == u'*';
    return isControl(c) || special.contains(c);
}

void appendCss(QString& out, const QString& text, qsizetype i)
{
    // The blank ends the hexadecimal escape, so a following digit stays a digit.
    if (needsCssEscape(text, i))
        out += QStringLiteral("\\%1 ").arg(text.at(i).unicode(), 0, 16);
    else
        out += text.at(i);
}

} // namespace

QString menuJsQuoted(const QString& text)
{
    return QLatin1Char('"') + scriptString(text) + QLatin1Char('"');
}

QString menuJsBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString menuCssValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        appendCss(out, text, i);
    return out;
}

QString menuCssFontFamily(const QString& text)
{
    QString out;
    out.reserve(text.size() + 1);
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\'') {
            if (quote.isNull())
                quote = c;
            else if (c == quote)
                quote = QChar();
            out += c;
        } else {
            appendCss(out, text, i);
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
