#include "ftp/ftpmodule.h"

#include "ftp/forms/frmftp2.h"

#include <new>
#include <type_traits>

extern "C" Q_DECL_EXPORT QWidget* velmorane_ftp_window(QWidget* frame)
{
    static_assert(std::is_same_v<decltype(&velmorane_ftp_window), vm::ftp::WindowFactory>);
    try {
        auto* window = new vm::ftp::frmFTP2(frame);
        // A tool window of the frame: it closes with it and stays above it.
        window->setWindowFlag(Qt::Window);
        return window;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
