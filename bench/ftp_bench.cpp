// Parsing a 10,000-entry folder listing. Target: under 20 ms for LIST and for MLSD.
#include "ftp/client/listingparser.h"

#include <benchmark/benchmark.h>

namespace {

// Each index divisible by 7, 0 included, is a folder without an extension, the rest are files:
// page-7 is a folder, page-8.html a file of 8 * 13 = 104 bytes. Both formats get the same names,
// 1,429 folders and 8,571 files.
QByteArray listing(bool mlsd)
{
    QByteArray out;
    for (int i = 0; i < 10000; ++i) {
        const QByteArray name = "page-" + QByteArray::number(i) + (i % 7 ? ".html" : "");
        if (mlsd)
            out += (i % 7 ? "type=file;size=" + QByteArray::number(i * 13) : QByteArray("type=dir"))
                + ";modify=20240105123000;UNIX.mode=0644; " + name + "\r\n";
        else
            out += (i % 7 ? "-rw-r--r--" : "drwxr-xr-x") + QByteArray("   1 owner group ") + QByteArray::number(i * 13)
                + " Jan  5 12:30 " + name + "\r\n";
    }
    return out;
}

void ParseList(benchmark::State& state)
{
    // Built before the loop, so that only the parser is timed.
    const QByteArray data = listing(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(vm::ftp::parseList(data));
}
BENCHMARK(ParseList)->Unit(benchmark::kMillisecond);

void ParseMlsd(benchmark::State& state)
{
    const QByteArray data = listing(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(vm::ftp::parseMlsd(data));
}
BENCHMARK(ParseMlsd)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
