/*
 * Turns a local path into link text. Drive-letter paths are rewritten by plain string work, so
 * they give the same result on any platform; other paths go through markupPath or QUrl.
 */
#include "wizards/filelink.h"

#include "document/markuppath.h"

#include <QRegularExpression>
#include <QUrl>

namespace vm {

QString fileLink(const QString& path, bool relative, const QString& documentPath)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    const bool drivePath = drive.match(path).hasMatch();
    // The pattern guarantees a separator, so "C:\pics\a.gif" gives "a.gif".
    if (relative && drivePath)
        return path.mid(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
    if (relative)
        return markupPath(path, documentPath);
    if (path.isEmpty() || drivePath) {
        QString url = path;
        url.replace(QLatin1Char('\\'), QLatin1Char('/'));
        url.replace(QLatin1Char(':'), QLatin1Char('|'));
        url.replace(QLatin1Char(' '), QStringLiteral("%20"));
        return QStringLiteral("file:///") + url;
    }
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

}
