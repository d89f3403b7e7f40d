#pragma once

#include <functional>

class QWidget;

namespace vm::ftp {

struct modftpglob;

// The window's modal steps and its beep, replaceable by tests so that nothing blocks.
struct FtpWindowHooks {
    std::function<void(QWidget* owner)> showSettings;     // frmConnect, modal
    std::function<void(QWidget* owner, modftpglob&)> prompt;  // frmTransfer, modal
    std::function<void()> beep;
};
FtpWindowHooks& ftpHooks();

}
