#pragma once

#include <QByteArray>
#include <QList>

namespace vm {

// The names in a folder held open, as the disk has them, without "." and "..". The folder's
// own descriptor is left where it was: the listing reads through one of its own.
QList<QByteArray> folderEntryNames(int folderFd);

}
