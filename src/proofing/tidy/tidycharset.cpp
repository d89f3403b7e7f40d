#include "proofing/tidy/tidycharset.h"

#include <QRegularExpression>

namespace vm::proofing {

QString alignXmlDeclaration(const QString& page)
{
    // Also the declaration a PHP echo writes, with backslash-escaped quotes.
    static const QRegularExpression xmlEncoding(QStringLiteral(R"(<\?xml[^>]*?\bencoding\s*=\s*\\?["']?([A-Za-z0-9._:-]+))"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression metaCharset(QStringLiteral(R"(<meta\b[^>]*?\bcharset\s*=\s*["']?([A-Za-z0-9._:-]+))"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch xml = xmlEncoding.match(page);
    if (!xml.hasMatch())
        return page;
    const QRegularExpressionMatch meta = metaCharset.match(page, xml.capturedEnd());
    if (!meta.hasMatch() || meta.captured(1).compare(xml.captured(1), Qt::CaseInsensitive) == 0)
        return page;
    QString aligned = page;
    aligned.replace(xml.capturedStart(1), xml.capturedLength(1), meta.captured(1));
    return aligned;
}

}
