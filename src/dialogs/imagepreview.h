#pragma once

#include <QSize>
#include <QString>

#include <optional>

class QLabel;

namespace vm::elementdialogs {

// The picture's displayed size (EXIF rotation applied) from a handler that decodes it, or the
// reader's reason it has none.
struct PictureSize {
    QSize size;
    QString error;
};
PictureSize readPictureSize(const QString& path);

// Loads the picture into `preview`, fitted and centred, keeping its proportions. 0 when it
// is shown; otherwise a non-zero error number and the preview cleared.
int LoadImage2(const QString& path, QLabel* preview);

} // namespace vm::elementdialogs
