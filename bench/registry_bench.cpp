// Settings reads, writes and list work as the program does them per window set-up, per
// Customize and per keystroke. Targets: 64 reads < 0.5 ms, 65 writes with one flush < 20 ms,
// loading 300 FTP accounts < 10 ms, de-duplicating 300 / 5,000 items < 0.1 ms / 2 ms.
#include "platform/store/registrystore.h"
#include "settings/listutils.h"
#include "settings/regsettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vm;

namespace {
// Times the settings store and list de-duplication on generated data. The appearance benchmarks go
// through the settings functions, the saving one inside a batch on the shared store instance,
// while the FTP benchmark writes a file of its own and opens a new store on it in each pass. main
// sets VELMORANE_HOME to a temporary folder before the benchmarks run and clears the store
// instance after them.
const QString App = QStringLiteral("Tessaro");

QString section(int i)
{
    static const QString sections[] = {"ordu\\colors\\", "ordu\\fontovi\\", "ordu\\options\\", "ordu\\data\\"};
    return sections[i % 4];
}

void AppearanceReads(benchmark::State& state)
{
    for (int i = 0; i < 64; ++i)
        SaveRegSetting(App, section(i), QString("value%1").arg(i), QString::number(i * 1000));
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i)
            benchmark::DoNotOptimize(GetRegSetting(App, section(i), QString("value%1").arg(i), "0"));
    }
}
BENCHMARK(AppearanceReads)->Unit(benchmark::kMicrosecond);

void AppearanceSaveBatch(benchmark::State& state)
{
    // Shifts the saved numbers from pass to pass within a run, so a pass does not write back what
    // the last one stored: value3 is 4 in the first pass and 5 in the second.
    int round = 0;
    for (auto _ : state) {
        RegistryStore::Batch batch(RegistryStore::instance());
        ++round;
        for (int i = 0; i < 65; ++i)
            SaveRegSetting(App, section(i), QString("value%1").arg(i), QString::number(i + round));
        if (!batch.finish())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(AppearanceSaveBatch)->Unit(benchmark::kMillisecond);

void LoadFtpAccounts(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.json");
    {
        // The inner scope ends this store and its batch before the timed stores open the same
        // file.
        RegistryStore store(file, QString());
        RegistryStore::Batch batch(store);
        for (int i = 1; i <= 300; ++i) {
            const QString n = QString::number(i);
            store.setValue(HKEY_CURRENT_USER, "Software\\Tessaro\\Deziv\\general\\hosts", "host" + n, RegValue::text("ftp" + n + ".example.org"));
            store.setValue(HKEY_CURRENT_USER, "Software\\Tessaro\\Deziv\\general\\users", "user" + n, RegValue::text("user" + n));
            store.setValue(HKEY_CURRENT_USER, "Software\\Tessaro\\Deziv\\general\\pswss", "psws" + n, RegValue::text("secret" + n));
        }
        batch.finish();
    }
    for (auto _ : state) {
        RegistryStore store(file, QString());
        // Reading a value keeps the load in the measurement even if a store were to read its file
        // only when first asked.
        benchmark::DoNotOptimize(store.value(HKEY_CURRENT_USER, "Software\\Tessaro\\Deziv\\general\\hosts", "host300"));
    }
}
BENCHMARK(LoadFtpAccounts)->Unit(benchmark::kMillisecond);

void Deduplicate(benchmark::State& state)
{
    QStringList items;
    // A quarter of the items are repeats: of 300, items 225 to 299 repeat 0 to 74, leaving 225
    // distinct.
    for (int i = 0; i < state.range(0); ++i)
        items << QString("item %1").arg(i % (state.range(0) * 3 / 4));
    for (auto _ : state)
        benchmark::DoNotOptimize(withoutDuplicates(items));
}
BENCHMARK(Deduplicate)->Arg(300)->Arg(5000)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELMORANE_HOME", home.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Has to come before the return, which removes the temporary folder.
    RegistryStore::setInstance(nullptr);
    return 0;
}
