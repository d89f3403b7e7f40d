#include "wizards/filelink.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace vm {

QString fileLink(const QString& path, bool relative)
{
    if (relative)
        return QFileInfo(path).fileName();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (path.isEmpty() || drive.match(path).hasMatch()) {
        QString url = path;
        url.replace(QLatin1Char('\\'), QLatin1Char('/'));
        url.replace(QLatin1Char(':'), QLatin1Char('|'));
        url.replace(QLatin1Char(' '), QStringLiteral("%20"));
        return QStringLiteral("file:///") + url;
    }
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

}
