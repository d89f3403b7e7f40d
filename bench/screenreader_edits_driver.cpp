// Opens a page in the editor on a real display, replaces in all of it and undoes that,
// printing how long each took, in wall and CPU time: bench/screenreader_edits.sh runs it with
// and without a screen reader's client.
// Usage: screenreader_edits_driver PAGE FIND REPLACE

#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {
// Seconds of CPU the process has used, in all its threads.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Wall and CPU seconds of a step.
struct Took {
    double wall = 0;
    double cpu = 0;
};

Took timed(const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu = cpuSeconds();
    step();
    return {clock.nsecsElapsed() / 1e9, cpuSeconds() - cpu};
}

// Runs the event loop until nothing arrives for a moment: the client's questions answered.
// The moment itself is not counted in the wall time.
Took settle()
{
    constexpr int kQuietMs = 300;
    Took took = timed([] { QTest::qWait(kQuietMs); });
    took.wall -= kQuietMs / 1000.0;
    return took;
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PAGE FIND REPLACE\n", argv[0]);
        return 2;
    }
    EditorControl editor;
    editor.resize(800, 600);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor))
        return 1;
    // Time for the bridge to learn who listens.
    QTest::qWait(1500);
    QString error;
    bool opened = false;
    const Took open = timed([&] { opened = editor.OpenFile(QString::fromLocal8Bit(argv[1]), &error); });
    if (!opened) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return 1;
    }
    const Took openSettle = settle();
    EditorGlobals::Search search;
    search.text = QString::fromLocal8Bit(argv[2]);
    search.replacement = QString::fromLocal8Bit(argv[3]);
    int replaced = 0;
    const Took replace = timed([&] { replaced = editor.ReplaceAll(search); });
    const Took replaceSettle = settle();
    // Undo puts the matches back from the last to the first.
    const Took undo = timed([&] { editor.Undo(); });
    const Took undoSettle = settle();
    const auto print = [](const char* step, const Took& took, const Took& settled) {
        std::printf("  %-12s %7.3f s, CPU %7.3f s (+%.3f s, CPU %.3f s answering)\n", step, took.wall, took.cpu, settled.wall,
                    settled.cpu);
    };
    std::printf("screen reader %s, %d replaced\n", QAccessible::isActive() ? "on" : "off", replaced);
    print("open", open, openSettle);
    print("replace all", replace, replaceSettle);
    print("undo", undo, undoSettle);
    return 0;
}
