#include "platform/text/printfile.h"

#include "platform/files/paths.h"
#include "platform/files/regularfile.h"
#include "platform/system/threadstart.h"
#include "platform/text/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryFile>

#include <chrono>
#include <future>
#include <new>

namespace vm {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("PrintToFile", text); }
}

QString printCancelledText()
{
    return tr("Printing was cancelled: nothing was printed.");
}

PrintToFile::PrintToFile(QPrinter& printer, const QString& source)
    : m_printer(printer), m_target(printer.outputFileName()), m_source(source)
{
    if (m_target.isEmpty())
        return;
    // A name of the run's private folder, which no other user can reach; else a fresh file of
    // the user's alone in the system's, which the sticky folder keeps others from replacing.
    for (const QString& folder : {paths::tempDir(), QDir::tempPath()}) {
        QTemporaryFile file(folder + QStringLiteral("/velmorane-print-XXXXXX.pdf"));
        file.setAutoRemove(false);
        if (!folder.isEmpty() && file.open()) {
            m_temporary = file.fileName();
            break;
        }
    }
    // With no temporary name the print fails at the print system's open; never the chosen name.
    m_printer.setOutputFileName(m_temporary.isEmpty() ? paths::tempDir() + QStringLiteral("/missing/print.pdf") : m_temporary);
}

PrintToFile::~PrintToFile()
{
    if (!m_target.isEmpty())
        m_printer.setOutputFileName(m_target);
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
}

bool PrintToFile::finish(QString* error, const std::function<void()>& meanwhile)
{
    if (m_target.isEmpty())
        return true;
    QString failure;
    const auto put = [this, &failure] {
        QByteArray bytes;
        QString why = tr("no temporary file");
        // Memory running out on the thread would end the program: it is a failure like the others.
        try {
            if (!m_temporary.isEmpty() && regularfile::read(m_temporary, &bytes, &why))
                return textfile::writeAs(writers::Writer::PrintedFile, m_target, bytes, m_source, &failure);
        } catch (const std::bad_alloc&) {
            why = tr("not enough memory");
        }
        failure = tr("%1 could not be written: the printed pages were not kept (%2).").arg(m_target, why);
        return false;
    };
    bool done = false;
    std::promise<void> finished;
    std::future<void> ended = finished.get_future();
    std::thread thread;
    QString why;
    if (meanwhile && startThread(&thread, [&] { done = put(); finished.set_value(); }, &why)) {
        while (ended.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            meanwhile();
        thread.join();
    } else {
        done = put();
    }
    if (!done && error)
        *error = failure;
    return done;
}

}
