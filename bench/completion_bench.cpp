// Completion pop-ups on a 50,000-line document with the caret near line 25,000, offscreen: from
// the key to the list shown and filled, narrowing an open list, and a keystroke with no list
// involved (with and without the pop-ups attached). Also what the pop-ups add to a new document
// window, and the first "<" in a fresh one, which builds its tag list. Run with
// QT_QPA_PLATFORM=offscreen (set when missing).
#include "completion/completioncontroller.h"
#include "completion/vocabulary.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "syntax/registerlanguages.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>

namespace {

using vm::completion::CompletionController;

// The directory is fixed when the bench is compiled. A file that cannot be opened gives an empty
// list rather than an error, blank lines are dropped, and the order of the file is kept.
QStringList dataLines(const char* name)
{
    QFile f(QStringLiteral(VM_DATA_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
}

// The two word lists are read once, when the object is built, so the timed code gets them from
// memory and no file reading enters the PHP figures. The form and preview calls do nothing.
class BenchServices : public vm::completion::CompletionServices {
public:
    bool openForm(const QString&, const QString&) override { return false; }
    void previewDocument() override {}
    QStringList phpFunctions() const override { return functions; }
    QStringList phpSignatures() const override { return signatures; }
    QStringList functions = dataLines("phpfunc.dat");
    QStringList signatures = dataLines("phpvred.dat");
};

// The frame is declared first because the area and the document host both take it as parent. One
// services object is shared by the controllers that the benchmarks make.
struct Host {
    QWidget frame;
    QMdiArea* area = new QMdiArea(&frame);
    DocumentHost* host = new DocumentHost(area, &frame);
    std::shared_ptr<BenchServices> services = std::make_shared<BenchServices>();
    Host()
    {
        // The languages are registered before a document exists, since the benchmarks select them
        // by name. The frame is shown because a child widget counts as visible only while its
        // ancestors are, and the checks on the lists rely on isVisible().
        RegisterEditorLanguages();
        area->resize(1000, 700);
        frame.resize(1000, 700);
        frame.show();
    }
};

// Built on the first call, which must come after the QApplication exists. NewDocumentWindow()
// takes no host, so the benchmarks call this before they make a window.
Host& host()
{
    static Host* h = new Host; // lives until the process ends, as the main window does
    return *h;
}

// Rows are numbered from 0 to 49,999, so the number in a row's text is also its zero-based line
// number. The text is built once, and callers get a shared copy that detaches when they change it.
QString bigPage()
{
    static const QString text = [] {
        QString t;
        for (int i = 0; i < 50000; ++i)
            t += QStringLiteral("<p class=\"row\">Line %1 of a page, caf\u00e9 &amp; more</p>\n").arg(i);
        return t;
    }();
    return text;
}

// A document of `language` whose line 25,000 reads `line`, the caret at its end.
DocumentWindow* document(const QString& language, const QString& line, bool withPopups = true)
{
    host();
    DocumentWindow* doc = NewDocumentWindow();
    doc->cdm1->SetLanguage(language);
    QString text = bigPage();
    const int at = int(text.indexOf(QStringLiteral("Line 25000 ")));
    const int start = int(text.lastIndexOf(u'\n', at)) + 1;
    text.insert(start, line + u'\n');
    doc->cdm1->SetText(text);
    // The column is counted in code points, not UTF-16 units, so a character outside the basic
    // plane moves the caret by one. For "p{ font: " the column is 9.
    doc->cdm1->SetCaretPos(25000, int(line.toUcs4().size()));
    doc->cdm1->setFocus();
    if (withPopups)
        new CompletionController(doc, host().services);
    // Lets the work queued by loading and focusing finish here, so that it is not charged to the
    // first timed key.
    QCoreApplication::processEvents();
    return doc;
}

// The close is confirmed beforehand, so no question can hold up an unattended run. It is the
// parent widget, the window around the document, that is closed. Benchmarks that read a counter
// from the pop-ups do so before calling this.
void close(DocumentWindow* doc)
{
    doc->setCloseConfirmed(true);
    doc->cdm1->SetText(QString());
    doc->parentWidget()->close();
    QCoreApplication::processEvents();
}

// The event is delivered directly, so the key has been handled by the time this returns, while
// painting that was merely queued is left out. Characters are sent with key code 0 and are known
// by their text alone; Escape, Backspace and F4 go by their code.
void typeKey(EditorControl* editor, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
}

// Looks the list up by object name among the window's children, and gives null when there is none
// of that name.
QListWidget* list(DocumentWindow* doc, const char* name)
{
    return doc->findChild<QListWidget*>(QLatin1String(name));
}

// Types `trigger` and checks that `shown` opened; Esc and Backspace put things back untimed.
void opening(benchmark::State& state, DocumentWindow* doc, const QString& trigger, CompletionController::Popup shown)
{
    QListWidget* target = vm::completion::completionFor(doc)->list(shown);
    int entries = 0;
    // Only the trigger key is timed. Its handling is synchronous, so the list must already be
    // visible and filled on the next line, without a turn of the event loop.
    for (auto _ : state) {
        typeKey(doc->cdm1, 0, trigger);
        state.PauseTiming();
        entries = target->isVisible() ? target->count() : 0;
        // A hidden list and an empty one both count as 0 entries and mark the run as failed, so a
        // key that opened nothing cannot pass for a fast one.
        if (entries == 0)
            state.SkipWithError("the list did not open");
        // Escape goes first, to close the list, and Backspace then takes out the trigger. The next
        // round therefore starts from the same text and caret.
        typeKey(doc->cdm1, Qt::Key_Escape);
        typeKey(doc->cdm1, Qt::Key_Backspace);
        state.ResumeTiming();
    }
    state.counters["entries"] = double(entries);
    close(doc);
}

void tagList(benchmark::State& state)
{
    opening(state, document(QStringLiteral("HTML"), QString()), QStringLiteral("<"), CompletionController::Popup::Tag);
}

void aspAttributes(benchmark::State& state)
{
    opening(state, document(QStringLiteral("ASP"), QStringLiteral("<asp:Calendar")), QStringLiteral(" "), CompletionController::Popup::Tag2);
}

// The brace is typed once, before timing, so the line reads "p{" when the blank arrives. Each
// round takes back only the blank, and the brace stays.
void cssProperties(benchmark::State& state)
{
    DocumentWindow* doc = document(QStringLiteral("CSS"), QStringLiteral("p"));
    typeKey(doc->cdm1, 0, QStringLiteral("{"));
    opening(state, doc, QStringLiteral(" "), CompletionController::Popup::Css);
}

// The document is a single line: 1,048,576 characters, "<img", and as many again, 2,097,156 in
// all. The caret goes to column 1,048,580, straight after "<img", so the typed blank ends the tag
// name in the middle of the line.
void longLineAttributes(benchmark::State& state)
{
    host();
    DocumentWindow* doc = NewDocumentWindow();
    doc->cdm1->SetLanguage(QStringLiteral("HTML"));
    const QString half(1024 * 1024, u'x');
    doc->cdm1->SetText(half + QStringLiteral("<img") + half);
    doc->cdm1->SetCaretPos(0, int(half.size()) + 4);
    new CompletionController(doc, host().services);
    opening(state, doc, QStringLiteral(" "), CompletionController::Popup::Tag2);
}

// The list is filled by a direct call, so handling of a key is not part of the figure. hideAll()
// runs untimed, so each call starts with the list closed. The function is registered twice, and
// the first registration has to run before anything else reads the font families.
void fontFamilies(benchmark::State& state)
{
    DocumentWindow* doc = document(QStringLiteral("CSS"), QStringLiteral("p{ font: "));
    auto* popups = vm::completion::completionFor(doc);
    for (auto _ : state) {
        popups->ListaCSS2(popups->lstCSS3(), QStringLiteral("font:"));
        state.PauseTiming();
        popups->hideAll();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(popups->lstCSS3()->count());
    close(doc);
}

// Each round replaces the controller untimed, so F4 always meets a list that was never filled. The
// old controller is deleted before the new one is made, which keeps a single one on the window for
// completionFor() to find.
void phpFirstFill(benchmark::State& state)
{
    DocumentWindow* doc = document(QStringLiteral("PHP"), QString());
    for (auto _ : state) {
        state.PauseTiming();
        delete vm::completion::completionFor(doc);
        auto* popups = new CompletionController(doc, host().services);
        state.ResumeTiming();
        typeKey(doc->cdm1, Qt::Key_F4);
        benchmark::DoNotOptimize(popups->lstPhp1()->count());
    }
    state.counters["entries"] = double(vm::completion::completionFor(doc)->lstPhp1()->count());
    close(doc);
}

// The F4 before the loop does the first fill. Each timed F4 then only opens the list again after
// hideAll(), so the gap to phpFirstFill is the cost of filling.
void phpRepeat(benchmark::State& state)
{
    DocumentWindow* doc = document(QStringLiteral("PHP"), QString());
    auto* popups = vm::completion::completionFor(doc);
    typeKey(doc->cdm1, Qt::Key_F4);
    for (auto _ : state) {
        state.PauseTiming();
        popups->hideAll();
        state.ResumeTiming();
        typeKey(doc->cdm1, Qt::Key_F4);
    }
    close(doc);
}

// The "<" is typed once and the list stays open for the whole run. Each round narrows it with "t",
// and the untimed Backspace widens it again.
void narrowing(benchmark::State& state)
{
    DocumentWindow* doc = document(QStringLiteral("HTML"), QString());
    typeKey(doc->cdm1, 0, QStringLiteral("<"));
    QListWidget* tags = list(doc, "lstTag");
    for (auto _ : state) {
        typeKey(doc->cdm1, 0, QStringLiteral("t"));
        state.PauseTiming();
        if (!tags->isVisible())
            state.SkipWithError("the list closed");
        typeKey(doc->cdm1, Qt::Key_Backspace);
        state.ResumeTiming();
    }
    close(doc);
}

// A new empty HTML document window, from nothing to shown, with or without its pop-ups.
void windowCreation(benchmark::State& state, bool withPopups)
{
    host();
    for (auto _ : state) {
        DocumentWindow* doc = NewDocumentWindow();
        if (withPopups)
            new CompletionController(doc, host().services);
        // Inside the timed part on purpose: showing, layout and painting queued by the new window
        // are part of its cost.
        QCoreApplication::processEvents();
        state.PauseTiming();
        close(doc);
        state.ResumeTiming();
    }
}

// The pop-ups attached to a window that is already up: what they add to every new window.
void attaching(benchmark::State& state)
{
    host();
    for (auto _ : state) {
        state.PauseTiming();
        DocumentWindow* doc = NewDocumentWindow();
        // The window's own queued work is finished before the clock starts, so only what the
        // controller adds is measured.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        new CompletionController(doc, host().services);
        QCoreApplication::processEvents();
        state.PauseTiming();
        close(doc);
        state.ResumeTiming();
    }
}

// The first "<" typed into a fresh window: the tag list shown and filled.
void firstTagList(benchmark::State& state)
{
    host();
    int entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentWindow* doc = NewDocumentWindow();
        doc->cdm1->SetLanguage(QStringLiteral("HTML"));
        doc->cdm1->setFocus();
        new CompletionController(doc, host().services);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        typeKey(doc->cdm1, 0, QStringLiteral("<"));
        state.PauseTiming();
        QListWidget* tags = list(doc, "lstTag");
        // The null test comes first, because a window whose list was never made has nothing to ask
        // for visibility.
        entries = tags && tags->isVisible() ? tags->count() : 0;
        if (entries == 0)
            state.SkipWithError("the list did not open");
        close(doc);
        state.ResumeTiming();
    }
    state.counters["entries"] = double(entries);
}

// A plain keystroke in the middle of a line, no list involved.
void plainKey(benchmark::State& state, bool withPopups)
{
    DocumentWindow* doc = document(QStringLiteral("HTML"), QStringLiteral("<p>some text</p>"), withPopups);
    // In "<p>some text</p>" column 8 lies between the blank and "text". The caret returns there
    // after each key but the typed x stays, so the line grows by one character a round.
    doc->cdm1->SetCaretPos(25000, 8);
    for (auto _ : state) {
        typeKey(doc->cdm1, 0, QStringLiteral("x"));
        state.PauseTiming();
        doc->cdm1->SetCaretPos(25000, 8);
        state.ResumeTiming();
    }
    close(doc);
}

// What the editor spends on a blank typed into the 2 MB line, painting included, with and
// without the pop-ups: the editor lays the whole line out to paint it, and the pop-up's
// placement reuses that layout.
void longLinePainted(benchmark::State& state, bool withPopups)
{
    host();
    DocumentWindow* doc = NewDocumentWindow();
    doc->cdm1->SetLanguage(QStringLiteral("HTML"));
    const QString half(1024 * 1024, u'x');
    doc->cdm1->SetText(half + QStringLiteral("<img") + half);
    doc->cdm1->SetCaretPos(0, int(half.size()) + 4);
    if (withPopups)
        new CompletionController(doc, host().services);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        typeKey(doc->cdm1, 0, QStringLiteral(" "));
        // repaint() paints at once instead of queuing, which brings the layout of the long line
        // into the timed part.
        doc->cdm1->viewport()->repaint();
        state.PauseTiming();
        typeKey(doc->cdm1, Qt::Key_Escape);
        typeKey(doc->cdm1, Qt::Key_Backspace);
        // Paints the restored line while the clock is stopped; otherwise the next round would also
        // pay for this change.
        doc->cdm1->viewport()->repaint();
        state.ResumeTiming();
    }
    close(doc);
}

} // namespace

// Registered first: nothing of the pop-ups has been built or styled yet in this process.
BENCHMARK(firstTagList)->Name("< in HTML, first in a fresh window, first in the process")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(longLinePainted, alone, false)->Name("blank on a 2 MB line painted, editor alone")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(longLinePainted, popups, true)->Name("blank on a 2 MB line painted, with the attribute list")->Unit(benchmark::kMillisecond);
// Registered first: the font families have not been read yet.
BENCHMARK(fontFamilies)->Name("font: first opening, no warm-up")->Iterations(1)->Unit(benchmark::kMillisecond);
// Benchmarks run in the order they are registered, so the families have been read by now and this
// shows the steady cost.
BENCHMARK(fontFamilies)->Name("font: after warm-up")->Unit(benchmark::kMillisecond);
BENCHMARK(firstTagList)->Name("< in HTML, first in a fresh window")->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(windowCreation, with, true)->Name("document window created, pop-ups attached")->Iterations(200)->Unit(benchmark::kMillisecond);
// The count is fixed because the library would otherwise choose it from the timed part alone, and
// here every round also makes and closes a window untimed.
BENCHMARK(attaching)->Name("pop-ups attached to a new window")->Iterations(200)->Unit(benchmark::kMillisecond);
// The counterpart of the run with pop-ups attached; the difference between the two is what they
// add to a new window.
BENCHMARK_CAPTURE(windowCreation, without, false)->Name("document window created, no pop-ups")->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(tagList)->Name("< in HTML")->Unit(benchmark::kMillisecond);
BENCHMARK(aspAttributes)->Name("blank in <asp:Calendar")->Unit(benchmark::kMillisecond);
BENCHMARK(cssProperties)->Name("blank in a CSS rule")->Unit(benchmark::kMillisecond);
BENCHMARK(longLineAttributes)->Name("blank on a 2 MB line")->Unit(benchmark::kMillisecond);
BENCHMARK(phpFirstFill)->Name("F4 in PHP, first fill")->Unit(benchmark::kMillisecond);
BENCHMARK(phpRepeat)->Name("F4 in PHP, repeat")->Unit(benchmark::kMillisecond);
BENCHMARK(narrowing)->Name("typed character narrowing the open list")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainKey, with, true)->Name("typed character, no list, pop-ups attached")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainKey, without, false)->Name("typed character, no pop-ups attached")->Unit(benchmark::kMillisecond);
