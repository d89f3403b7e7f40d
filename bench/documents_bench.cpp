// Document timings, offscreen, on generated text (nothing committed): opening and saving a
// 10 MB page, the size panel, a keystroke in a 50,000-line document with the main window's
// enable states, an insertion into 10 MB, switching between two 10 MB windows, and sorting
// 100,000 lines.
#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "document/linesort.h"
#include "editor/editorcontrol.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace {
// One directory for the whole process, removed with its contents when the program ends normally.
// It holds the generated pages and the program's home directory.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A file that already exists is returned as it is, whatever size is asked for, so each name must
// stand for one size and line length. Whole lines are written until the size is reached: 10 << 20
// bytes at 80 a line gives 131,072 lines.
QString fixture(const QString& name, qint64 bytes, int lineLength)
{
    const QString path = scratch().filePath(name);
    if (QFile::exists(path))
        return path;
    QByteArray line = "<p class=\"row\">Some text of a page, caf\xc3\xa9 &amp; more</p>";
    // The text is 56 bytes, counting the accented letter as two, and is padded with blanks to one
    // less than the length asked for; the line break fills the last byte. A length under 57 would
    // not shorten it.
    line = line.leftJustified(lineLength - 1, ' ') + '\n';
    QByteArray out;
    out.reserve(bytes);
    while (out.size() < bytes)
        out += line;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(out);
    return path;
}

// The home variable is set before the window is constructed, so that code reading it at that point
// already finds the scratch directory. The window is never deleted.
frmMain& frame()
{
    static frmMain* f = [] {
        qputenv("VELMORANE_HOME", scratch().filePath("home").toUtf8());
        auto* m = new frmMain;
        m->resize(1000, 700);
        m->show();
        vm::app::loadMainWindow(*m, QString());
        return m;
    }();
    return *f;
}

// All documents are marked as confirmed before the first window closes, so no question can stop
// the run. Benchmarks end with this, so the next one starts without open documents.
void closeAll()
{
    for (DocumentWindow* doc : frame().documentHost()->documentWindows())
        doc->setCloseConfirmed(true);
    for (QMdiSubWindow* sub : frame().mdiArea()->subWindowList())
        sub->close();
    QCoreApplication::processEvents();
}

void BM_Open10MB(benchmark::State& state)
{
    const QString path = fixture("big.html", 10 << 20, 80);
    frame();
    for (auto _ : state) {
        DocumentWindow* doc = OpenFileInNewDocument(path);
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Save10MB(benchmark::State& state)
{
    // A name of its own, because saving writes to the file that was opened and fixture() would
    // hand that file to other users of the name.
    const QString path = fixture("save.html", 10 << 20, 80);
    DocumentWindow* doc = OpenFileInNewDocument(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->mnuFileSave());
    closeAll();
}
BENCHMARK(BM_Save10MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SizePanel10MB(benchmark::State& state)
{
    OpenFileInNewDocument(fixture("size.html", 10 << 20, 80));
    for (auto _ : state)
        frame().OsveziKB();
    closeAll();
}
BENCHMARK(BM_SizePanel10MB)->Unit(benchmark::kMillisecond)->Iterations(10);

// The caret goes to the middle line, 25,000 of 50,000 or 50 of 100. The two sizes show whether the
// cost of a key depends on the length of the document. The typed letters stay in the text.
void BM_Keystroke(benchmark::State& state)
{
    const int lines = int(state.range(0));
    DocumentWindow* doc = OpenFileInNewDocument(fixture(QStringLiteral("lines%1.txt").arg(lines), qint64(lines) * 60, 60));
    doc->cdm1->SetLanguage(QString());
    doc->cdm1->SetCaretPos(lines / 2, 10);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(doc->cdm1, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(doc->cdm1, &release);
    }
    closeAll();
}
BENCHMARK(BM_Keystroke)->Arg(50000)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_InsertInto10MB(benchmark::State& state)
{
    DocumentWindow* doc = OpenFileInNewDocument(fixture("insert.html", 10 << 20, 80));
    doc->cdm1->SetCaretPos(60000, 5);
    for (auto _ : state)
        InsertTextAtCaret(QStringLiteral("<b></b>\r\n"));
    closeAll();
}
BENCHMARK(BM_InsertInto10MB)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SwitchBetweenTwo10MB(benchmark::State& state)
{
    DocumentWindow* a = OpenFileInNewDocument(fixture("a.html", 10 << 20, 80));
    DocumentWindow* b = OpenFileInNewDocument(fixture("b.html", 10 << 20, 80));
    bool flip = false;
    for (auto _ : state) {
        frame().documentHost()->activate(flip ? a : b);
        flip = !flip;
    }
    closeAll();
}
BENCHMARK(BM_SwitchBetweenTwo10MB)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Sort100000Lines(benchmark::State& state)
{
    QByteArray text;
    // 7919 shares no factor with 100,000, so each number from 0 to 99,999 appears exactly once, in
    // scattered order: 0, 7919, 15838. The largest product, 791,892,081, fits in an int.
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("line %1 with Text\n").arg((i * 7919) % 100000).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(sortLines(text, state.range(0) != 0, "\n", QLocale::system()));
}
BENCHMARK(BM_Sort100000Lines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    // Keeps a platform chosen by the caller and falls back to offscreen. It must precede the
    // QApplication, which loads the platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds and loads the main window now, so its start-up does not fall into the first
    // benchmark.
    frame();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
