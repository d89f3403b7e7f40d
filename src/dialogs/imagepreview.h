#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
class QLabel;

namespace vm::elementdialogs {

// A picture read once: its displayed size (EXIF rotation applied) and the picture scaled to
// fit `box`, or the reader's reason it cannot be decoded (a header alone is not enough).
struct PicturePreview {
    QSize size;
    QImage image;
    QString error;
};
PicturePreview readPicturePreview(QIODevice* device, QSize box);
PicturePreview readPicturePreview(const QString& path, QSize box);

// Shows a preview image in `preview`, centred; a null image clears it. 0 when shown, else 1.
int showPreview(const QImage& image, QLabel* preview);

// Loads the picture into `preview`, fitted and centred, keeping its proportions. 0 when it
// is shown; otherwise a non-zero error number and the preview cleared.
int LoadImage2(const QString& path, QLabel* preview);

} // namespace vm::elementdialogs
