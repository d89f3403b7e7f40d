#include "dialogs/imagepreview.h"
#include "platform/files/regularfile.h"

#include "dialogs/markup.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace vm::elementdialogs {

PicturePreview readPicturePreview(QIODevice* device, QSize box)
{
    // One decode, at the preview's scale, both checks the picture and makes its preview: a
    // large picture takes seconds to decode. A file its own format's handler refuses is
    // probed by content, and another handler may report a size from a header it cannot
    // decode (a TGA without its footer reads as a 256 x 256 icon); the decode tells.
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return {QSize(), QImage(), reader.errorString()};
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = turned ? stored.transposed() : stored;
    // The reader scales before any rotation: give it the stored orientation.
    QSize scaled = fitPreview(shown, box).size().expandedTo(QSize(1, 1));
    if (turned)
        scaled.transpose();
    reader.setScaledSize(scaled);
    const QImage image = reader.read();
    if (image.isNull())
        return {QSize(), QImage(), reader.errorString()};
    return {shown, image, QString()};
}

PicturePreview readPicturePreview(const QString& path, QSize box)
{
    QFile file;
    if (QString why; !vm::regularfile::openForReading(&file, path, &why))
        return {QSize(), QImage(), why};
    return readPicturePreview(&file, box);
}

int showPreview(const QImage& image, QLabel* preview)
{
    if (image.isNull()) {
        preview->clear();
        return 1;
    }
    preview->setAlignment(Qt::AlignCenter);
    preview->setPixmap(QPixmap::fromImage(image));
    return 0;
}

int LoadImage2(const QString& path, QLabel* preview)
{
    return showPreview(readPicturePreview(path, preview->contentsRect().size()).image, preview);
}

} // namespace vm::elementdialogs
