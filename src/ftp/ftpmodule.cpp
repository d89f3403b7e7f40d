#include "ftp/ftpmodule.h"

#include "ftp/forms/frmftp2.h"
#include "ftp/forms/ftphooks.h"

#include <new>
#include <type_traits>

extern "C" Q_DECL_EXPORT QWidget* velmorane_ftp_window(QWidget* frame, vm::ftp::EditorOpener openInEditor)
{
    static_assert(std::is_same_v<decltype(&velmorane_ftp_window), vm::ftp::WindowFactory>);
    try {
        vm::ftp::ftpHooks().openInEditor = openInEditor;
        auto* window = new vm::ftp::frmFTP2(frame);
        // A tool window of the frame: it closes with it and stays above it.
        window->setWindowFlag(Qt::Window);
        return window;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
