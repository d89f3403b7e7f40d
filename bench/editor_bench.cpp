// Editor timings, offscreen, on generated fixtures (nothing committed):
//   open a 10 MB HTML file until the first screen is coloured; type at line 25,000 of a
//   50,000-line file (generic lexer and HTML), also opening a block comment; a 10 MB one-line
//   file; re-applying unchanged appearance settings; Replace All of 100,000 matches; Find Next
//   Word on a selected 10 MB line, Find Next of a word at the end of a 100 MB page; peak RSS.
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "editor/pagesearch.h"
#include "procstatus.h"
#include "settings/editorappearance.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString writeFixture(const QString& name, const QByteArray& bytes)
{
    const QString path = scratch().filePath(name);
    QFile f(path);
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QByteArray htmlLines(int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i)
        out += "<p class=\"row\" id=\"r" + QByteArray::number(i) + "\">Row " + QByteArray::number(i)
               + " &amp; <b>bold</b> text <!-- note --></p>\n";
    return out;
}

QByteArray html10MB()
{
    QByteArray out;
    for (int i = 0; out.size() < 10 * 1024 * 1024; ++i)
        out += "<p class=\"row\" id=\"r" + QByteArray::number(i) + "\">Row " + QByteArray::number(i)
               + " &amp; <b>bold</b> text <!-- note --></p>\n";
    return out;
}

QByteArray phpLines(int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i)
        out += "<?php if ($count" + QByteArray::number(i) + " > 10) { echo \"value \\\"" + QByteArray::number(i)
               + "\\\"\"; } // note ?>\n";
    return out;
}

void registerPhpLike()
{
    EditorLanguageDefinition d;
    d.KeywordList = "if\nelse\nwhile\nfor\nforeach\nfunction\nreturn\necho\nclass\nnew\n";
    d.OperatorList = "+\n-\n*\n/\n=\n>\n<\n";
    d.LineCommentTokens = "//\n#";
    d.BlockCommentStart = "/*";
    d.BlockCommentEnd = "*/";
    d.StringDelimiters = "\"\n'";
    d.EscapeCharacter = "\\";
    d.TagAttributeWords = "<?php\n?>\n";
    d.ScopeOpenWords = "{";
    d.ScopeCloseWords = "}";
    EditorGlobals::instance().AddEditorLanguage("PhpLike", d);
}

// Paints the visible screen (which styles it) and empties the event queue.
void settle(EditorControl& editor)
{
    editor.viewport()->repaint();
    QCoreApplication::processEvents();
}

void typeKey(EditorControl& editor, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&editor, &press);
    // The editor repaints what the keystroke invalidated.
    QCoreApplication::processEvents();
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Per-keystroke times: manual time for the mean, p99 and the median CPU time of the thread (the
// steadier figure on a busy machine) as counters.
void timeKeystrokes(benchmark::State& state, EditorControl& editor, const std::function<void()>& keystroke)
{
    std::vector<double> times;
    std::vector<double> cpu;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = threadCpuSeconds();
        keystroke();
        cpu.push_back(threadCpuSeconds() - cpu0);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        state.PauseTiming();
        editor.Undo();
        settle(editor);
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
        state.counters["p99_ms"] = times[size_t(double(times.size() - 1) * 0.99)] * 1000;
    std::sort(cpu.begin(), cpu.end());
    if (!cpu.empty())
        state.counters["cpu_ms"] = cpu[cpu.size() / 2] * 1000;
}

void setUpEditor(EditorControl& editor, const QString& language)
{
    editor.resize(1000, 700);
    editor.show();
    editor.SetLanguage(language);
}

// The page at `path` opened in `language`, the caret at its end and the screen painted.
void openAtEnd(EditorControl& editor, const QString& path, const QString& language)
{
    setUpEditor(editor, language);
    editor.OpenFile(path);
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    settle(editor);
}

// Keys typed at the end of the page at `path`, each undone before the next.
void typeAtEnd(benchmark::State& state, const QString& path, const QString& language)
{
    EditorControl editor;
    openAtEnd(editor, path, language);
    timeKeystrokes(state, editor, [&] { typeKey(editor, Qt::Key_A, "a"); });
}
}

static void BM_Open10MBHtml(benchmark::State& state)
{
    const QString path = writeFixture("big.html", html10MB());
    for (auto _ : state) {
        EditorControl editor;
        setUpEditor(editor, "html");
        QString error;
        if (!editor.OpenFile(path, &error))
            state.SkipWithError(qPrintable(error));
        settle(editor);
    }
}
BENCHMARK(BM_Open10MBHtml)->Unit(benchmark::kMillisecond)->Iterations(5);

// The 10 MB page as one line, named as plain text or, with `html`, as HTML.
static QString oneLineFixture(bool html)
{
    QByteArray line = html10MB();
    line.replace('\n', ' ');
    return writeFixture(html ? "oneline.html" : "oneline.txt", line);
}

