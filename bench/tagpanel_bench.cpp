// Attaching a language's tag tree to a shown tree view, from the constant tables to items in
// the view. Run with QT_QPA_PLATFORM=offscreen (set when missing).

#include "app/tagpanelfill.h"
#include "app/tagpanelxml.h"
#include "xmlref/schemareference.h"
#include "tagpanel/formtree.h"
#include "tagpanel/languages.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

// The tree is shown and its events are handled before the loop, so window creation and first
// layout stay out of the figures. Inside the loop only attachTagTree and the count that follows it
// run with the clock on.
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
        // Works off the events left by the last attach and by the clearing while the clock is
        // stopped; otherwise they could be charged to a later pass.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        vm::app::attachTagTree(&tree, parts);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    // A plain total over all parts, so time per node can be worked out when languages of different
    // size are compared.
    state.counters["nodes"] = double(nodes);
}

// The same with the one repaint that follows the attach.
void repainted(benchmark::State& state, const char* name)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.resize(215, 600);
    tree.show();
    // The parts are copied out here, so they stay valid in the loop whatever becomes of the object
    // ChooseLanguage returned.
    const auto parts = vm::tagpanel::ChooseLanguage(QString::fromLatin1(name)).parts;
    for (auto _ : state) {
        state.PauseTiming();
        vm::app::clearTagTree(&tree);
        // repaint() paints at once where update() would only queue it, so the emptied view is
        // drawn in paused time and the filled one inside the timed stretch.
        tree.viewport()->repaint();
        state.ResumeTiming();
        vm::app::attachTagTree(&tree, parts);
        tree.viewport()->repaint();
    }
}

void language(benchmark::State& state, const char* name)
{
    // A temporary in this expression lives until fillTree returns, so passing its parts by
    // reference is sound.
    fillTree(state, vm::tagpanel::ChooseLanguage(QString::fromLatin1(name)).parts);
}

void formElements(benchmark::State& state)
{
    fillTree(state, {vm::tagpanel::FillFormElementTree()});
}

// The XML tab's first show: schema tree then XSL snippets, 187 nodes.
void xmlTab(benchmark::State& state)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.resize(215, 600);
    tree.show();
    QCoreApplication::processEvents();
    // Nothing is paused here, so whatever the two fills do about items from the previous pass
    // counts as well.
    for (auto _ : state) {
        vm::app::FillSchemaTree(&tree);
        vm::app::FillXslTree(&tree);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}

void renderAllReferenceTexts(benchmark::State& state)
{
    for (auto _ : state) {
        // Summing the lengths gives every rendered text a use, so the compiler cannot drop the
        // work.
        qsizetype characters = 0;
        for (const vm::xmlref::ReferenceTextEntry& entry : vm::xmlref::referenceTexts())
            characters += vm::xmlref::renderReferenceText(entry.rows).size();
        benchmark::DoNotOptimize(characters);
    }
}

// A click on the largest definition: the pane emptied and set.
void showDefinition(benchmark::State& state)
{
    QTreeWidget tree;
    QPlainTextEdit pane;
    pane.show();
    vm::app::FillSchemaTree(&tree);
    // Needs the filled tree: on an empty one topLevelItem(0) is null and the child call would
    // crash.
    QTreeWidgetItem* schema = tree.topLevelItem(0)->child(0); // "In schema"
    tree.setCurrentItem(schema);
    for (auto _ : state) {
        vm::app::ShowSchemaDefinition(&tree, &pane);
        benchmark::DoNotOptimize(pane.document()->blockCount());
    }
}

} // namespace

BENCHMARK(xmlTab)->Unit(benchmark::kMillisecond);
BENCHMARK(renderAllReferenceTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(showDefinition)->Unit(benchmark::kMillisecond);
// The second argument only labels the case, giving language/aspnet; the string is what reaches
// ChooseLanguage.
BENCHMARK_CAPTURE(language, aspnet, "ASP.NET")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, html, "HTML")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, cfml, "CFML")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, css, "CSS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, jsp, "JSP")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, wml, "WML")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(language, vb, "VB")->Unit(benchmark::kMillisecond);
BENCHMARK(formElements)->Unit(benchmark::kMillisecond);
// Read against language/aspnet, this shows what the repaint adds.
BENCHMARK_CAPTURE(repainted, aspnet, "ASP.NET")->Unit(benchmark::kMillisecond);
