#include "dialogs/imagepreview.h"

#include "dialogs/markup.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace vm::elementdialogs {

PictureSize readPictureSize(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return {QSize(), reader.errorString()};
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
