// Page document, preview, print and import timings, offscreen, on generated text:
//   layout and page count of 1 MB (about 350 pages); the preview's first page; one page
//   drawn at fit; 100 pages to PDF through the page document and through the editor's
//   code printing; a 1 MB rich-text file converted and loaded.
#include "editor/editorcontrol.h"
#include "platform/text/pagedocument.h"
#include "platform/windows/dialogservice.h"
#include "utilities/frmprntpreview.h"
#include "utilities/pageprinting.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

namespace {
// Created on first use and removed at program exit; the PDF files and the rich-text file share it.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// About 1 MB of 48-character lines: roughly 350 A4 pages at 10 pt.
QString megabyteOfText()
{
    QString text;
    // Padding the number to six digits keeps the lines equally long. The loop stops with the first
    // line that brings the text to a million characters, after roughly 19,600 lines.
    for (int i = 0; text.size() < 1'000'000; ++i)
        text += QStringLiteral("line %1 of the benchmark text, some words here\n").arg(i, 6, 10, QLatin1Char('0'));
    return text;
}

QFont benchFont()
{
    // Used by each page document here, so their page breaks agree. Where this family is not
    // installed Qt substitutes another, and page counts can shift.
    return QFont(QStringLiteral("DejaVu Sans Mono"), 10);
}

// Changes the program's one shared printer, so the settings stay in force until the next call.
// Call it before printing; PrintContents is not even handed a printer.
void pdfPrinter(const QString& name)
{
    QPrinter& printer = vm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(scratch().filePath(name));
}

void BM_LayoutMegabyte(benchmark::State& state)
{
    const QString text = megabyteOfText();
    for (auto _ : state) {
        // A new document on each pass, so that no layout from the pass before can be reused.
        vm::PageDocument doc;
        doc.setFont(benchFont());
        doc.setText(text);
        benchmark::DoNotOptimize(doc.pageCount());
        state.counters["pages"] = doc.pageCount();
    }
}
BENCHMARK(BM_LayoutMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewFirstPage(benchmark::State& state)
{
    const QString text = megabyteOfText();
    for (auto _ : state) {
        vm::PageDocument doc;
        doc.setFont(benchFont());
        doc.setText(text);
        vm::frmPrntPreview preview(doc);
        preview.show();
        // Showing the window only schedules the painting. A zoom of 0 is taken to mean that the
        // first page is not drawn yet, so events are processed until it changes, and that ends the
        // measured wait.
        while (preview.pageBox(0)->lastZoom() == 0)
            QApplication::processEvents();
    }
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DrawPageAtFit(benchmark::State& state)
{
    vm::PageDocument doc;
    doc.setFont(benchFont());
    doc.setText(megabyteOfText());
    // Asks for the count once before the loop so that the layout is done here and the loop times
    // only the drawing.
    doc.pageCount();
    QImage page(560, 792, QImage::Format_ARGB32_Premultiplied);
    int n = 1;
    for (auto _ : state) {
        // The image is reused, so the page drawn before has to be cleared away first.
        page.fill(Qt::white);
        QPainter painter(&page);
        // The scale fits the page width to the 560 pixels of the image: a page 1,120 units wide
        // would be drawn at 0.5.
        doc.drawPage(&painter, n, 560.0 / doc.pageWidth());
        // Page numbers start at 1. With 350 pages, 349 leads to 350 and 350 back to 1, so
        // successive passes draw different pages.
        n = n % doc.pageCount() + 1;
    }
}
BENCHMARK(BM_DrawPageAtFit)->Unit(benchmark::kMillisecond);

void BM_PrintHundredPages(benchmark::State& state)
{
    vm::PageDocument doc;
    doc.setFont(benchFont());
    doc.setText(megabyteOfText());
    pdfPrinter(QStringLiteral("pages.pdf"));
    for (auto _ : state) {
        // Each pass prints to the same file name set above, so the output does not accumulate.
        QString error;
        if (!vm::printPages(doc, vm::programPrinter(), vm::printSequence(1, 100, 1), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_PrintHundredPages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintCodeHundredPages(benchmark::State& state)
{
    EditorControl editor;
    QString text;
    // 7,000 short paragraphs, reckoned at 70 lines for each of the 100 pages.
    for (int i = 0; i < 100 * 70; ++i)
        text += QStringLiteral("<p class=\"x\">paragraph %1 of the benchmark</p>\n").arg(i);
    editor.SetText(text);
    pdfPrinter(QStringLiteral("code.pdf"));
    for (auto _ : state) {
        QString error;
        if (!editor.PrintContents(93, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_PrintCodeHundredPages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportMegabyteRtf(benchmark::State& state)
{
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ");
    // Each line has two hex escapes, which code page 1252 turns into an accented e and a euro
    // sign, and a bold group, so the converter has to decode and format and not just copy.
    while (rtf.size() < 1'000'000)
        rtf += "A caf\\'e9 costs 5 \\'80, {\\b bold} text and more words to fill the line.\\par\n";
    // Closes the group opened by the very first brace; without it the file would not be complete
    // RTF.
    rtf += "}";
    const QString path = scratch().filePath(QStringLiteral("big.rtf"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(rtf);
    // Closing flushes what QFile still buffers, so the load reads the whole file.
    f.close();
    for (auto _ : state) {
        vm::PageDocument doc;
        if (!doc.load(path, vm::PageLoadFormat::RichText))
            state.SkipWithError(doc.errorString().toUtf8().constData());
        // The HTML export is timed along with the load.
        benchmark::DoNotOptimize(doc.toHtml());
    }
}
BENCHMARK(BM_ImportMegabyteRtf)->Unit(benchmark::kMillisecond)->Iterations(3);
}
