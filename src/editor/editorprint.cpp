/*
 * Prints the editor's text page by page, or just its selection, with an optional header, footer
 * and border. PrintContents decodes the flags, copies the program printer's settings into a
 * PageFormatter and hands it to printCode with the range of text. For each page printCode calls
 * formatPage, which shrinks the area to what the frame leaves for text, and then has the Pages
 * object lay the text out there. A plain print changes the fonts of the editor itself, so they
 * must be restored before PrintContents returns.
 */
#include "editor/editorprint.h"

#include "editor/codepages.h"
#include "editor/editorcontrol.h"
#include "editor/slotmap.h"
#include "platform/text/printfile.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"

#include <Qsci/qsciprinter.h>

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

EditorPrintOptions printOptionsFromFlags(int flags)
{
    EditorPrintOptions o;
    o.richFonts = flags & EditorPrintRichFonts;
    o.colour = flags & EditorPrintColor;
    o.pageNumbers = flags & EditorPrintPageNumbers;
    o.dateTime = flags & EditorPrintDateTime;
    o.selectionOnly = flags & EditorPrintSelection;
    if (flags & EditorPrintBorderDouble)
        o.border = EditorPrintOptions::Border::Double;
    else if (flags & EditorPrintBorderThick)
        o.border = EditorPrintOptions::Border::Thick;
    else if (flags & EditorPrintBorderThin)
        o.border = EditorPrintOptions::Border::Thin;
    return o;
}

PrintedPageFrame printedPageFrame(QRect page, const EditorPrintOptions& options, int line, int unit)
{
    using Border = EditorPrintOptions::Border;
    PrintedPageFrame frame;
    QRect area = page;
    // Frames whatever `area` is at the moment of the call, then moves it inwards past the lines
    // and a margin. A thick border at unit 1 is 3 wide and insets by 6.
    const auto frameArea = [&](int width, bool twoLines) {
        frame.border = area;
        frame.borderWidth = width;
        if (twoLines)
            frame.innerBorder = area.adjusted(3 * unit, 3 * unit, -3 * unit, -3 * unit);
        const int inset = (twoLines ? 6 : 3) * unit + width;
        area.adjust(inset, inset, -inset, -inset);
    };
    if (options.border == Border::Thick || options.border == Border::Double)
        frameArea(options.border == Border::Thick ? 3 * unit : unit, options.border == Border::Double);
    const int gap = line / 2;
    if (options.dateTime) {
        frame.dateLine = QRect(area.left(), area.top(), area.width(), line);
        area.setTop(area.top() + line + gap);
    }
    if (options.pageNumbers) {
        // QRect's bottom is top + height - 1, hence the + 1 that makes this line end exactly on
        // the last row of the area.
        frame.pageNumberLine = QRect(area.left(), area.bottom() - line + 1, area.width(), line);
        area.setBottom(area.bottom() - line - gap);
    }
    // Comes after the header and footer have taken their strips, so the thin border leaves them
    // outside.
    if (options.border == Border::Thin)
        frameArea(unit, false);
    frame.text = area;
    return frame;
}

namespace {
// Draws header, footer and border of each page.
class PageFormatter : public QsciPrinter {
public:
    // QsciPrinter paints on itself, so it takes over what the print dialogs set on the
    // program's printer.
    PageFormatter(const EditorPrintOptions& options, const QPrinter& configured)
        : QsciPrinter(QPrinter::HighResolution), m_options(options)
    {
        setPrinterName(configured.printerName());
        setOutputFormat(configured.outputFormat());
        setOutputFileName(configured.outputFileName());
        setPageLayout(configured.pageLayout());
        setFullPage(configured.fullPage());
        setCopyCount(configured.copyCount());
        setCollateCopies(configured.collateCopies());
        setDuplex(configured.duplex());
        setColorMode(configured.colorMode());
        setPageOrder(configured.pageOrder());
        setDocName(configured.docName());
        // Without a chosen range fromPage and toPage stay 0, which printCode takes as no limit.
        if (configured.printRange() == QPrinter::PageRange)
            setFromTo(configured.fromPage(), configured.toPage());
    }

