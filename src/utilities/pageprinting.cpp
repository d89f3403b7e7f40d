/*
 * Prints a page document, from the print dialog to the finished output. printWithDialog lays out
 * the pages, asks for the settings on the program's printer, turns range, copies and order into a
 * plain list of page numbers and gives that list to printPages. printPages draws the list in order
 * and reports failure or cancelling through its result and an error text. Two helper objects
 * change the printer or the application for the length of a scope and undo that when they go, but
 * for the paper size.
 */
#include "utilities/pageprinting.h"

#include "platform/text/pagedocument.h"
#include "platform/text/printfile.h"
#include "platform/text/textfile.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace vm {

// For pages 1 to 2 and two copies, collated gives 1, 2, 1, 2 and uncollated 1, 1, 2, 2. With the
// last page first they are 2, 1, 2, 1 and 2, 2, 1, 1. A from above to gives an empty list.
QList<int> printSequence(int from, int to, int copies, bool collate, bool lastPageFirst)
{
    QList<int> range;
    for (int page = from; page <= to; ++page)
        range << page;
    if (lastPageFirst)
        std::reverse(range.begin(), range.end());
    QList<int> pages;
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            pages << range;
    } else {
        for (int page : std::as_const(range))
            pages << QList<int>(copies, page);
    }
    return pages;
}

// An empty string means that no obstacle was found. For PDF output the folder, an existing file
// and the save check are tested in turn, and the first obstacle is the one told.
QString printerProblem(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        if (file.isEmpty())
            return QStringLiteral("No printer is installed and no output file was chosen.");
        const QFileInfo info(file);
        const QFileInfo folder(info.absolutePath());
        if (!folder.isDir())
            return QStringLiteral("The folder %1 does not exist.").arg(folder.filePath());
        if (!folder.isWritable() || (info.exists() && !info.isWritable()))
            return QStringLiteral("%1 cannot be written: permission denied.").arg(file);
        if (QString why; !textfile::canSave(file, nullptr, &why))
            return QStringLiteral("%1 cannot be written: %2.").arg(file, why);
        return QString();
    }
    if (!printer.isValid())
        return QStringLiteral("No printer is installed.");
    return QString();
}

namespace {
QString jobFailure(const QPrinter& printer)
{
    // A concrete reason comes first; the general sentences below serve when none is found.
    const QString problem = printerProblem(printer);
    if (!problem.isEmpty())
        return problem;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("%1 could not be written.").arg(printer.outputFileName());
    return QStringLiteral("The printer %1 refused the job.").arg(printer.printerName());
}

// The page document draws the whole sheet itself. Afterwards the printer keeps the paper
// but gets its margins back: Print Code lays out its pages by them.
class WholeSheet {
public:
    // The layout and the full page flag are saved in the initialiser list, before the body changes
    // them.
    WholeSheet(QPrinter& printer, const QPageSize& paper)
        : m_printer(printer)
        , m_layout(printer.pageLayout())
        , m_fullPage(printer.fullPage())
    {
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    }
    ~WholeSheet()
    {
        // The layout below takes the printer's present page size and not the saved one, which is
        // how the paper of this job stays.
        m_printer.setFullPage(m_fullPage);
        m_printer.setPageLayout(QPageLayout(m_printer.pageLayout().pageSize(), QPageLayout::Portrait,
                                            m_layout.margins(), m_layout.units()));
    }
    WholeSheet(const WholeSheet&) = delete;
    WholeSheet& operator=(const WholeSheet&) = delete;

private:
    QPrinter& m_printer;
    const QPageLayout m_layout;
    const bool m_fullPage;
};
}

bool printPages(const PageDocument& document, QPrinter& printer, const QList<int>& pages, QString* error,
                const QString& source, const std::function<bool(qint64, qint64)>& step)
{
    const QString problem = printerProblem(printer);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // Page sizes are in twips, 20 to a point: an A4 width of 11906 becomes 595.3 points.
    const QPageSize paper(QSizeF(document.pageWidth() / 20.0, document.pageHeight() / 20.0), QPageSize::Point,
                          QString(), QPageSize::FuzzyMatch);
    // Declared before toFile and painter, so it is destroyed after them and the margins come back
    // when drawing has ended.
    const WholeSheet sheet(printer, paper);
    // Said with the chosen file's name, which the printer does not hold while it prints.
    const QString failure = jobFailure(printer);
    PrintToFile toFile(printer, source);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = failure;
        return false;
    }
    // Device dots for one twip; at 600 dots an inch it is about 0.417.
    const double scale = printer.resolution() / 1440.0;
    bool first = true;
    qint64 done = 0;
    for (int page : pages) {
        // Asked before the page is drawn, with the number of pages already done; false cancels the
        // job.
        if (step && !step(done++, pages.size())) {
            painter.end();
            if (error)
                *error = printCancelledText();
            return false;
        }
        // The painter's begin has opened the first sheet, so newPage comes between pages; calling
        // it at once would put out an empty sheet.
        if (!first && !printer.newPage()) {
            painter.end();
            if (error)
                *error = failure;
            return false;
        }
        first = false;
        document.drawPage(&painter, page, scale);
        if (printer.printerState() == QPrinter::Error) {
            painter.end();
            if (error)
                *error = failure;
            return false;
        }
    }
    // Ending the painter can still fail after the last page was drawn, so its result counts.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = failure;
        return false;
    }
    // The bar stays full while the pages go into place.
    return toFile.finish(error, [&step] {
        if (step)
            step(1, 1);
    });
}

