// Held bytes on a large page (generated, nothing committed): a 100 MB GBK page of a million
// lines, each holding a byte GBK gives no character (a lead before '.', or 0xFF: 127 values in
// turn). Saved in GBK and as UTF-8, and a 10 MB part of it copied out (U+FFFD for each byte),
// with the lines in the order read, reversed, and shuffled (bytes met out of the order read);
// beside it the same page with a letter where each held byte was, so that the difference is
// the cost of the held bytes, printed per held byte at the end.
// The program's allocator set-up is linked in (heldbytes_bench.cmake) and made at the start, as
// the program's main does: without it each fresh block of the page is faulted in 4 KB at a time,
// which cost several times the work itself here.
#include "platform/text/charsets.h"
#include "platform/text/memorybudget.h"
#include "platform/text/textfile.h"

#include <benchmark/benchmark.h>

#include <QByteArrayList>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int kLines = 1'000'000;
const QByteArray kReplacement = "\xEF\xBF\xBD";

struct Page {
    QByteArray bytes;       // the file
    vm::textfile::Decoded read;
    QByteArray reversed;    // the text with its lines in the reverse order
    QByteArray shuffled;
};

Page makePage(bool held)
{
    Page p;
    p.bytes = "<meta charset=\"gbk\">\n";
    p.bytes.reserve(qsizetype(kLines) * 100);
    // 96 bytes of text: ASCII markup and "中文" a few times.
    const QByteArray text = QByteArray("<p class=\"row\">\xD6\xD0\xCE\xC4 and some words \xD6\xD0\xCE\xC4</p>").leftJustified(96, ' ');
    for (int line = 0; line < kLines; ++line)
        p.bytes += text + (held ? char(0x81 + line % 127) : 'x') + ".\n";
    vm::textfile::decode(p.bytes, &p.read);
    if (held) {
        QByteArrayList lines = p.read.utf8.split('\n');
        std::reverse(lines.begin() + 1, lines.end());
        p.reversed = lines.join('\n');
        std::shuffle(lines.begin() + 1, lines.end(), std::mt19937(77));
        p.shuffled = lines.join('\n');
    }
    return p;
}

const Page& heldPage()
{
    static const Page made = makePage(true);
    return made;
}

const Page& plainPage()
{
    static const Page made = makePage(false);
    return made;
}

enum Arrangement { OrderRead, Reversed, Shuffled, Plain };

const Page& pageOf(const benchmark::State& state)
{
    return state.range(0) == Plain ? plainPage() : heldPage();
}

