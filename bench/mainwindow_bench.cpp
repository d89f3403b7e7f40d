// Main-window costs the user feels: building the menus, tool bars and icons; a wrap deep in a
// large document; the copy an untitled preview writes; the Window > In Use list.
// Run with QT_QPA_PLATFORM=offscreen (set when missing).

#include "app/frmmain.h"
#include "app/menus_insertformat.h"
#include "app/menus_viewtoolswindowhelp.h"
#include "app/menuskin.h"
#include "app/preview.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editorcontrol.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// About 10 MB in 200,000 lines.
QString bigText()
{
    QString text;
    const QString line = QStringLiteral("<p class=\"x\">Lorem ipsum dolor sit amet, consectetur elit.</p>\n");
    // Reserves the full length at once, so the 200,000 appends do not keep moving a growing
    // buffer.
    text.reserve(line.size() * 200000);
    for (int i = 0; i < 200000; ++i)
        text += line;
    return text;
}

void MenusToolBarsAndIcons(benchmark::State& state)
{
    for (auto _ : state) {
        // The frame is created and destroyed within the pass, so its teardown is part of the time
        // too.
        frmMain frame;
        vm::app::installInsertFormatMenus(frame);
        vm::app::installViewToolsWindowHelp(frame);
        benchmark::DoNotOptimize(frame.action(QStringLiteral("mnuHelp5")));
    }
}
BENCHMARK(MenusToolBarsAndIcons)->Unit(benchmark::kMillisecond);

// The host is given the address of the area, so the area has to be declared first.
// NewDocumentWindow() takes no host, which is why each benchmark creates this object before it
// asks for a window.
struct Documents {
    QMdiArea area;
    DocumentHost host{&area, &area};
};

void WrapAtLine100000(benchmark::State& state)
{
    Documents docs;
    DocumentWindow* doc = NewDocumentWindow();
    doc->cdm1->SetText(bigText());
    for (auto _ : state) {
        state.PauseTiming();
        // Columns 3 to 8 cover the word "class" in "<p class=...". The lines are all alike, so
        // only the depth in the document matters.
        doc->cdm1->SetSel({100000, 3, 100000, 8});
        state.ResumeTiming();
        WrapSelection(QStringLiteral("<strong>"), QStringLiteral("</strong>"), 9);
        state.PauseTiming();
        // Takes the wrap back outside the timing, so the next pass meets the same text and the
        // undo history does not pile up.
        doc->cdm1->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(WrapAtLine100000)->Unit(benchmark::kMillisecond);

// The editor's own replace of the same selection, for comparison with the hand-off above.
void EditorReplaceAtLine100000(benchmark::State& state)
{
    Documents docs;
    DocumentWindow* doc = NewDocumentWindow();
    doc->cdm1->SetText(bigText());
    for (auto _ : state) {
        state.PauseTiming();
        doc->cdm1->SetSel({100000, 3, 100000, 8});
        state.ResumeTiming();
        // Writes the same result as the wrap above, tags and selected word together, so the
        // difference between the two times is the cost of going through WrapSelection.
        doc->cdm1->SetSelText(QStringLiteral("<strong>class</strong>"));
        state.PauseTiming();
        doc->cdm1->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(EditorReplaceAtLine100000)->Unit(benchmark::kMillisecond);

void UntitledPreviewCopy(benchmark::State& state)
{
    Documents docs;
    DocumentWindow* doc = NewDocumentWindow();
    doc->cdm1->SetText(bigText());
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(vm::app::writePreviewCopy(doc, &error));
    // The length is what the editor holds in bytes, multiplied by the passes to give a throughput.
    state.SetBytesProcessed(state.iterations() * doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}
BENCHMARK(UntitledPreviewCopy)->Unit(benchmark::kMillisecond);

void WindowListOf50(benchmark::State& state)
{
    Documents docs;
    for (int i = 0; i < 50; ++i)
        NewDocumentWindow();
    QMenu menu;
    // The same menu is filled again on each pass, and the items counter is read after the last
    // one, so entries left over from earlier passes would show up in it.
    for (auto _ : state)
        vm::app::buildWindowListMenu(&menu, &docs.area);
    state.counters["items"] = double(menu.actions().size());
}
BENCHMARK(WindowListOf50)->Unit(benchmark::kMillisecond);

}

// The environment has to be complete before QApplication is constructed, because Qt picks its
// platform plugin there. A platform named by the caller is kept.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private home that lasts until main returns, so the run does not touch the user's own
    // settings.
    QTemporaryDir home;
    qputenv("VELMORANE_HOME", home.path().toUtf8());
    // QApplication removes the arguments it knows from argv; the benchmark library then parses
    // what is left.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
