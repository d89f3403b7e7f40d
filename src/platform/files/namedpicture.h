#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures named by a user's file or page. Qt's picture classes open a name themselves, which
// waits for good on a pipe another user put in the picture's place; these read the bytes through
// the one open and decode them, so no picture reaches Qt by its name.
namespace vm::pictures {

// The largest picture file read; a larger one is refused unread.
constexpr qint64 kLargestPictureFile = qint64(256) << 20;

// The picture in `path`; null with the reason when it cannot be read or is no picture.
QImage read(const QString& path, QString* why = nullptr);

// The picture in `bytes`; null when they hold none.
QImage decode(const QByteArray& bytes);

// What stands where a named picture cannot be shown: never null.
QImage placeholder();

// read(), else the placeholder.
QImage readOrPlaceholder(const QString& path);

}