    // `area` goes in as the whole sheet and comes out as the space for text. It shrinks even when
    // nothing is drawn, so a skipped page breaks at the same place as a printed one and the
    // following pages start where they should.
    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override
    {
        // Every page's frame in the same font and pen, whatever the text before it left set.
        const QFont font(QApplication::font(), painter.device());
        // One point in whole device pixels: 600 dpi gives 8, and a device below 72 dpi still gets
        // 1, so margins and lines don't vanish.
        const int unit = std::max(1, painter.device()->logicalDpiX() / 72);
        const PrintedPageFrame frame = printedPageFrame(area, m_options, QFontMetrics(font).height(), unit);
        area = frame.text;
        if (!drawing)
            return;
        painter.save();
        // A clip still set for the text would cut off the header, footer and border, which lie
        // outside it.
        painter.setClipping(false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (!frame.dateLine.isEmpty())
            painter.drawText(frame.dateLine, Qt::AlignLeft | Qt::AlignTop,
                             QLocale().toString(m_printed, QLocale::ShortFormat));
        if (!frame.pageNumberLine.isEmpty())
            painter.drawText(frame.pageNumberLine, Qt::AlignHCenter | Qt::AlignTop,
                             QCoreApplication::translate("EditorPrint", "Page %1").arg(pageNumber));
        if (!frame.border.isEmpty()) {
            painter.save();
            painter.setPen(QPen(Qt::black, frame.borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame.border);
            if (!frame.innerBorder.isEmpty())
                painter.drawRect(frame.innerBorder);
            painter.restore();
        }
        painter.restore();
    }

private:
    EditorPrintOptions m_options;
    // Taken once for the job, so all pages show the same time however long printing lasts.
    QDateTime m_printed = QDateTime::currentDateTime();
};
}

namespace {
// Stopped is kept apart from Failed because PrintContents answers it with the cancel text instead
// of a printer error.
enum class CodePrint { Printed, Failed, Stopped };

// Each page laid out from where the one before it ended, with `goOn` told where it is (a position
// of the text) before each page. A job the user stops ends whole (its painter ended).
CodePrint printCode(PageFormatter& printer, codepages::Pages& pages, const std::function<bool(long, long)>& goOn)
{
    // Opening the painter starts the job, and its destructor ends it on every return from here on.
    QPainter painter(&printer);
    if (!painter.isActive())
        return CodePrint::Failed;
    const QRect sheet(0, 0, printer.width(), printer.height());
    const int fromPage = printer.fromPage();
    const int toPage = printer.toPage();
    const long begin = pages.from();
    const long end = pages.to();
    const bool lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    // A printer that makes the copies itself gets the pages once; otherwise the loop below sends
    // them again for each copy.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    bool newPageFirst = false;
    // The painter has already opened the first sheet, so the first call skips newPage. The flag
    // outlives the copy loop, which makes the second copy begin on a fresh sheet.
    const auto nextSheet = [&] { return !std::exchange(newPageFirst, true) || printer.newPage(); };
    for (int copy = 0; copy < copies; ++copy) {
        // Where a page starts is known only after the page before it is laid out, so printing
        // backwards needs a forward pass that just records these positions.
        std::vector<long> starts; // of the pages printed last first
        int page = 1;
        long at = begin;
        // An empty text still prints its one page, with its header and footer.
        do {
            // For pages 2 to 3, page 1 is laid out without drawing, 2 and 3 are printed, and the
            // loop leaves at page 4.
            if (toPage > 0 && toPage < page)
                break;
            if (!goOn(at - begin, end - begin))
                return CodePrint::Stopped;
            bool drawn = false;
            if (fromPage == 0 || fromPage <= page) {
                if (lastPageFirst)
                    starts.push_back(at);
                else if (!(drawn = nextSheet()))
                    return CodePrint::Failed;
            }
            QRect area = sheet;
            printer.formatPage(painter, drawn, area, page);
            // Without a painter the page is laid out but not drawn. The result is the start of the
            // next page and has to move forward, or the loop would not reach `end`.
            at = pages.page(drawn ? &painter : nullptr, area, at);
            ++page;
        } while (at < end);
        // `page` is one past the last page here, so it is lowered before use. For pages 2 to 3 it
        // is 4, and the sheets come out as 3 and then 2.
        for (; !starts.empty(); starts.pop_back()) {
            // Counted from the end of the text, so progress grows as the starts come off the back.
            if (!goOn(end - starts.back(), end - begin))
                return CodePrint::Stopped;
            --page;
            if (!nextSheet())
                return CodePrint::Failed;
            QRect area = sheet;
            printer.formatPage(painter, true, area, page);
            pages.page(&painter, area, starts.back());
        }
    }
    return CodePrint::Printed;
}
}

bool EditorControl::PrintContents(int flags, QString* error, const QString& source)
{
    const EditorPrintOptions options = printOptionsFromFlags(flags);
    QPrinter& printer = vm::programPrinter();
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!printer.isValid())
        return fail(tr("No printer is available."));
    long from = 0;
    long to = SendScintilla(SCI_GETLENGTH);
    if (options.selectionOnly) {
        if (!hasSelectedText())
            return fail(tr("Nothing is selected to print."));
        from = SendScintilla(SCI_GETSELECTIONSTART);
        to = SendScintilla(SCI_GETSELECTIONEND);
    }
    PageFormatter formatter(options, printer);
    vm::PrintToFile toFile(formatter, source);
    // Without rich fonts the print is plain; the editor's styles come back afterwards.
    const bool plain = !options.richFonts;
    // This restyles the live editor, so each return below has to call applyFontAndStyles first.
    if (plain) {
        const std::array<qint32, FontStyleSlots> none{};
        slotmap::applyFonts(this, lexer(), m_font, none.data());
    }
    // The page's lines are numbered as the editor numbers them; the selection is printed alone.
    const bool numbered = !options.selectionOnly && SendScintilla(SCI_GETMARGINTYPEN, 0UL) == SC_MARGIN_NUMBER
        && SendScintilla(SCI_GETMARGINWIDTHN, 0UL) > 0;
    codepages::Pages pages(*this, from, to, {options.colour, numbered, formatter.magnification()}, formatter);
    // Printed to a file, the job can stop: the file is only put in place once it is whole. A
    // printer's job cannot be taken back once started.
    vm::WorkProgress progress(this, tr("Printing the code..."), toFile.toFile());
    const CodePrint printed = printCode(formatter, pages, [&progress](long at, long end) { return progress.step(at, end); });
    if (printed == CodePrint::Stopped) {
        if (plain)
            applyFontAndStyles();
        return fail(vm::printCancelledText());
    }
    // A job can run through all its pages and still leave the printer in its error state.
    bool ok = printed == CodePrint::Printed && formatter.printerState() != QPrinter::Error;
    QString reason = formatter.printerState() == QPrinter::Error || !formatter.isValid()
        ? tr("The printer refused the job.")
        : tr("Printing failed: the printer could not be started or the output could not be written.");
    // The pages are all printed: what is left cannot be cancelled.
    progress.keepGoing();
    // Runs only after a good print, when printCode's painter has already ended the job and its
    // output is complete. A failure here replaces `reason`.
    if (ok && !toFile.finish(&reason, [&progress] { progress.step(1, 1); }))
        ok = false;
    if (plain)
        applyFontAndStyles();
    return ok ? true : fail(reason);
}
