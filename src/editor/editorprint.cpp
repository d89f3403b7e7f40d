#include "editor/editorprint.h"
#include "platform/text/kept.h"

#include "editor/editorcontrol.h"
#include "editor/slotmap.h"
#include "platform/text/printfile.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"

#include <Qsci/qsciprinter.h>

#include <QCoreApplication>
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
        frame.pageNumberLine = QRect(area.left(), area.bottom() - line + 1, area.width(), line);
        area.setBottom(area.bottom() - line - gap);
    }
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
        if (configured.printRange() == QPrinter::PageRange)
            setFromTo(configured.fromPage(), configured.toPage());
    }

    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override
    {
        const QFontMetrics metrics(painter.font());
        const int unit = std::max(1, painter.device()->logicalDpiX() / 72);
        const PrintedPageFrame frame = printedPageFrame(area, m_options, metrics.height(), unit);
        area = frame.text;
        if (!drawing)
            return;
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
    }

private:
    EditorPrintOptions m_options;
    QDateTime m_printed = QDateTime::currentDateTime();
};
}

namespace {
enum class CodePrint { Printed, Failed, Stopped };

// The page loop of QsciPrinter::printRange over the whole text, with `goOn` told where it is (a
// position of the text) before each page: that loop has no place to stop between pages, and the
// job must end whole (its painter ended) when the user stops it.
CodePrint printCode(PageFormatter& printer, QsciScintillaBase& editor, const std::function<bool(long, long)>& goOn)
{
    QPainter painter(&printer);
    const QRect sheet(0, 0, printer.width(), printer.height());
    const int fromPage = printer.fromPage();
    const int toPage = printer.toPage();
    const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (end <= 0)
        return CodePrint::Failed;
    const bool lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    editor.SendScintilla(QsciScintillaBase::SCI_SETPRINTMAGNIFICATION, printer.magnification());
    editor.SendScintilla(QsciScintillaBase::SCI_SETPRINTWRAPMODE, int(printer.wrapMode()));
    bool newPageFirst = false;
    const auto nextSheet = [&] { return !std::exchange(newPageFirst, true) || printer.newPage(); };
    for (int copy = 0; copy < copies; ++copy) {
        std::vector<long> starts; // of the pages printed last first
        int page = 1;
        long at = 0;
        while (at < end && !(toPage > 0 && toPage < page)) {
            if (!goOn(at, end))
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
            at = editor.SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, drawn, &painter, area, at, end);
            ++page;
        }
        for (long pageEnd = at; !starts.empty(); pageEnd = at) {
            if (!goOn(end - at, end))
                return CodePrint::Stopped;
            --page;
            at = starts.back();
            starts.pop_back();
            if (!nextSheet())
                return CodePrint::Failed;
            QRect area = sheet;
            printer.formatPage(painter, true, area, page);
            editor.SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, true, &painter, area, at, pageEnd);
        }
    }
    return CodePrint::Printed;
}

// The page drawing of Scintilla always draws whole lines, so a selection is printed from
// a scratch editor holding exactly the selected characters with their styles.
struct SciCharacterRange {
    long cpMin;
    long cpMax;
};
struct SciTextRange {
    SciCharacterRange chrg;
    char* text;
};

void copyStyles(const QsciScintillaBase& from, QsciScintillaBase& to)
{
    for (long style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
        QByteArray font(from.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, static_cast<void*>(nullptr)) + 1, '\0');
        from.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, font.data());
        to.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, style, font.constData());
        for (const auto& [get, set] : {
                 std::pair{QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL},
                 std::pair{QsciScintillaBase::SCI_STYLEGETWEIGHT, QsciScintillaBase::SCI_STYLESETWEIGHT},
                 std::pair{QsciScintillaBase::SCI_STYLEGETITALIC, QsciScintillaBase::SCI_STYLESETITALIC},
                 std::pair{QsciScintillaBase::SCI_STYLEGETUNDERLINE, QsciScintillaBase::SCI_STYLESETUNDERLINE},
                 std::pair{QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::SCI_STYLESETFORE},
                 std::pair{QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::SCI_STYLESETBACK},
                 std::pair{QsciScintillaBase::SCI_STYLEGETEOLFILLED, QsciScintillaBase::SCI_STYLESETEOLFILLED},
                 std::pair{QsciScintillaBase::SCI_STYLEGETCASE, QsciScintillaBase::SCI_STYLESETCASE},
                 std::pair{QsciScintillaBase::SCI_STYLEGETVISIBLE, QsciScintillaBase::SCI_STYLESETVISIBLE}})
            to.SendScintilla(set, style, from.SendScintilla(get, style));
    }
}

// The bytes of `styled` (those of `text` and their styles interleaved) with each invalid sequence
// of held bytes as U+FFFD, in the style of its first byte.
QByteArray styledAsShown(QByteArrayView styled, QByteArrayView text)
{
    QByteArray out;
    out.reserve(styled.size());
    for (qsizetype i = 0; i < text.size();) {
        if (vm::charsets::heldAt(text.sliced(i))) {
            if (!vm::charsets::continuesAt(text, i))
                for (const char c : QByteArrayView("\xEF\xBF\xBD", 3))
                    out.append(c).append(styled[2 * i + 1]);
            i += vm::charsets::kHeldUtf8Size;
            continue;
        }
        out.append(styled.sliced(2 * i, 2));
        ++i;
    }
    return out;
}

