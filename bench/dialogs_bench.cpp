// Element dialog timings: table markup of 100 x 100 cells and of the 1,000,000-cell limit,
// one sampling tick of the colour dialog's pipette, and opening the font-family dialog.
// Offscreen by default; the tick reads the real screen and so needs an X display:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/dialogs_bench
#include "dialogs/colourdialog.h"
#include "dialogs/fontfamilydialog.h"
#include "dialogs/markup.h"
#include "platform/windows/screensampler.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

using namespace vm::elementdialogs;

namespace {

// Arg: columns = rows. 1000 is the largest table the dialog inserts.
void BM_TableMarkup(benchmark::State& state)
{
    const int side = int(state.range(0));
    TableOptions options;
    options.border = QStringLiteral("1");
    options.bgcolor = QStringLiteral("#FFFFFF");
    qsizetype length = 0;
    for (auto _ : state) {
        const QString markup = tableMarkup(options, side, side);
        length = markup.size();
        benchmark::DoNotOptimize(markup.constData());
    }
    state.counters["cells"] = double(side) * side;
    state.counters["chars"] = double(length);
}
BENCHMARK(BM_TableMarkup)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor for the same arg: a string of the same length filled with one character, that is
// the cost of fresh memory of that size on this machine (page faults dominate at 44 MB).
void BM_TableMarkupFloor(benchmark::State& state)
{
    const int side = int(state.range(0));
    const qsizetype length = tableMarkup(TableOptions{}, side, side).size();
    for (auto _ : state) {
        const QString filled(length, QLatin1Char(' '));
        benchmark::DoNotOptimize(filled.constData());
    }
    state.counters["chars"] = double(length);
}
BENCHMARK(BM_TableMarkupFloor)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The screen's own sampler, counting the pixels it is asked for.
struct CountingSampler : vm::ScreenSampler {
    vm::ScreenSampler& screen = vm::screenSampler();
    mutable qint64 reads = 0;
    bool available() const override { return screen.available(); }
    std::optional<QColor> pixelAt(const QPoint& globalPos) const override
    {
        ++reads;
        return screen.pixelAt(globalPos);
    }
};

// Finds the pipette's sampling timer (a 20 ms QTimer) the first time it fires.
struct TickCatcher : QObject {
    QPointer<QTimer> timer;
    int timerId = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* candidate = qobject_cast<QTimer*>(watched);
        if (!timer && event->type() == QEvent::Timer && candidate && candidate->interval() == 20) {
            timer = candidate;
            timerId = static_cast<QTimerEvent*>(event)->timerId();
        }
        return false;
    }
};

void pressOn(QWidget* widget, QEvent::Type type)
{
    const QPointF local(2, 2);
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// One tick of the pipette while the mouse is held: the pixel under the cursor read from the
// screen, the swatch and the "#RRGGBB" box updated. The tick is delivered directly, as the
// timer delivers it, so the 20 ms between ticks is not counted.
void BM_ColourSamplingTick(benchmark::State& state)
{
    CountingSampler sampler;
    if (!sampler.available()) {
        state.SkipWithError("screen sampling needs an X display: xvfb-run -a env QT_QPA_PLATFORM=xcb");
        return;
    }
    vm::setScreenSampler(&sampler);
    ColourDialog dialog;
    dialog.show();
    QWidget* pipette = dialog.findChild<QWidget*>(QStringLiteral("picScreenColor"));
    TickCatcher catcher;
    qApp->installEventFilter(&catcher);
    if (pipette)
        pressOn(pipette, QEvent::MouseButtonPress);
    QElapsedTimer waited;
    waited.start();
    while (!catcher.timer && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    qApp->removeEventFilter(&catcher);
    if (!catcher.timer) {
        state.SkipWithError("the pipette did not start sampling");
    } else {
        const qint64 before = sampler.reads;
        for (auto _ : state) {
            QTimerEvent tick(catcher.timerId);
            QCoreApplication::sendEvent(catcher.timer, &tick);
        }
        if (sampler.reads - before < state.iterations())
            state.SkipWithError("a tick read no pixel");
        state.counters["colour"] = double(dialog.colourText().mid(1).toUInt(nullptr, 16));
    }
    if (pipette)
        pressOn(pipette, QEvent::MouseButtonRelease);
    vm::setScreenSampler(nullptr);
}
BENCHMARK(BM_ColourSamplingTick)->Unit(benchmark::kMicrosecond);

// Opening "Generate Font Family": the dialog built with the installed families and shown.
// The first open in a process also loads the font database (counter first_open_ms).
void BM_FontFamilyDialogOpen(benchmark::State& state)
{
    static double firstOpenMs = [] {
        QElapsedTimer clock;
        clock.start();
        auto* dialog = new FontFamilyDialog;
        dialog->show();
        QCoreApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        delete dialog;
        return ms;
    }();
    int families = 0;
    for (auto _ : state) {
        auto* dialog = new FontFamilyDialog;
        dialog->show();
        QCoreApplication::processEvents(); // laid out and painted
        state.PauseTiming();
        families = dialog->findChild<QListWidget*>(QStringLiteral("txtFont1"))->count();
        delete dialog;
        state.ResumeTiming();
    }
    state.counters["families"] = families;
    state.counters["first_open_ms"] = firstOpenMs;
}
BENCHMARK(BM_FontFamilyDialogOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