namespace {
// While alive, every print dialog that is built offers pages 1 to lastPage only. The
// printer itself holds no page limits, and the dialog is built by the dialog service.
class PrintDialogPageLimit : public QObject {
public:
    // A document with no pages still gives the range 1 to 1.
    explicit PrintDialogPageLimit(int lastPage)
        : m_lastPage(std::max(1, lastPage))
    {
        // Installed on the application, the filter sees the events of a dialog it has no pointer
        // to.
        qApp->installEventFilter(this);
    }
    ~PrintDialogPageLimit() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A print dialog receives its own parts while it is being built, before it reads its limits.
        if (event->type() == QEvent::ChildAdded) {
            // Setting the limits once is enough; the comparison skips the later child events.
            if (auto* dialog = qobject_cast<QAbstractPrintDialog*>(watched); dialog && dialog->maxPage() != m_lastPage)
                dialog->setMinMax(1, m_lastPage);
        }
        return false;
    }

private:
    int m_lastPage;
};
}

bool layOutPages(const PageDocument& document, QWidget* over)
{
    WorkProgress progress(over, QCoreApplication::translate("PagePrinting", "Laying out the pages..."), true);
    return document.paginate(progress.callback());
}

namespace {
void sayNothingPrinted(QWidget* parent)
{
    dialogs().message(parent, MsgIcon::Information, MsgButtons::OK, QString(), printCancelledText());
}
}

PrintOutcome printWithDialog(const PageDocument& document, QWidget* parent, const QString& source,
                             const std::function<bool()>& stillWanted)
{
    if (!layOutPages(document, parent)) {
        sayNothingPrinted(parent);
        return PrintOutcome::Cancelled;
    }
    QPrinter& printer = programPrinter();
    const int count = document.pageCount();
    // Settings of an earlier job are cleared before the dialog shows them.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, count);
    {
        const PrintDialogPageLimit limit(count);
        // stillWanted is asked after the dialog was accepted; neither way out shows a message
        // here.
        if (!dialogs().print(parent, printer) || (stillWanted && !stillWanted()))
            return PrintOutcome::Cancelled;
    }
    int from = 1, to = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // from is clamped first because it is the lower bound for to. Of 5 pages, 3 to 9 becomes 3
        // to 5, and 4 to 2 becomes 4 to 4. A toPage of 0 stands for the last page.
        from = std::clamp(printer.fromPage(), 1, count);
        to = std::clamp(printer.toPage() > 0 ? printer.toPage() : count, from, count);
    }
    // Read before the printer's own values are reset below.
    const int copies = std::max(1, printer.copyCount());
    const bool lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    // The sequence carries copies and order; the print system must not repeat or reverse it.
    printer.setCopyCount(1);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    QString error;
    bool printed = false;
    bool cancelled = false;
    {
        WorkProgress progress(parent, QCoreApplication::translate("PagePrinting", "Printing..."),
                              printer.outputFormat() == QPrinter::PdfFormat);
        printed = printPages(document, printer, printSequence(from, to, copies, printer.collateCopies(), lastPageFirst),
                             &error, source, progress.callback());
        // A Cancel once the pages were all printed comes too late to stop them.
        cancelled = !printed && progress.cancelled();
    }
    // The range was this job's; Print Code reads the printer and has no range of its own.
    printer.setPrintRange(QPrinter::AllPages);
    // printPages returns false for a cancel and for a failure alike; this flag tells them apart.
    if (cancelled) {
        sayNothingPrinted(parent);
        return PrintOutcome::Cancelled;
    }
    if (!printed) {
        dialogs().message(parent, MsgIcon::Critical, MsgButtons::OK, QString(),
                          QStringLiteral("The document could not be printed.\n") + error);
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

}
