// Colouring speed of the program's languages on generated files (never committed): a whole
// 50,000-line server page, its first screen, one keystroke in the middle, typing at the end of
// a 1 MB minified script, registering the languages, and loading a 10 MB page.
// Run with QT_QPA_PLATFORM=offscreen (set when missing).

#include "editor/editorglobals.h"
#include "editor/genericlexer.h"
#include "syntax/registerlanguages.h"

#include <QApplication>
#include <Qsci/qsciscintilla.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Measures how fast the editor colours generated text, through a real QsciScintilla widget with
// one of the program's lexers set on it. A benchmark first has the languages registered, then
// builds an Editor, fills it and asks Scintilla to style either the whole text or just up to the
// end of a screen. The registration benchmarks instead reset the shared EditorGlobals, and must
// leave the languages registered for whatever runs after them.
constexpr int kScreenLines = 60;

// Ten lines of markup, server blocks, strings and comments, about 50 bytes a line.
QByteArray pageLines(int lines)
{
    static const char* const block[] = {
        "<div class=\"row\" id=\"r<?php echo $i; ?>\">\n",
        "  <p>It's item <?= $item['name'] ?> &amp; more of the same kind</p>\n",
        "<?php\n",
        "/* a comment about the price of the item */\n",
        "$price = number_format($item['price'], 2) . \" EUR\";\n",
        "if ($price > 10) { echo \"<b>$price</b>\"; } // note\n",
        "?>\n",
        "  <a href=\"/item.php?id=<?php echo $id ?>&amp;view=full\">Open the item</a>\n",
        "<!-- row end: the details of this item follow in the table below -->\n",
        "</div><script type=\"text/javascript\">if (a<b) { go(a, b); }</script>\n",
    };
    QByteArray out;
    out.reserve(lines * 52);
    for (int i = 0; i < lines; ++i)
        out += block[i % 10];
    return out;
}

QByteArray minifiedScript(qsizetype bytes)
{
    QByteArray out;
    // The length is checked before each statement is added, so the result can run past the
    // requested size by part of a statement. No line break is ever added: the whole script is one
    // line.
    for (int i = 0; out.size() < bytes; ++i)
        out += "var a" + QByteArray::number(i) + "=document.getElementById('x'+i)||{};/*c*/if(a<b){b++}";
    return out;
}

struct Editor {
    QsciScintilla sci;
    std::unique_ptr<GenericLexer> lexer;

    explicit Editor(const char* language)
    {
        // The language is looked up in the shared EditorGlobals, so ensureLanguages has to run
        // before an Editor is built.
        lexer = std::make_unique<GenericLexer>(EditorGlobals::instance().language(language));
        sci.setLexer(lexer.get());
    }
    // Members are destroyed in reverse order, the lexer before the widget, and setLexer takes no
    // ownership. Detaching it here keeps the widget from holding a pointer to a destroyed lexer.
    ~Editor() { sci.setLexer(nullptr); }
    long send(unsigned int message, unsigned long w = 0, long l = 0) { return sci.SendScintilla(message, w, l); }
    void setText(const QByteArray& text)
    {
        send(QsciScintillaBase::SCI_CLEARALL);
        sci.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, long(text.size()), text.constData());
        // Forgets the filling itself, so that an undo takes back only what was typed afterwards;
        // keystroke relies on this.
        send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    }
    long lineStart(int line) { return send(QsciScintillaBase::SCI_POSITIONFROMLINE, line); }
    // What the editor styles before it paints: from the first unstyled byte to the screen's end.
    void styleUpTo(long end)
    {
        sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, send(QsciScintillaBase::SCI_GETENDSTYLED), end);
    }
};

// Registers once per process, by way of the static's initializer. It does not notice a later
// EditorGlobals reset, so code that resets must register again itself.
void ensureLanguages()
{
    static bool done = [] { return RegisterEditorLanguages(); }();
    (void)done;
}

void styleWholePage(benchmark::State& state)
{
    ensureLanguages();
    Editor editor("PHP");
    const QByteArray text = pageLines(50000);
    editor.setText(text);
    // From 0 to -1 means the whole document. Starting at 0 styles it afresh in each pass, with no
    // need to reload the text.
    for (auto _ : state)
        editor.sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    state.counters["MB"] = double(text.size()) / 1e6;
}

