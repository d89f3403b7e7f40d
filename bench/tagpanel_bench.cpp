// Attaching a language's tag tree to a shown tree view, from the constant tables to items in
// the view. Run with QT_QPA_PLATFORM=offscreen (set when missing).

#include "app/tagpanelfill.h"
#include "tagpanel/formtree.h"
#include "tagpanel/languages.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

void fillTree(benchmark::State& state, const std::vector<vm::tagpanel::TagTree>& parts)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.resize(215, 600);
    tree.show();
    QCoreApplication::processEvents();
    std::size_t nodes = 0;
    for (vm::tagpanel::TagTree part : parts)
        nodes += part.size();
    for (auto _ : state) {
        state.PauseTiming();
        vm::app::clearTagTree(&tree);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        vm::app::attachTagTree(&tree, parts);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    state.counters["nodes"] = double(nodes);
}

// The same with the one repaint that follows the attach.
void repainted(benchmark::State& state, const char* name)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.resize(215, 600);
    tree.show();
    const auto parts = vm::tagpanel::ChooseLanguage(QString::fromLatin1(name)).parts;
    for (auto _ : state) {
        state.PauseTiming();
        vm::app::clearTagTree(&tree);
        tree.viewport()->repaint();
        state.ResumeTiming();
        vm::app::attachTagTree(&tree, parts);
        tree.viewport()->repaint();
    }
}

void language(benchmark::State& state, const char* name)
{
    fillTree(state, vm::tagpanel::ChooseLanguage(QString::fromLatin1(name)).parts);
}

void formElements(benchmark::State& state)
{
    fillTree(state, {vm::tagpanel::FillFormElementTree()});
}

} // namespace

BENCHMARK_CAPTURE(language, aspnet, "ASP.NET")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, html, "HTML")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, cfml, "CFML")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, css, "CSS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, jsp, "JSP")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, wml, "WML")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, vb, "VB")->Unit(benchmark::kMillisecond);
BENCHMARK(formElements)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repainted, aspnet, "ASP.NET")->Unit(benchmark::kMillisecond);
