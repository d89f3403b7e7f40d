#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Other local users may put a file or folder of theirs where the program makes one for itself
// (a backup, a kept copy, a private copy, a template, a printed file): writing into it would
// hand them the user's text, and a folder of theirs is theirs to change under the program.
// Every writer of such a file asks here.
namespace vm::ownership {

// Why a file the program makes for itself may not take `name` in the folder held as `dirFd`
// (reached as `path`): something of another user is there. Empty when the name is free or
// holds the user's own.
QString nameRefusal(int dirFd, const QByteArray& name, const QString& path);

// The same for what `st` describes.
QString fileRefusal(const struct stat& st, const QString& path);

// Why the folder held as `dirFd` (reached as `path`) may not hold files the program keeps for
// itself: it belongs to another user. Root's and the user's own are used.
QString folderRefusal(int dirFd, const QString& path);

}
