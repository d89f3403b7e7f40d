/*
 * Loads a picture in stages, so that an unreadable or oversized one is turned down before its
 * pixels are decoded. Each failure comes back as text in the result.
 */
#include "wizards/imagemap/pictureread.h"

#include "platform/files/regularfile.h"
#include "wizards/imagemap/picturefacts.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

namespace vm::imagemap {

PictureRead readMapPicture(const QString& path)
{
    // Read through a checked descriptor: a pipe at the picture's name must not hang the wizard.
    QFile file;
    QString why;
    if (!regularfile::openForReading(&file, path, &why))
        return {{}, QStringLiteral("Cannot read the picture %1: %2").arg(QDir::toNativeSeparators(path), why)};
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // A size the reader cannot tell in advance is -1 x -1, which passes both this test and the
    // memory test; the read below then decides.
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {{}, QStringLiteral("The picture is %1 x %2 pixels; at most %3 pixels on each side can be mapped.")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(kMaxPictureSide)};
    // Four bytes are counted per pixel, in 64 bits because the largest permitted sides would
    // overflow an int. A picture of 20000 x 15000 comes to 1144 MB and is refused.
    const qint64 megabytes = qint64(size.width()) * size.height() * 4 / (1024 * 1024);
    if (megabytes > kPictureMemoryLimitMb)
        return {{}, QStringLiteral("The picture is %1 x %2 pixels and would need %3 MB of memory; at most %4 MB "
                                   "can be used.")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(megabytes)
                        .arg(kPictureMemoryLimitMb)};
    // The reader's own limit is program-wide; it is raised for this read only.
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(kPictureMemoryLimitMb);
    PictureRead result;
    if (!reader.read(&result.image))
        result.failure = QStringLiteral("Cannot read the picture %1: %2")
                             .arg(QDir::toNativeSeparators(path), reader.errorString());
    // A failed read does not return early, so the earlier limit comes back on both outcomes.
    QImageReader::setAllocationLimit(previousLimit);
    return result;
}

}
