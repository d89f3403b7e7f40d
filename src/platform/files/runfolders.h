#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The temporary folders of runs ("run-XXXXXX" in the cache folder). A run holds a lock on its
// folder for as long as it lives, so a later start can tell the folders of runs that were
// killed and remove them.
namespace vm::runfolders {

// A new run folder in base, held by this process until it ends; null when none can be made.
std::unique_ptr<QTemporaryDir> createHeld(const QString& base);

// Holds an existing folder as this run's. False when another run holds it or it is gone.
bool hold(const QString& dir);

// Removes the run folders in base that no live run holds; the number removed.
int removeDead(const QString& base);

}
