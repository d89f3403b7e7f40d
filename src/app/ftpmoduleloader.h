#pragma once

#include "ftp/ftpmodule.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

class QWidget;

namespace vm::app {

// Loads the FTP module when the FTP window is first asked for, and makes its windows. A module
// that is missing or will not load costs the FTP window only.
class FtpModuleLoader {
public:
    // The module's file name, as the build makes it.
    static QString moduleFile();
    // Next to the executable (the build tree), then the installed module folder.
    static QStringList defaultCandidates();

    explicit FtpModuleLoader(QStringList candidates);
    FtpModuleLoader(const FtpModuleLoader&) = delete;
    FtpModuleLoader& operator=(const FtpModuleLoader&) = delete;

    // A new FTP window for `frame`, opening files through `openInEditor`; nullptr, with
    // errorString() saying why, when the module cannot be loaded or the window cannot be made.
    // A failed load is tried again next time.
    QWidget* createWindow(QWidget* frame, vm::ftp::EditorOpener openInEditor);
    QString errorString() const { return m_error; }

private:
    bool load();

    QStringList m_candidates;
    QLibrary m_library; // never unloaded: its windows live as long as the program
    vm::ftp::WindowFactory m_factory = nullptr;
    QString m_error;
};

}
