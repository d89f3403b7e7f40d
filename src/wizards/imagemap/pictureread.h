#pragma once

#include <QImage>
#include <QString>

namespace vm::imagemap {

// A picture read for mapping: the image, or why it could not be read.
struct PictureRead {
    QImage image;
    QString failure;
};

// Reads the picture at `path`, its format decided by the content (an animated GIF gives its
// first frame). Pictures over 32,767 pixels on a side, or needing more memory than
// kPictureMemoryLimitMb, are refused with the reason.
inline constexpr int kPictureMemoryLimitMb = 1024;
PictureRead readMapPicture(const QString& path);

}
