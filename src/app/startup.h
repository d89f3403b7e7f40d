#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class frmMain;
class SingleInstance;

namespace vm::app {

// The command line as one path: all arguments joined by one blank, one enclosing pair of
// quotation marks stripped, a relative path resolved against `workingDirectory`.
// Empty when no argument was given.
QString commandLinePath(const QStringList& arguments, const QString& workingDirectory);

// The outcome of one load step of the main window.
struct StartupStep {
    QString name;
    bool ok = false;
};

// Runs the load steps of the main window in order under the busy pointer; a failing step is
// recorded and the next one runs. `path` is the command-line file ("" for none).
QList<StartupStep> loadMainWindow(frmMain& frame, const QString& path);

// Lets the running program take files handed over by later starts: refused while a modal
// dialog is open or the window closes, else opened (or reported) after the answer.
void acceptHandOvers(SingleInstance& instance, frmMain& frame);

}
