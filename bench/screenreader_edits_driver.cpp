// Opens a page in the editor on a real display and replaces in all of it, printing how long
// each took: bench/screenreader_edits.sh runs it with and without a screen reader's client.
// Usage: screenreader_edits_driver PAGE FIND REPLACE

#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

namespace {
// Runs the event loop until nothing arrives for a moment: the client's questions answered.
double settle()
{
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(300);
    return (clock.elapsed() - 300) / 1000.0;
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
    QElapsedTimer clock;
    clock.start();
    QString error;
    if (!editor.OpenFile(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return 1;
    }
    const double open = clock.elapsed() / 1000.0;
    const double openSettle = settle();
    EditorGlobals::Search search;
    search.text = QString::fromLocal8Bit(argv[2]);
    search.replacement = QString::fromLocal8Bit(argv[3]);
    clock.restart();
    const int replaced = editor.ReplaceAll(search);
    const double replace = clock.elapsed() / 1000.0;
    const double replaceSettle = settle();
    std::printf("screen reader %s  open %.3f s (+%.3f s answering)  replace all %.3f s (+%.3f s answering), %d replaced\n",
                QAccessible::isActive() ? "on " : "off", open, openSettle, replace, replaceSettle, replaced);
    return 0;
}
