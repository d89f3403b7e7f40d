// One validation of a file as the user waits for it in Tools > XML > Validate XML, in a fresh
// process: the file open in a document window, then from the command (the XML Parser window
// shown) until it paints its verdict, and, for a failed one, until the editor has selected the
// failing line and painted it. Resident memory is read before the command and after it, with
// the peak in between. A 1 ms timer on the interface thread gives the longest the event loop
// stood still from the command to the end, the command's own stretch included.
// Usage: xml_validation_driver FILE
//          -> "<ms to verdict> <verdict> <rss before> <rss after> <peak> <ms to line marked>
//              <longest stall ms> <ms when it began> <CPU ms of the command itself>" (MB)
//        xml_validation_driver --write FILE MB [dtd|late]  writes the benchmark's sample of MB
//        megabytes (with "dtd", under a DOCTYPE whose internal subset declares its records; with
//        "late", broken on its last line)
#include "document/documents.h"
#include "document/documentwindow.h"
#include "procstatus.h"
#include "editor/editorcontrol.h"
#include "proofing/xml/frmparse.h"
#include "xmlsamples.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

namespace {
// CPU time of the calling thread: on a busy machine the command's own cost, apart from waits.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Milliseconds on the clock when the watched widget was first painted once `ready` said so
// (-1: not yet).
struct PaintClock : QObject {
    PaintClock(const QElapsedTimer* clock, std::function<bool()> ready) : clock(clock), ready(std::move(ready)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && ready())
            ms = double(clock->nsecsElapsed()) / 1e6;
        return false;
    }
    const QElapsedTimer* clock;
    std::function<bool()> ready;
    double ms = -1;
};
}

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--write") == 0) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        const char* kind = argc == 5 ? argv[4] : "";
        QByteArray sample = xmlOfSize(qint64(std::atof(argv[3]) * (1 << 20)), std::strcmp(kind, "dtd") == 0);
        if (std::strcmp(kind, "late") == 0)
            sample.replace(sample.lastIndexOf("</catalog>"), 10, "</catalg>");
        const bool written = out.open(QIODevice::WriteOnly) && out.write(sample) > 0;
        return written ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE | --write FILE MB [dtd|late]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELMORANE_HOME", home.filePath("home").toUtf8());
    QWidget frame;
    auto* area = new QMdiArea(&frame);
    area->resize(1000, 700);
    frame.resize(1000, 700);
    DocumentHost host(area, &frame);
    frame.show();
    DocumentWindow* doc = OpenFileInNewDocument(QString::fromLocal8Bit(argv[1]));
    if (!doc) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    QApplication::processEvents();

    const double before = double(procStatusKb("VmRSS:")) / 1024;
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5"); // the peak starts again from here
    refs.close();
    QElapsedTimer clock;
    double lastTick = 0;
    double longestStall = 0;
    double stallAt = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (now - lastTick > longestStall) {
            longestStall = now - lastTick;
            stallAt = lastTick;
        }
        lastTick = now;
    });
    ticks.start();
    clock.start();
    const double commandCpuStart = threadCpuMs();
    vm::proofing::frmParse* window = vm::proofing::frmParse::showFor(doc);
    const double commandCpu = threadCpuMs() - commandCpuStart;
    // The box is painted empty first, while the check runs (a window of the past had its
    // verdict before it was ever painted).
    PaintClock verdictPainted(&clock, [window] { return !window->isChecking(); });
    window->txtOutput->viewport()->installEventFilter(&verdictPainted);
    // The verdict is painted once the check is over (a window of the past painted it at once).
    while (window->isChecking() || verdictPainted.ms < 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const bool valid = window->txtOutput->toPlainText().startsWith(QStringLiteral("\nNo Errors Found"));
    while (!valid && !doc->cdm1->hasSelectedText())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents(); // the editor painted at the marked line
    const double markedMs = double(clock.nsecsElapsed()) / 1e6;
    if (markedMs - lastTick > longestStall) {
        longestStall = markedMs - lastTick;
        stallAt = lastTick;
    }
    std::printf("%.3f %s %.1f %.1f %.1f %.3f %.1f %.0f %.1f\n", verdictPainted.ms, valid ? "valid" : "invalid", before,
                double(procStatusKb("VmRSS:")) / 1024, double(procStatusKb("VmHWM:")) / 1024, markedMs, longestStall, stallAt,
                commandCpu);
    doc->setCloseConfirmed(true);
    return 0;
}
