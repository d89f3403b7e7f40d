// Any bytes as a page-record file: the load either fails with a reason or gives pages that
// lay out and draw in bounded time.
#include "fuzzinput.h"
#include "platform/text/pagedocument.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {
QTemporaryDir* folder;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run: destroyed among the statics at exit, Qt's font caches would
    // outlive the thread storage they belong to.
    static auto* app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app)
    static QTemporaryDir dir;
    folder = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeFuzzInput(*folder, "page.rec", data, size);
    vm::PageDocument doc;
    if (!doc.load(path, vm::PageLoadFormat::PageRecord)) {
        if (doc.errorString().isEmpty())
            std::abort();
        return 0;
    }
    const int pages = doc.pageCount();
    if (pages < 1)
        std::abort();
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    doc.drawPage(&painter, pages, 64.0 / std::max(doc.pageWidth(), doc.pageHeight()));
    return 0;
}
