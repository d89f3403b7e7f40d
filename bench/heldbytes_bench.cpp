// Held bytes on a large page (generated, nothing committed): a 100 MB GBK page of a million
// lines, each holding a byte GBK gives no character (a lead before '.', or 0xFF: 127 values in
// turn). Saved in GBK and as UTF-8, and a 10 MB part of it copied out (U+FFFD for each byte),
// with the lines in the order read, reversed, and shuffled (bytes met out of the order read).
#include "platform/text/charsets.h"
#include "platform/text/textfile.h"

#include <benchmark/benchmark.h>

#include <QByteArrayList>

#include <algorithm>
#include <random>

namespace {

constexpr int kLines = 1'000'000;

struct Page {
    vm::textfile::Decoded read;
    QByteArray reversed;   // the text with its lines in the reverse order
    QByteArray shuffled;
};

const Page& page()
{
    static const Page made = [] {
        QByteArray bytes = "<meta charset=\"gbk\">\n";
        bytes.reserve(qsizetype(kLines) * 100);
        // 96 bytes of text: ASCII markup and "中文" a few times.
        const QByteArray text = QByteArray("<p class=\"row\">\xD6\xD0\xCE\xC4 and some words \xD6\xD0\xCE\xC4</p>").leftJustified(96, ' ');
        for (int line = 0; line < kLines; ++line)
            bytes += text + char(0x81 + line % 127) + ".\n";
        Page p;
        vm::textfile::decode(bytes, &p.read);
        QByteArrayList lines = p.read.utf8.split('\n');
        std::reverse(lines.begin() + 1, lines.end());
        p.reversed = lines.join('\n');
        std::shuffle(lines.begin() + 1, lines.end(), std::mt19937(77));
        p.shuffled = lines.join('\n');
        return p;
    }();
    return made;
}

const QByteArray& textOf(const benchmark::State& state)
{
    return state.range(0) == 2 ? page().shuffled : state.range(0) == 1 ? page().reversed : page().read.utf8;
}

void label(benchmark::State& state)
{
    state.SetLabel(state.range(0) == 2 ? "lines shuffled" : state.range(0) == 1 ? "lines reversed" : "order read");
}

void BM_SaveInCharset(benchmark::State& state)
{
    const QByteArray& text = textOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(vm::textfile::encode(text, page().read.format));
    label(state);
}
BENCHMARK(BM_SaveInCharset)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAsUtf8(benchmark::State& state)
{
    const QByteArray& text = textOf(state);
    const vm::textfile::Format utf8 = vm::textfile::utf8Instead(page().read.format);
    for (auto _ : state)
        benchmark::DoNotOptimize(vm::textfile::encode(text, utf8));
    label(state);
}
BENCHMARK(BM_SaveAsUtf8)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Copy10MB(benchmark::State& state)
{
    const QByteArray part = textOf(state).sliced(textOf(state).size() / 2, 10'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(vm::charsets::withHeldAs(part, "\xEF\xBF\xBD"));
    label(state);
}
BENCHMARK(BM_Copy10MB)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);
}

BENCHMARK_MAIN();
