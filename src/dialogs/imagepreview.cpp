#include "dialogs/imagepreview.h"

#include "dialogs/markup.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace vm::elementdialogs {

namespace {

// Whether the handler the reader picks decodes the picture, not only its header: a file its
// own format's handler refuses is probed by content, and another handler may then report a
// size from a header it cannot decode (a TGA without its footer reads as a 256 x 256 icon).
// A small scaled read keeps this cheap where the format can decode scaled.
bool decodes(const QString& path, QSize stored, QString* error)
{
    QImageReader reader(path);
    reader.setScaledSize(stored.boundedTo(QSize(16, 16)));
    if (!reader.read().isNull())
        return true;
    *error = reader.errorString();
    return false;
}

} // namespace

PictureSize readPictureSize(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return {QSize(), reader.errorString()};
    QString error;
    if (!decodes(path, size, &error))
        return {QSize(), error};
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return {size, QString()};
}

int LoadImage2(const QString& path, QLabel* preview)
{
    const PictureSize picture = readPictureSize(path);
    QImage image;
    if (picture.size.isValid()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QRect shown = fitPreview(picture.size, preview->contentsRect().size());
        // The reader scales before any rotation: give it the stored orientation.
        QSize scaled = shown.size();
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            scaled.transpose();
        reader.setScaledSize(scaled);
        image = reader.read();
    }
    if (image.isNull()) {
        preview->clear();
        return 1;
    }
    preview->setAlignment(Qt::AlignCenter);
    preview->setPixmap(QPixmap::fromImage(image));
    return 0;
}

} // namespace vm::elementdialogs
