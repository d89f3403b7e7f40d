#pragma once

#include <functional>

class QString;
class QWidget;

namespace vm::ftp {

struct modftpglob;

// The window's modal steps and its beep, replaceable by tests so that nothing blocks, and the
// program's editor, which the program that makes the window sets.
struct FtpWindowHooks {
    std::function<void(QWidget* owner)> showSettings;     // frmConnect, modal
    std::function<void(QWidget* owner, modftpglob&)> prompt;  // frmTransfer, modal
    std::function<void()> beep;
    // Opens a file in the editor; a window already on the file comes to the front instead, as a
    // second one would lose its edits.
    std::function<void(const QString& path)> openInEditor;
};
FtpWindowHooks& ftpHooks();

}
