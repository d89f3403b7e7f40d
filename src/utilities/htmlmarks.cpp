/*
 * Builds the generator comment and puts it with a hint line into converted HTML, following the
 * line end style found there.
 */
#include "utilities/htmlmarks.h"

#include <QRegularExpression>

namespace vm {

QString generatorLine(int major, int minor)
{
    return QStringLiteral("<!-- written by Velmorane %1.%2 -->").arg(major).arg(minor);
}

QString generatorLine()
{
    return generatorLine(VM_VERSION_MAJOR, VM_VERSION_MINOR);
}

QString markConvertedHtml(const QString& html, const QString& generator, const QString& hint)
{
    const QString eol = html.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QString lines = generator + eol + hint + eol;
    // The name must be followed by white space or the closing bracket, so a header tag does not
    // match.
    static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(html);
    if (!m.hasMatch())
        return lines + html;
    const qsizetype lineEnd = html.indexOf(QLatin1Char('\n'), m.capturedEnd());
    // The head tag ends on the last line, which has no line end yet, so one is added first.
    if (lineEnd < 0)
        return html + eol + lines;
    QString out = html;
    out.insert(lineEnd + 1, lines);
    return out;
}

}
