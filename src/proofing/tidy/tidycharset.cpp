#include "proofing/tidy/tidycharset.h"

#include <QRegularExpression>

#include <optional>

namespace vm::proofing {

namespace {

struct Found {
    qsizetype start = 0; // of the name, in bytes
    qsizetype end = 0;
    QByteArray name;
};

// The first match of `pattern` at or after `from`, each match starting with `opening` (ASCII,
// any case) and ending before the next '>': the text is read a tag at a time, never whole.
std::optional<Found> findInTags(const QByteArray& page, qsizetype from, QByteArrayView opening,
                                const QRegularExpression& pattern)
{
    for (qsizetype at = from; at < page.size(); ++at) {
        at = page.indexOf('<', at);
        if (at < 0)
            return std::nullopt;
        if (page.size() - at < opening.size() || qstrnicmp(page.constData() + at, opening.data(), size_t(opening.size())) != 0)
            continue;
        const qsizetype close = page.indexOf('>', at);
        const qsizetype end = close < 0 ? page.size() : close;
        const QString tag = QString::fromUtf8(QByteArrayView(page).sliced(at, end - at));
        const QRegularExpressionMatch match = pattern.match(tag, 0, QRegularExpression::NormalMatch,
                                                            QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            continue;
        const qsizetype start = at + QStringView(tag).first(match.capturedStart(1)).toUtf8().size();
        const QByteArray name = match.captured(1).toUtf8();
        return Found{start, start + name.size(), name};
    }
    return std::nullopt;
}

}

QByteArray alignXmlDeclaration(const QByteArray& page)
{
    // Also the declaration a PHP echo writes, with backslash-escaped quotes. Neither can reach
    // past the end of its tag.
    static const QRegularExpression xmlEncoding(QStringLiteral(R"(<\?xml[^>]*?\bencoding\s*=\s*\\?["']?([A-Za-z0-9._:-]+))"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression metaCharset(QStringLiteral(R"(<meta\b[^>]*?\bcharset\s*=\s*["']?([A-Za-z0-9._:-]+))"),
                                                QRegularExpression::CaseInsensitiveOption);
    const std::optional<Found> xml = findInTags(page, 0, "<?xml", xmlEncoding);
    if (!xml)
        return page;
    const std::optional<Found> meta = findInTags(page, xml->end, "<meta", metaCharset);
    if (!meta || meta->name.compare(xml->name, Qt::CaseInsensitive) == 0)
        return page;
    QByteArray aligned = page;
    aligned.replace(xml->start, xml->end - xml->start, meta->name);
    return aligned;
}

QString alignXmlDeclaration(const QString& page)
{
    return QString::fromUtf8(alignXmlDeclaration(page.toUtf8()));
}

}