const QByteArray& textOf(const benchmark::State& state)
{
    switch (state.range(0)) {
    case Reversed: return heldPage().reversed;
    case Shuffled: return heldPage().shuffled;
    default: return pageOf(state).read.utf8;
    }
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Names the page, counts the held bytes in what was timed and the page faults an iteration took
// (each fresh 4 KB of a result is one; they are much of the CPU time on a busy machine).
void label(benchmark::State& state, qsizetype heldBytes, long faults)
{
    static const char* const names[] = {"order read", "lines reversed", "lines shuffled", "no held bytes"};
    state.SetLabel(names[state.range(0)]);
    state.counters["held_bytes"] = double(state.range(0) == Plain ? 0 : heldBytes);
    state.counters["faults"] = double(faults) / double(state.iterations());
}

bool validUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// A run whose result is wrong gives no figure: the check runs once, after the timing.
void BM_SaveInCharset(benchmark::State& state)
{
    const QByteArray& text = textOf(state);
    QByteArray saved;
    long faults = minorFaults();
    for (auto _ : state) {
        saved = vm::textfile::encode(text, pageOf(state).read.format);
        benchmark::DoNotOptimize(saved.data());
    }
    faults = minorFaults() - faults;
    // In the order read the page comes back byte for byte; in another order, as long.
    if (state.range(0) == OrderRead || state.range(0) == Plain ? saved != pageOf(state).bytes
                                                               : saved.size() != pageOf(state).bytes.size())
        state.SkipWithError("the page saved is not the page read");
    label(state, kLines, faults);
}
BENCHMARK(BM_SaveInCharset)->DenseRange(OrderRead, Plain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAsUtf8(benchmark::State& state)
{
    const QByteArray& text = textOf(state);
    const vm::textfile::Format utf8 = vm::textfile::utf8Instead(pageOf(state).read.format);
    QByteArray saved;
    long faults = minorFaults();
    for (auto _ : state) {
        saved = vm::textfile::encode(text, utf8);
        benchmark::DoNotOptimize(saved.data());
    }
    faults = minorFaults() - faults;
    // Each held byte one U+FFFD, none on the plain page.
    if (!validUtf8(saved) || saved.count(kReplacement) != (state.range(0) == Plain ? 0 : kLines))
        state.SkipWithError("the UTF-8 saved does not hold one U+FFFD a held byte");
    label(state, kLines, faults);
}
BENCHMARK(BM_SaveAsUtf8)->DenseRange(OrderRead, Plain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Copy10MB(benchmark::State& state)
{
    const QByteArray part = textOf(state).sliced(textOf(state).size() / 2, 10'000'000);
    QByteArray copied;
    long faults = minorFaults();
    for (auto _ : state) {
        copied = vm::charsets::withHeldAs(part, kReplacement);
        benchmark::DoNotOptimize(copied.data());
    }
    faults = minorFaults() - faults;
    // A held byte a line: as many U+FFFD as line ends, give or take the line cut at either end.
    const qsizetype expected = state.range(0) == Plain ? 0 : part.count('\n');
    if (!validUtf8(copied) || std::abs(copied.count(kReplacement) - expected) > 1)
        state.SkipWithError("the copy does not hold one U+FFFD a held byte");
    label(state, part.count('\n'), faults);
}
BENCHMARK(BM_Copy10MB)->DenseRange(OrderRead, Plain)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor under a save: a fresh block of the page's size written once, as the encoders' result
// is (malloc'd, so the program's operator new gives it no huge pages either). Where the system
// gives such a block its pages one 4 KB fault at a time, this is much of each save's CPU time.
void BM_FreshPageFloor(benchmark::State& state)
{
    const size_t size = size_t(plainPage().bytes.size());
    long faults = minorFaults();
    for (auto _ : state) {
        char* block = static_cast<char*>(std::malloc(size));
        for (size_t at = 0; at < size; at += 4096)
            block[at] = char(at);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    state.counters["faults"] = double(minorFaults() - faults) / double(state.iterations());
}
BENCHMARK(BM_FreshPageFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 50 MB page that says it is UTF-8 (markup, Chinese, accents), read as the open reads it:
// valid, with five stray bytes, and with one in each line.
enum Strays { NoStray, FiveStrays, StrayEachLine };

QByteArray utf8Page(Strays strays)
{
    constexpr int kUtf8Lines = 500'000;
    QByteArray bytes = "<meta charset=\"utf-8\">\n";
    bytes.reserve(qsizetype(kUtf8Lines) * 100);
    const QByteArray text = QByteArray("<p class=\"row\">\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9 and some words</p>").leftJustified(98, ' ');
    for (int line = 0; line < kUtf8Lines; ++line) {
        const bool stray = strays == StrayEachLine || (strays == FiveStrays && line % (kUtf8Lines / 5) == kUtf8Lines / 10);
        bytes += text + (stray ? '\xA9' : 'x') + '\n';
    }
    return bytes;
}

void BM_ReadUtf8Page(benchmark::State& state)
{
    static const QByteArray pages[] = {utf8Page(NoStray), utf8Page(FiveStrays), utf8Page(StrayEachLine)};
    const QByteArray& bytes = pages[state.range(0)];
    vm::textfile::Decoded read;
    bool ok = true;
    for (auto _ : state) {
        ok = vm::textfile::decode(bytes, &read) && ok;
        benchmark::DoNotOptimize(read.utf8.data());
    }
    static const char* const names[] = {"valid", "five stray bytes", "a stray byte each line"};
    static const qsizetype strays[] = {0, 5, 500'000};
    state.SetLabel(names[state.range(0)]);
    if (!ok || read.format.encoding != vm::textfile::Encoding::Utf8
        || vm::charsets::countHeld(read.utf8).sequences != strays[state.range(0)])
        state.SkipWithError("the page is not read as UTF-8 with a box for each stray byte");
}
BENCHMARK(BM_ReadUtf8Page)->DenseRange(NoStray, StrayEachLine)->Unit(benchmark::kMillisecond)->Iterations(5);

// Shows the runs as the console does and keeps each one's CPU time, to give the cost of the held
// bytes at the end: (order read - no held bytes) / held bytes.
class HeldCost : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_runs[run.run_name.function_name][run.report_label] = run;
    }
    void costs() const
    {
        for (const auto& [name, byLabel] : m_runs) {
            const auto held = byLabel.find("order read");
            const auto plain = byLabel.find("no held bytes");
            if (held == byLabel.end() && plain == byLabel.end())
                continue;   // not a page's run, or filtered out
            if (held == byLabel.end() || plain == byLabel.end()) {
                std::printf("%s: no cost per held byte, a side has no figure\n", name.c_str());
                continue;
            }
            const double heldMs = held->second.GetAdjustedCPUTime(), plainMs = plain->second.GetAdjustedCPUTime();
            std::printf("%s: %.1f ms with held bytes, %.1f ms without: %.1f ns a held byte\n", name.c_str(), heldMs,
                        plainMs, (heldMs - plainMs) * 1e6 / double(held->second.counters.at("held_bytes")));
        }
    }

private:
    std::map<std::string, std::map<std::string, Run>> m_runs;
};
}

int main(int argc, char** argv)
{
    vm::memorybudget::limitAllocatorArenas();   // as the program's main does first
    benchmark::Initialize(&argc, argv);
    HeldCost reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.costs();
    benchmark::Shutdown();
    return 0;
}
