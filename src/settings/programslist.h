#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vm {

// Replaces the stored list of external programs (key Progs: "Program1".. names, "Put1".. paths)
// in one write. Empty lists leave no Progs key. False when the write failed; the file then
// still holds the old list.
bool SaveProgramsList(const QStringList& names, const QStringList& paths);

struct StoredProgram {
    QString name;
    QString path;
};
// The stored list: pairs from 1 until the first pair with an empty name or path.
QList<StoredProgram> readProgramsList();

}
