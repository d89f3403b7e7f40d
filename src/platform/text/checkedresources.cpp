#include "platform/text/checkedresources.h"

#include "platform/files/namedpicture.h"
#include "platform/files/regularfile.h"

#include <QPixmap>
#include <QUrl>

namespace vm {

namespace {
// A style sheet larger than this is no style sheet of a page.
constexpr qint64 kLargestStyleSheet = qint64(16) << 20;

QImage pictureOf(const QVariant& value)
{
    QImage image;
    if (value.userType() == QMetaType::QImage)
        image = value.value<QImage>();
    else if (value.userType() == QMetaType::QPixmap)
        image = value.value<QPixmap>().toImage();
    else if (value.userType() == QMetaType::QByteArray)
        image = pictures::decode(value.toByteArray());
    return image.isNull() ? pictures::placeholder() : image;
}
}

QVariant CheckedResourceDocument::loadResource(int type, const QUrl& name)
{
    // Resolved as Qt resolves it: against the document's base, else the working folder.
    const QUrl url = name.isRelative() && !baseUrl().isEmpty() ? baseUrl().resolved(name) : name;
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.scheme().isEmpty() ? url.path() : QString();
    if (path.isEmpty() || path.startsWith(QLatin1Char(':'))) {
        // The program's own (qrc), data: addresses, or nothing: Qt reads no user file for these.
        const QVariant own = QTextDocument::loadResource(type, name);
        return type == ImageResource ? QVariant(pictureOf(own)) : own;
    }
    if (type == ImageResource)
        return pictures::readOrPlaceholder(path);
    QByteArray bytes;
    if (!regularfile::read(path, &bytes, nullptr, kLargestStyleSheet))
        return QVariant();
    return QString::fromUtf8(bytes);
}

}
