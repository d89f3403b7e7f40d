// Proofing timings, offscreen, on generated text (nothing committed): word count of 10 MB,
// XML validation of 10 MB, the XML tree view of 100,000 nodes and a search in it, the tree
// view of a 10 MB file and of 1,000,000 nodes (time, memory, longest pause), and Tidy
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
#include "proofing/xml/xmltreemodel.h"
#include "procstatus.h"
#include "xmlsamples.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
        const XmlParseOutcome outcome = checkXml(bytes, path);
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

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// Runs the command (which gives the tree window) and turns the event loop until the tree is
// read, laid out and painted, as the user waits for it; returns the longest single stretch in
// milliseconds, the command's own included (how long the window stood still).
template <typename Command>
double waitForTree(Command command)
{
    QElapsedTimer turn;
    turn.start();
    frmXmlGrana* view = command();
    double longest = msSince(turn);
    do {
        turn.restart();
        QCoreApplication::processEvents();
        longest = std::max(longest, msSince(turn));
    } while (view->isLoading());
    return longest;
}

double buildAndWait(frmXmlGrana* view, DocumentWindow* doc)
{
    return waitForTree([&] {
        view->BuildXmlTreeView(doc);
        return view;
    });
}

void BM_XmlTreeView100kBuild(benchmark::State& state)
{
    DocumentWindow* doc = treeDocument();
    frmXmlGrana* view = frmXmlGrana::showFor(nullptr, false);
    for (auto _ : state)
        buildAndWait(view, doc);
    state.counters["nodes"] = double(view->model()->nodes().count());
}
BENCHMARK(BM_XmlTreeView100kBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: one node matches; arg 1: every text node (25,000) matches.
void BM_XmlTreeView100kSearch(benchmark::State& state)
{
    frmXmlGrana* view = frmXmlGrana::showFor(nullptr, false);
    const QString wanted = state.range(0) ? QStringLiteral("entry") : QStringLiteral("entry 4242");
    for (auto _ : state) {
        state.PauseTiming();
        buildAndWait(view, treeDocument());
        view->txtSearch->setText(wanted);
        state.ResumeTiming();
        view->search();
        QCoreApplication::processEvents(); // the expanded rows laid out and painted
    }
    state.counters["marked"] = double(view->model()->markedCount());
}
BENCHMARK(BM_XmlTreeView100kSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void resetPeakRss()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Opening Tools > XML > Tree View on a file, from the command (the window created) until the
// whole tree is read and painted, in a window of its own each time. Counters: growth of
// resident memory with the tree shown and its peak during the read (MB, and per MB of file),
// the longest the window stood still from the command on (ms, the command's own stretch
// included) and the nodes read. Arg 0: the 10 MB file of records; arg 1: 1,000,000 nodes of
// items with one attribute and a text each.
void BM_XmlTreeViewOpen(benchmark::State& state)
{
    static DocumentWindow* docs[2] = {};
    const int which = int(state.range(0));
    if (!docs[which]) {
        host();
        const QByteArray bytes = which ? xmlWithTreeNodes(1000000) : xmlOfSize(10 << 20);
        docs[which] = OpenFileInNewDocument(writeScratch(QStringLiteral("open%1.xml").arg(which), bytes));
    }
    DocumentWindow* doc = docs[which];
    const double fileMb = double(QFileInfo(doc->Caption()).size()) / (1 << 20);
    delete frmXmlGrana::instance();
    QCoreApplication::processEvents();
    const qint64 before = procStatusKb("VmRSS:");
    resetPeakRss();
    double longest = 0;
    int nodes = 0;
    qint64 after = 0;
    for (auto _ : state) {
        longest = std::max(longest, waitForTree([doc] { return frmXmlGrana::showFor(doc, false); }));
        state.PauseTiming();
        frmXmlGrana* view = frmXmlGrana::instance();
        nodes = view->model()->nodes().count();
        after = procStatusKb("VmRSS:");
        delete view;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double growthMb = double(after - before) / 1024;
    const double peakMb = double(procStatusKb("VmHWM:") - before) / 1024;
    state.counters["file_MB"] = fileMb;
    state.counters["rss_growth_MB"] = growthMb;
    state.counters["peak_growth_MB"] = peakMb;
    state.counters["growth_per_file_MB"] = growthMb / fileMb;
    state.counters["longest_pause_ms"] = longest;
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_XmlTreeViewOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);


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
    const QByteArrayView page(reinterpret_cast<const char*>(doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)),
                              doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (page == text.toUtf8())
        state.SkipWithError("the text was not replaced");
}
BENCHMARK(BM_TidyReportCleanupReplace1MB)->Unit(benchmark::kMillisecond);

} // namespace

// ---- spelling ------------------------------------------------------------------------------
// The licence texts and package copyright files the system installs, in a fixed order, cut
// at 100,000 words, with every 50th word altered (a "q" after its first character).

#include "proofing/spelling/spellingsession.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

QStringList installedProse()
{
    QStringList files;
    QSet<QString> seen;
    auto add = [&](const QString& path) {
        const QString real = QFileInfo(path).canonicalFilePath();
        if (!real.isEmpty() && QFileInfo(real).isFile() && !seen.contains(real)) {
            seen.insert(real);
            files << real;
        }
    };
    const QDir licences(QStringLiteral("/usr/share/common-licenses"));
    for (const QString& name : licences.entryList(QDir::Files, QDir::Name))
        add(licences.filePath(name));
    const QDir docs(QStringLiteral("/usr/share/doc"));
    for (const QString& name : docs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        add(docs.filePath(name + QStringLiteral("/copyright")));
    return files;
}

// `words` whitespace-separated words; `every`-th one altered (0: none).
QString proseText(int words, int every)
{
    QString text;
    int count = 0;
    for (const QString& path : installedProse()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList tokens = QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (QString token : tokens) {
            if (count == words)
                return text;
            ++count;
            if (every > 0 && count % every == 0)
                token.insert(1, QLatin1Char('q'));
            text += token;
            text += (count % 15 == 0) ? QLatin1Char('\n') : QLatin1Char(' ');
        }
    }
    return text;
}

bool prepareSpelling(SpellEngine& engine)
{
    QString error;
    return prepareEngine(engine, [](const QString&, const QString& fallback) { return fallback; }, &error, nullptr);
}

void BM_MisspelledWordsList100k(benchmark::State& state)
{
    host();   // the private home the user dictionaries go to
    SpellEngine engine;
    if (!prepareSpelling(engine)) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    engine.setText(proseText(100000, 50));
    qsizetype listed = 0;
    for (auto _ : state)
        listed = misspelledWords(engine).size();
    state.counters["listed"] = double(listed);
}
BENCHMARK(BM_MisspelledWordsList100k)->Unit(benchmark::kMillisecond);

// One step to the next problem in 100,000 words of plain prose with a misspelling every
// range(0) words: a step costs the distance walked, wherever in the text it starts.
QString proseWithProblemsEvery(int distance)
{
    static const QStringList sentence = QStringLiteral("the quick brown fox jumps over the lazy dog while "
                                                       "seven old owls watch from their branches").split(QLatin1Char(' '));
    QString text;
    for (int i = 1; i <= 100000; ++i) {
        text += i % distance == 0 ? QStringLiteral("speling") : sentence.at(i % sentence.size());
        text += i % 15 == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

void BM_SpellingNextProblem(benchmark::State& state)
{
    host();
    SpellEngine engine;
    if (!prepareSpelling(engine)) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    const int distance = int(state.range(0));
    engine.setText(proseWithProblemsEvery(distance));
    engine.start();
    qint64 steps = 0;
    for (auto _ : state) {
        // At the end the check starts again from the top, outside the timing.
        if (engine.next() == SpellEvent::Complete) {
            state.PauseTiming();
            engine.start();
            state.ResumeTiming();
        }
        ++steps;
    }
    state.counters["words_per_step"] = double(distance);
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_SpellingNextProblem)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
