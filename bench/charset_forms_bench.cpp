// A 20 MB Shift_JIS page read and written as open and save do (textfile::decode, then
// canEncode and encode; the program's save asks canEncode twice): plain kanji, the same with every other
// character one that several codes read as, all in its default code, and the same taking its
// codes in turn. Counters: the resident memory the read text holds (`held_MB`, its UTF-8
// included) and the read's peak growth (`peak_MB`). Each save is checked to give the page
// back byte for byte.
#include "shiftjispages.h"
#include "procstatus.h"

#include "platform/text/textfile.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>

namespace {
constexpr qsizetype kPageSize = 20'000'000;

const QByteArray& page(vm::bench::Twins twins)
{
    static QMap<vm::bench::Twins, QByteArray> pages;
    if (!pages.contains(twins))
        pages.insert(twins, vm::bench::shiftJisPage(kPageSize, twins));
    return pages[twins];
}

const char* const kNames[] = {"plain", "default_code", "mixed"};

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_OpenShiftJis(benchmark::State& state)
{
    const auto twins = vm::bench::Twins(state.range(0));
    const QByteArray& bytes = page(twins);
    state.SetLabel(kNames[state.range(0)]);
    for (auto _ : state) {
        // Memory the last round freed goes back first, so that it is not counted as reused.
        malloc_trim(0);
        resetPeak();
        const long before = procStatusKb("VmRSS:");
        vm::textfile::Decoded decoded;
        if (!vm::textfile::decode(bytes, &decoded)) {
            state.SkipWithError("not read");
            return;
        }
        state.counters["peak_MB"] = double(procStatusKb("VmHWM:") - before) / 1024;
        malloc_trim(0);
        state.counters["held_MB"] = double(procStatusKb("VmRSS:") - before) / 1024;
    }
}
BENCHMARK(BM_OpenShiftJis)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveShiftJis(benchmark::State& state)
{
    const QByteArray& bytes = page(vm::bench::Twins(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    vm::textfile::Decoded decoded;
    vm::textfile::decode(bytes, &decoded);
    for (auto _ : state) {
        if (!vm::textfile::canEncode(decoded.utf8, decoded.format)
            || vm::textfile::encode(decoded.utf8, decoded.format) != bytes) {
            state.SkipWithError("not written back as read");
            return;
        }
    }
}
BENCHMARK(BM_SaveShiftJis)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK_MAIN();