void firstScreen(benchmark::State& state)
{
    ensureLanguages();
    Editor editor("PHP");
    const QByteArray text = pageLines(50000);
    for (auto _ : state) {
        state.PauseTiming();
        editor.setText(text);
        state.ResumeTiming();
        editor.styleUpTo(editor.lineStart(kScreenLines));
    }
}

// One character typed at line 25,000 (at the given text), restyled up to the screen's end.
void keystroke(benchmark::State& state, const char* anchor, const char* typed)
{
    ensureLanguages();
    Editor editor("PHP");
    const QByteArray text = pageLines(50000);
    editor.setText(text);
    editor.sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    const qsizetype at = text.indexOf(anchor, editor.lineStart(25000));
    const long position = long(at + qstrlen(anchor));
    const long screenEnd = editor.lineStart(25000 + kScreenLines);
    // The manual time is the restyling; the editor's own insertion is reported beside it.
    std::vector<double> samples;
    double inserting = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        editor.sci.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, position, typed);
        const auto inserted = std::chrono::steady_clock::now();
        editor.styleUpTo(screenEnd);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - inserted).count();
        inserting += std::chrono::duration<double>(inserted - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        // Takes the typed text back and restyles outside the reported time, so the next pass
        // starts from the same text, already styled to the screen's end.
        editor.send(QsciScintillaBase::SCI_UNDO);
        editor.styleUpTo(screenEnd);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        // Needs the samples sorted. With 300 of them the index is 300 * 99 / 100 = 297, the third
        // slowest; the factor 1e3 turns seconds into milliseconds.
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)] * 1e3;
        state.counters["insert_ms"] = inserting / double(samples.size()) * 1e3;
    }
}

void typeAtEndOfMinified(benchmark::State& state)
{
    ensureLanguages();
    Editor editor("JavaScript");
    editor.setText(minifiedScript(1 << 20));
    editor.sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    for (auto _ : state) {
        // Asked anew in each pass because the typed characters stay: after 20 passes the script is
        // 20 bytes longer. Styling to end + 1 takes in the new character.
        const long end = editor.send(QsciScintillaBase::SCI_GETLENGTH);
        editor.sci.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, end, "x");
        editor.styleUpTo(end + 1);
    }
}

void registerFirstCall(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Reset outside the timing, so that only the registration counts. Each pass ends with the
        // languages registered, as the benchmarks after this one need.
        EditorGlobals::resetInstance();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RegisterEditorLanguages());
    }
}

void registerAgain(benchmark::State& state)
{
    EditorGlobals::resetInstance();
    // The first registration is done before the loop, so the timed calls repeat one already made.
    RegisterEditorLanguages();
    for (auto _ : state)
        benchmark::DoNotOptimize(RegisterEditorLanguages());
}

void loadTenMegabytes(benchmark::State& state)
{
    ensureLanguages();
    const QByteArray text = pageLines(200000);
    for (auto _ : state) {
        // Built inside the loop, so the time covers creating the widget and lexer, filling it,
        // styling the first screen and tearing it all down.
        Editor editor("PHP");
        editor.setText(text);
        editor.styleUpTo(editor.lineStart(kScreenLines));
    }
    state.counters["MB"] = double(text.size()) / 1e6;
}

} // namespace

BENCHMARK(styleWholePage)->Unit(benchmark::kMillisecond);
BENCHMARK(firstScreen)->Unit(benchmark::kMillisecond);
// Manual time makes the reported figure the one keystroke passes to SetIterationTime, without the
// insertion or the undo.
BENCHMARK_CAPTURE(keystroke, in_server_block, "$price = number_format(", "x")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, in_tag, "<div class=\"row", "x")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, in_page_text, "<p>It's", "x")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
// By PHP's rules this opens a comment that runs on over the closing tag and the markup to the next
// comment end, nine lines further down, so far more text changes colour than with a single letter.
BENCHMARK_CAPTURE(keystroke, opens_comment, "$price = ", "/*")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(typeAtEndOfMinified)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(registerFirstCall)->Unit(benchmark::kMillisecond);
BENCHMARK(registerAgain)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadTenMegabytes)->Iterations(3)->Unit(benchmark::kMillisecond);
