/*
 * Turns the path of a chosen file into the address written in markup, either relative to the
 * document's folder or as the full cleaned path. Percent-encoding is the last step on both ways
 * out, so path arithmetic works on real file names.
 */
#include "document/markuppath.h"

#include "document/documents.h"
#include "document/documentwindow.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The first folder under the root ("home" for /home/u/a.html).
QStringView topFolder(QStringView cleanPath)
{
    // Skips the leading slash; a file directly under the root, such as /a.html, has no further
    // slash and gives an empty view.
    const QStringView rest = cleanPath.mid(1);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    return slash < 0 ? QStringView() : rest.left(slash);
}

QString addressEscaped(QString path)
{
    // The percent sign goes first, or the %23 made from # would turn into %2523.
    path.replace(QLatin1Char('%'), QLatin1String("%25"));
    path.replace(QLatin1Char('#'), QLatin1String("%23"));
    path.replace(QLatin1Char('?'), QLatin1String("%3F"));
    return path;
}

} // namespace

QString markupPath(const QString& filePath, const QString& documentPath)
{
    if (!QDir::isAbsolutePath(filePath))
        return filePath;
    const QString file = QDir::cleanPath(filePath);
    if (documentPath.isEmpty())
        return addressEscaped(file);
    const QString folder = QFileInfo(QDir::cleanPath(documentPath)).absolutePath();
    const QStringView top = topFolder(folder + QLatin1Char('/'));
    if (top.isEmpty() || top != topFolder(file))
        return addressEscaped(file);
    QString relative = QDir(folder).relativeFilePath(file);
    // "a:b.gif" would read as an address with the scheme "a".
    const qsizetype colon = relative.indexOf(QLatin1Char(':'));
    // Only a colon before the first slash matters: a:b.gif becomes ./a:b.gif, while img/a:b.gif
    // stays as it is.
    if (colon >= 0 && !relative.left(colon).contains(QLatin1Char('/')))
        relative.prepend(QLatin1String("./"));
    return addressEscaped(relative);
}

QString savedActiveDocumentPath()
{
    const DocumentWindow* document = ActiveDocument();
    return document && !document->isUntitled() ? document->Caption() : QString();
}

QString markupPathForActiveDocument(const QString& filePath)
{
    return markupPath(filePath, savedActiveDocumentPath());
}
