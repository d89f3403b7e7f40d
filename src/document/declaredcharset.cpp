#include "document/declaredcharset.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype kScanLength = 4096;

QString codePageCharset(const QString& number)
{
    if (number == QLatin1String("1252"))
        return QStringLiteral("windows-1252");
    if (number == QLatin1String("65001"))
        return QStringLiteral("utf-8");
    return QStringLiteral("cp") + number;
}

} // namespace

QString declaredCharset(const QString& text)
{
    // One alternative per form; the earliest match wins. The value may stand in plain or
    // backslash-escaped quotes (a declaration echoed by PHP) or bare.
    static const QRegularExpression declaration(
        QStringLiteral(R"((?:<\?xml[^>]*?\bencoding|\bcharset|\bResponseEncoding)\s*=\s*\\?["']?([A-Za-z0-9._:-]+))"
                       R"(|\bCODEPAGE\s*=\s*["']?(\d+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = declaration.match(QStringView(text).left(kScanLength));
    if (!match.hasMatch())
        return {};
    if (match.capturedLength(2) > 0)
        return codePageCharset(match.captured(2));
    return match.captured(1).toLower();
}

bool isWindows1252Charset(const QString& charset)
{
    static const QStringList names = {QStringLiteral("iso-8859-1"), QStringLiteral("latin1"),
                                      QStringLiteral("windows-1252")};
    return names.contains(charset.toLower());
}