static void BM_Open10MBOneLine(benchmark::State& state)
{
    const QString path = oneLineFixture(true);
    for (auto _ : state) {
        EditorControl editor;
        setUpEditor(editor, "html");
        editor.OpenFile(path);
        settle(editor);
    }
}
BENCHMARK(BM_Open10MBOneLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// A key at the end of a one-line 10 MB file, plain (Arg 0) or HTML (Arg 1): the line is laid
// out anew and painted.
static void BM_TypeAtEndOfOneLine(benchmark::State& state)
{
    const QString path = oneLineFixture(state.range(0));
    typeAtEnd(state, path, state.range(0) ? "html" : "");
}
BENCHMARK(BM_TypeAtEndOfOneLine)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A key at the end of a one-line 10 MB plain file whose text is ASCII (Arg 0), accented Latin
// (1), kanji and kana (2) or Latin, Hebrew and Arabic words (3), as long_line.sh makes them.
static void BM_TypeAtEndOfOneLineScript(benchmark::State& state)
{
    static const char* const texts[] = {
        "Row %1 &amp; <b>bold</b> text <!-- note -->",
        "Ligne %1 &amp; <b>élève</b> naïve à côté, œuvre déjà vue <!-- noté -->",
        "行 %1 &amp; <b>漢字</b>とかなとカナの文字、日本語の文。<!-- 注 -->",
        "Row %1 &amp; <b>שלום</b> עולם text مرحبا بكم words <!-- note -->",
    };
    QByteArray line;
    for (int i = 0; line.size() < 10 * 1024 * 1024; ++i)
        line += "<p class=\"row\" id=\"r" + QByteArray::number(i) + "\">"
                + QString::fromUtf8(texts[state.range(0)]).arg(i).toUtf8() + "</p> ";
    const QString path = writeFixture("script.txt", line);
    typeAtEnd(state, path, "");
}
BENCHMARK(BM_TypeAtEndOfOneLineScript)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A key at the end of a one-line 10 MB plain file of prose: the licence texts every Debian
// system carries, one after the other, so that the line's runs are as varied as a real text's
// rather than one record's repeated.
static void BM_TypeAtEndOfOneLineOfProse(benchmark::State& state)
{
    const QDir licences(QStringLiteral("/usr/share/common-licenses"));
    QByteArray text;
    for (const QString& name : licences.entryList(QDir::Files, QDir::Name)) {
        QFile f(licences.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            text += f.readAll();
    }
    if (text.isEmpty()) {
        state.SkipWithError("no texts in /usr/share/common-licenses");
        return;
    }
    text.replace('\n', ' ');
    QByteArray line;
    while (line.size() < 10 * 1024 * 1024)
        line += text;
    const QString path = writeFixture("prose.txt", line);
    typeAtEnd(state, path, "");
}
BENCHMARK(BM_TypeAtEndOfOneLineOfProse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A key at the end of a one-line 10 MB plain file of dense ASCII with few blanks, whose short
// runs seldom recur: base64 of random bytes (Arg 0) or minified script (1; the system's
// jQuery, or generated code where it is missing).
static void BM_TypeAtEndOfOneLineDense(benchmark::State& state)
{
    QByteArray piece;
    if (state.range(0) == 0) {
        std::srand(7);
        QByteArray random(3 << 20, Qt::Uninitialized);
        for (char& c : random)
            c = char(std::rand());
        piece = random.toBase64();
    } else {
        QFile f(QStringLiteral("/usr/share/javascript/jquery/jquery.min.js"));
        if (f.open(QIODevice::ReadOnly))
            piece = f.readAll();
        for (int i = 0; piece.size() < (1 << 16); ++i)
            piece += "function f" + QByteArray::number(i) + "(e,t){var n=e.length;for(;t<n;t++)if(e[t]===" +
                     QByteArray::number(i * 7) + ")return t;return-1};";
        piece.replace('\n', ';');
    }
    QByteArray line;
    while (line.size() < 10 * 1024 * 1024)
        line += piece;
    const QString path = writeFixture(state.range(0) ? "dense.js.txt" : "dense.b64.txt", line);
    typeAtEnd(state, path, "");
}
BENCHMARK(BM_TypeAtEndOfOneLineDense)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A one-line 10 MB file, plain (Arg 0) or HTML (Arg 1): what a caret blink at the start of the
// line costs (the repaint of the caret's spot), and Ctrl+End.
static void BM_OneLineBlink(benchmark::State& state)
{
    const QString path = oneLineFixture(state.range(0));
    EditorControl editor;
    setUpEditor(editor, state.range(0) ? "html" : "");
    editor.OpenFile(path);
    settle(editor);
    const QRect caret = editor.GetCharRect(0, 0);
    for (auto _ : state)
        editor.viewport()->repaint(caret.adjusted(-2, 0, 2, 0));
}
BENCHMARK(BM_OneLineBlink)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same after Ctrl+End: a caret blink at the end of the line.
static void BM_OneLineBlinkAtEnd(benchmark::State& state)
{
    const QString path = oneLineFixture(state.range(0));
    EditorControl editor;
    openAtEnd(editor, path, state.range(0) ? "html" : "");
    // The caret stands at the right edge, or just past it.
    const int x = std::min(int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L,
                                                    editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS))),
                           editor.viewport()->width() - 2);
    const QRect caret(x - 2, 0, 4, editor.GetCharRect(0, 0).height());
    for (auto _ : state)
        editor.viewport()->repaint(caret);
}
BENCHMARK(BM_OneLineBlinkAtEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

static void BM_OneLineDocumentEnd(benchmark::State& state)
{
    const QString path = oneLineFixture(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        EditorControl editor;
        setUpEditor(editor, state.range(0) ? "html" : "");
        editor.OpenFile(path);
        settle(editor);
        state.ResumeTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        settle(editor);
    }
}
BENCHMARK(BM_OneLineDocumentEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_TypeAtLine25000(benchmark::State& state)
{
    const bool html = state.range(0) == 0;
    const bool blockComment = state.range(1) == 1;
    const QString path = html ? writeFixture("lines.html", htmlLines(50000)) : writeFixture("lines.php", phpLines(50000));
    EditorControl editor;
    setUpEditor(editor, html ? "html" : "PhpLike");
    editor.OpenFile(path);
    editor.GoToLine(25000);
    editor.SetCaretPos(25000, 10);
    settle(editor);
    timeKeystrokes(state, editor, [&] {
        if (blockComment) {
            editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
            typeKey(editor, Qt::Key_Slash, "/");
            typeKey(editor, Qt::Key_Asterisk, "*");
            editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
        } else {
            typeKey(editor, Qt::Key_A, "a");
        }
    });
}
BENCHMARK(BM_TypeAtLine25000)
    ->ArgNames({"html", "comment"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

static void BM_ReapplyAppearance(benchmark::State& state)
{
    const QString path = writeFixture("big.html", html10MB());
    EditorControl editor;
    setUpEditor(editor, "html");
    editor.OpenFile(path);
    LoadEditorSettings(editor);
    settle(editor);
    for (auto _ : state) {
        LoadEditorSettings(editor);
        settle(editor);
    }
}
BENCHMARK(BM_ReapplyAppearance)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_ReplaceAll100k(benchmark::State& state)
{
    QByteArray text;
    for (int i = 0; i < 100000; ++i)
        text += "foo bar baz\n";
    EditorGlobals::Search search;
    search.text = "foo";
    search.replacement = "quux";
    for (auto _ : state) {
        state.PauseTiming();
        EditorControl editor;
        setUpEditor(editor, "");
        editor.SetText(QString::fromLatin1(text));
        state.ResumeTiming();
        if (editor.ReplaceAll(search) != 100000)
            state.SkipWithError("wrong count");
        settle(editor);
    }
}
BENCHMARK(BM_ReplaceAll100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The search of Find Next Word alone, with line 1 selected whole and the same 10 MB of sentences as
// line 2 (a minified line): the text made ready (letter case folded) and found, whole words.
// The program then lays out the line found (large_selection.sh STEPS line times it all).
// Arg: 1 case on, 0 off (the default).
static void BM_FindNextWordOnALongLine(benchmark::State& state)
{
    QByteArray line;
    for (int n = 0; line.size() < 10'000'000; ++n)
        line += "Row " + QByteArray::number(n) + " of the page, in bold and plain text. ";
    const QByteArray page = "<p>\n" + line + "\n" + line + "\n";
    EditorGlobals::Search search;
    search.text = QString::fromLatin1(line);
    search.wholeWord = true;
    search.matchCase = state.range(0) == 1;
    const qsizetype lineEnd = 4 + line.size();
    for (auto _ : state) {
        QString error;
        const auto prepared = PageSearch::prepare(search, u"\n", &error);
        const auto found = prepared->find(page, 4, lineEnd, true, {});
        if (!found || found->start != lineEnd + 1)
            state.SkipWithError("not found on line 2");
    }
}
BENCHMARK(BM_FindNextWordOnALongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Find Next of a word on the last of 100 MB of lines, from the top. Arg: 1 case on, 0 off.
static void BM_FindAWordInALargePage(benchmark::State& state)
{
    QByteArray text;
    for (int n = 0; text.size() < 100'000'000; ++n)
        text += "<p id=\"" + QByteArray::number(n) + "\">line " + QByteArray::number(n) + ": request served</p>\n";
    text += "the needle\n";
    EditorControl editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
    EditorGlobals::Search search;
    search.text = "needle";
    search.matchCase = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
        state.ResumeTiming();
        if (!editor.FindNext(search, true))
            state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindAWordInALargePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Run alone (--benchmark_filter=PeakRss) for a meaningful figure.
static void BM_PeakRss10MBScrolledToEnd(benchmark::State& state)
{
    const QString path = writeFixture("big.html", html10MB());
    for (auto _ : state) {
        EditorControl editor;
        setUpEditor(editor, "html");
        editor.OpenFile(path);
        editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        settle(editor);
    }
    state.counters["peak_rss_MB"] = double(procStatusKb("VmHWM:")) / 1024.0;
}
BENCHMARK(BM_PeakRss10MBScrolledToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VELMORANE_HOME"))
        qputenv("VELMORANE_HOME", scratch().filePath("home").toUtf8());
    QApplication app(argc, argv);
    registerPhpLike();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
