#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace vm {

// Copies of files for a library or helper program that opens files by name: each is read
// through the regular-file open and written, under its own name, in a fresh folder of the
// user's alone (0700), so that a pipe another user puts in a file's place cannot hold it.
// The folder and the copies go with the object.
struct PrivateCopies {
    QStringList paths; // in the order of the files
    std::unique_ptr<QTemporaryDir> folder;
};

// Empty, with "file: reason" (or the folder's reason) in `why`, when one cannot be copied.
std::optional<PrivateCopies> privateCopies(const QStringList& files, QString* why);

}
