// The menu wizard's item script on a large menu (30 top items x 15 level-1 items x 5 level-2
// items): rebuilding it after one rename, and the rename plus rebuild.
#include "wizards/menu/menumodel.h"

#include <benchmark/benchmark.h>

namespace {

using vm::menu::MenuModel;
using vm::menu::MenuNodeKind;
using vm::menu::MenuRow;

MenuModel bigMenu()
{
    MenuModel m;
    for (int t = 1; t <= 30; ++t) {
        QVector<MenuRow> rows;
        for (int i = 1; i <= 15; ++i)
            rows.append({QStringLiteral("Item %1.%2").arg(t).arg(i), QStringLiteral("page%1_%2.htm").arg(t).arg(i)});
        m.addTopItem(QStringLiteral("Top %1").arg(t), QStringLiteral("top%1.htm").arg(t), rows);
    }
    QVector<int> level1;
    for (int n = 0; n < m.NodeCount(); ++n) {
        if (m.nodes().at(n).kind == MenuNodeKind::Level1)
            level1.append(m.nodes().at(n).id);
    }
    for (int id : level1) {
        QVector<MenuRow> rows;
        for (int i = 1; i <= 5; ++i)
            rows.append({QStringLiteral("Sub %1").arg(i), QStringLiteral("sub%1.htm").arg(i)});
        m.SB2Menu(id, rows);
    }
    return m;
}

void BM_PisiScript(benchmark::State& state)
{
    MenuModel m = bigMenu();
    const int last = m.NodeCount() - 1;
    int round = 0;
    for (auto _ : state) {
        m.rename(last, QStringLiteral("Renamed %1").arg(++round));
        benchmark::DoNotOptimize(m.PisiScript());
    }
}
BENCHMARK(BM_PisiScript)->Unit(benchmark::kMillisecond);

}