void copySelection(const EditorControl& from, QsciScintillaBase& to, long start, long end)
{
    QByteArray styled(2 * (end - start) + 2, '\0');
    SciTextRange range{{start, end}, styled.data()};
    from.SendScintilla(QsciScintillaBase::SCI_GETSTYLEDTEXT, 0UL, &range);
    styled.truncate(2 * (end - start));
    QByteArray text(end - start, Qt::Uninitialized);
    for (qsizetype i = 0; i < end - start; ++i)
        text[i] = styled[2 * i];
    if (vm::charsets::holdsHeld(text))
        styled = styledAsShown(styled, text);
    to.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, from.SendScintilla(QsciScintillaBase::SCI_GETCODEPAGE));
    to.SendScintilla(QsciScintillaBase::SCI_SETTABWIDTH, from.SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH));
    to.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, from.SendScintilla(QsciScintillaBase::SCI_GETPRINTCOLOURMODE));
    copyStyles(from, to);
    to.SendScintilla(QsciScintillaBase::SCI_ADDSTYLEDTEXT, static_cast<unsigned long>(styled.size()), styled.constData());
    for (int margin = 0; margin < 5; ++margin)
        to.SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, static_cast<unsigned long>(margin), 0L);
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
    PageFormatter formatter(options, printer);
    vm::PrintToFile toFile(formatter, source);
    const long previousMode = SendScintilla(SCI_GETPRINTCOLOURMODE);
    SendScintilla(SCI_SETPRINTCOLOURMODE, long(options.colour ? SC_PRINT_COLOURONWHITE : SC_PRINT_BLACKONWHITE));
    formatter.setWrapMode(WrapWord);
    int from = -1;
    int to = -1;
    if (options.selectionOnly) {
        if (!hasSelectedText()) {
            SendScintilla(SCI_SETPRINTCOLOURMODE, previousMode);
            return fail(tr("Nothing is selected to print."));
        }
        from = int(SendScintilla(SCI_GETSELECTIONSTART));
        to = int(SendScintilla(SCI_GETSELECTIONEND));
    }
    // Held bytes print as the U+FFFD browsers showed: from a copy, in a scratch editor that holds
    // the text and its styles laid out for print, asked of the memory rule first.
    const auto* page = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const bool scratchCopy =
        options.selectionOnly || vm::charsets::holdsHeld(QByteArrayView(page, SendScintilla(SCI_GETLENGTH)));
    // Printed in place, each line is laid out for print, a long one whole.
    QString why;
    if (scratchCopy) {
        RoomToCopy(vm::memorybudget::Step::ScratchEditor, options.selectionOnly ? Copied::Selection : Copied::Page, &why);
    } else if (const qint64 length = SendScintilla(SCI_GETLENGTH); length >= vm::memorybudget::askedFrom) {
        why = refusalFor(vm::memorybudget::Step::PrintCode, length);
    }
    if (!why.isEmpty()) {
        SendScintilla(SCI_SETPRINTCOLOURMODE, previousMode);
        return fail(why);
    }
    // Without rich fonts the print is plain; the editor's styles come back afterwards.
    const bool plain = !options.richFonts;
    if (plain) {
        const std::array<qint32, FontStyleSlots> none{};
        slotmap::applyFonts(this, lexer(), m_font, none.data());
    }
    // Printed to a file, the job can stop: the file is only put in place once it is whole. A
    // printer's job cannot be taken back once started.
    vm::WorkProgress progress(this, tr("Printing the code..."), toFile.toFile());
    const auto goOn = [&progress](long at, long end) { return progress.step(at, end); };
    CodePrint printed = CodePrint::Failed;
    if (scratchCopy) {
        QsciScintilla scratch;
        if (!options.selectionOnly) {
            from = 0;
            to = int(SendScintilla(SCI_GETLENGTH));
        }
        copySelection(*this, scratch, from, to);
        if (!options.selectionOnly)
            scratch.SendScintilla(SCI_SETMARGINWIDTHN, 0UL, SendScintilla(SCI_GETMARGINWIDTHN, 0UL));
        printed = printCode(formatter, scratch, goOn);
    } else {
        printed = printCode(formatter, *this, goOn);
    }
    if (printed == CodePrint::Stopped) {
        if (plain)
            applyFontAndStyles();
        SendScintilla(SCI_SETPRINTCOLOURMODE, previousMode);
        return fail(vm::printCancelledText());
    }
    bool ok = printed == CodePrint::Printed && formatter.printerState() != QPrinter::Error;
    QString reason = formatter.printerState() == QPrinter::Error || !formatter.isValid()
        ? tr("The printer refused the job.")
        : tr("Printing failed: the printer could not be started or the output could not be written.");
    // The pages are all printed: what is left cannot be cancelled.
    progress.keepGoing();
    if (ok && !toFile.finish(&reason, [&progress] { progress.step(1, 1); }))
        ok = false;
    if (plain)
        applyFontAndStyles();
    SendScintilla(SCI_SETPRINTCOLOURMODE, previousMode);
    return ok ? true : fail(reason);
}
