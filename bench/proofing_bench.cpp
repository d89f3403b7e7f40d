// Proofing timings, offscreen, on generated text (nothing committed): word count of 10 MB,
// XML validation of 10 MB, the XML tree view of 100,000 nodes and a search in it, and Tidy
// of the 1 MB page that bench/proofing_tidy.sh builds (VM_TIDY_PAGE), alone and as report +
// clean-up + editor replace on a document window.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "proofing/tidy/frmwar.h"
#include "proofing/tidy/tidyengine.h"
#include "proofing/tidy/tidyoptions.h"
#include "proofing/tidy/tidyruns.h"
#include "proofing/wordcount/wordcount.h"
#include "proofing/xml/frmxmlgrana.h"
#include "proofing/xml/xmlparse.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

using namespace vm::proofing;

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A main window stand-in hosting document windows.
DocumentHost& host()
{
    static DocumentHost* h = [] {
        qputenv("VELMORANE_HOME", scratch().filePath("home").toUtf8());
        auto* frame = new QWidget;
        frame->resize(1000, 700);
        auto* area = new QMdiArea(frame);
        area->resize(1000, 700);
        frame->show();
        return new DocumentHost(area, frame);
    }();
    return *h;
}

QString writeScratch(const QString& name, const QByteArray& bytes)
{
    const QString path = scratch().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// About `bytes` of XML: records of a few elements, attributes, text and a comment.
QByteArray xmlOfSize(qint64 bytes)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n";
    for (int i = 0; out.size() < bytes; ++i)
        out += "  <book id=\"b" + QByteArray::number(i) + "\" lang=\"en\">\n    <title>Title number "
               + QByteArray::number(i) + " caf\xc3\xa9</title>\n    <!-- note -->\n    <price>"
               + QByteArray::number(i % 97) + ".50</price>\n  </book>\n";
    return out + "</catalog>\n";
}

// Elements with one attribute and a text child: four tree nodes each.
QByteArray xmlWithTreeNodes(int nodes)
{
    QByteArray out = "<list>\n";
    for (int i = 0; i < nodes / 4; ++i)
        out += "<item n=\"" + QByteArray::number(i) + "\">entry " + QByteArray::number(i) + "</item>\n";
    return out + "</list>\n";
}

void BM_WordCount10MB(benchmark::State& state)
{
    QString line = QStringLiteral("Words of a page,\tcaf\u00e9 and   more text \u65e5\u672c\r\n");
    QString text;
    text.reserve(10 << 20);
    while (text.size() * 2 < (10 << 20))
        text += line;
    for (auto _ : state)
        benchmark::DoNotOptimize(countText(text));
}
BENCHMARK(BM_WordCount10MB)->Unit(benchmark::kMillisecond);

void BM_XmlValidation10MB(benchmark::State& state)
{
    const QByteArray bytes = xmlOfSize(10 << 20);
    const QString path = scratch().filePath("big.xml");
    for (auto _ : state) {
        const XmlParseOutcome outcome = parseXml(bytes, path, true);
        if (outcome.failed)
            state.SkipWithError("the document did not validate");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_XmlValidation10MB)->Unit(benchmark::kMillisecond);

DocumentWindow* treeDocument()
{
    static DocumentWindow* doc = [] {
        host();
        return OpenFileInNewDocument(writeScratch(QStringLiteral("tree.xml"), xmlWithTreeNodes(100000)));
    }();
    return doc;
}

void BM_XmlTreeView100kBuild(benchmark::State& state)
{
    DocumentWindow* doc = treeDocument();
    frmXmlGrana* view = frmXmlGrana::showFor(nullptr, false);
    for (auto _ : state)
        view->BuildXmlTreeView(doc);
    state.counters["nodes"] = double(view->nodesInOrder().size());
}
BENCHMARK(BM_XmlTreeView100kBuild)->Unit(benchmark::kMillisecond);

// Arg 0: one node matches; arg 1: every text node (25,000) matches.
void BM_XmlTreeView100kSearch(benchmark::State& state)
{
    frmXmlGrana* view = frmXmlGrana::showFor(nullptr, false);
    view->BuildXmlTreeView(treeDocument());
    const QString wanted = state.range(0) ? QStringLiteral("entry") : QStringLiteral("entry 4242");
    for (auto _ : state) {
        state.PauseTiming();
        view->BuildXmlTreeView(treeDocument());
        view->txtSearch->setText(wanted);
        state.ResumeTiming();
        view->search();
    }
    state.counters["marked"] = double(view->marked().size());
}
BENCHMARK(BM_XmlTreeView100kSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

QString tidyPage()
{
    static const QString text = [] {
        QFile f(qEnvironmentVariable("VM_TIDY_PAGE"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    return text;
}

// The engine alone, with the clean-up's fixed defaults; the options it ran with go to
// VM_TIDY_CONFIG for the command line.
void BM_TidyPage1MB(benchmark::State& state)
{
    const QString text = tidyPage();
    if (text.isEmpty()) {
        state.SkipWithError("VM_TIDY_PAGE names no page; run bench/proofing_tidy.sh");
        return;
    }
    const TidyOptionList options = tidyOptionsFor(TidyRun::Html, [](const QString&, const QString& d) { return d; }, "LF").options;
    TidyResult result;
    for (auto _ : state)
        result = TidyEngine::run(text, options);
    if (!result.ok || result.outputBytes.isEmpty())
        state.SkipWithError("Tidy wrote nothing for the page");
    QFile config(qEnvironmentVariable("VM_TIDY_CONFIG"));
    if (config.open(QIODevice::WriteOnly))
        config.write(result.configuration.toUtf8());
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_TidyPage1MB)->Unit(benchmark::kMillisecond);

// HTML Tidy on a document window: the report, Apply in the warnings window (or the clean-up
// the report starts itself), the editor's text replaced.
void BM_TidyReportCleanupReplace1MB(benchmark::State& state)
{
    const QString text = tidyPage();
    if (text.isEmpty()) {
        state.SkipWithError("VM_TIDY_PAGE names no page; run bench/proofing_tidy.sh");
        return;
    }
    host();
    DocumentWindow* doc = NewDocumentWindow();
    for (auto _ : state) {
        state.PauseTiming();
        doc->cdm1->SetText(text);
        state.ResumeTiming();
        TidHTMLErr(doc);
        if (frmWar* warnings = frmWar::instance())
            warnings->Command2->click();
    }
    if (doc->cdm1->Text() == text)
        state.SkipWithError("the text was not replaced");
}
BENCHMARK(BM_TidyReportCleanupReplace1MB)->Unit(benchmark::kMillisecond);

} // namespace
