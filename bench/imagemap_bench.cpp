// Image map editor timings, offscreen, on an 8,000 x 6,000 picture: one pointer move of the
// rubber band, the circle outline and a tracker drag, each with the repaint of what it
// changed (median and 99th percentile per move); the markup rebuilt over 40 rectangles and
// 20 polygons; reading the picture from a JPEG file.
#include "wizards/imagemap/imagemapcanvas.h"
#include "wizards/imagemap/imagemapeditor.h"
#include "wizards/imagemap/pictureread.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImageWriter>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

using namespace vm::imagemap;

namespace {
// One size serves the generated picture, the numbers given to the editor and the markup, so the
// three cannot drift apart.
constexpr QSize kPicture(8000, 6000);

QImage bigImage()
{
    // This format keeps each pixel in 32 bits, which is what lets a scan line be written through a
    // QRgb pointer. At 8,000 x 6,000 that comes to 192 MB.
    QImage image(kPicture, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
    }
    return image;
}

// Counts the repaints, to show that each move was painted.
struct PaintCounter : QObject {
    // Runs from the construction of the Scene, so the paints of the first show and of any
    // preparing moves are in the total along with the timed ones.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint and 0 for anything else. Returning false then lets the
        // event go on to the viewport; true would swallow the paint that is being measured.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The editor is declared before the canvas because the canvas is constructed from it, and members
// are destroyed in reverse order, so the editor also outlives the canvas.
struct Scene {
    ImageMapEditor editor;
    ImageMapCanvas canvas{editor};
    PaintCounter counter;
    Scene()
    {
        canvas.viewport()->installEventFilter(&counter);
        editor.pictureLoaded(QStringLiteral("/bench/big.jpg"), kPicture.width(), kPicture.height(), 1);
        canvas.setPicture(QPixmap::fromImage(bigImage()));
        canvas.resize(900, 700);
        canvas.show();
        // Lets the show and the first full paint happen here, so that the first timed move does
        // not pay for them.
        QApplication::processEvents();
    }
    // Delivers the event straight to the viewport, so its handler has finished on return.
    // `buttons` is the state after the event: the left button for a press or a drag, none for a
    // release. A move has no button of its own, hence NoButton as the causing button.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, canvas.viewport()->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &event);
    }
    // One move and the repaint it asked for.
    void move(QPoint pos)
    {
        send(QEvent::MouseMove, pos, Qt::LeftButton);
        // A widget update only posts a request. Flushing the update requests here makes the
        // repaint happen inside the measured move instead of being merged with a later one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QApplication::processEvents();
    }
};

// Expects the caller to have pressed the button already, so that each move continues an open
// gesture.
void timeMoves(benchmark::State& state, Scene& scene, QPoint from)
{
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        // x runs through offsets 100 to 299 and y through 80 to 229: i = 0 gives (100, 80), i = 1
        // gives (101, 87), i = 22 gives (122, 84). x differs from one move to the next, so no move
        // repeats the previous point. Even from (300, 300) the points stay inside the 900 x 700
        // canvas.
        const QPoint to = from + QPoint(100 + (i % 200), 80 + (i * 7 % 150));
        const auto start = std::chrono::steady_clock::now();
        scene.move(to);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++i;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["paints"] = scene.counter.paints;
    state.counters["median_ms"] = ms[ms.size() / 2];
    // Needs the sorted samples and at least one of them. With the 500 iterations registered below,
    // the median is element 250 and this is element 495.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_BandMove(benchmark::State& state)
{
    Scene scene;
    scene.editor.Toolbar1_ButtonClick(7);
    // The press is never followed by a release, so the band stays open for all the timed moves.
    scene.send(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
    timeMoves(state, scene, {50, 50});
}
BENCHMARK(BM_BandMove)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_CircleMove(benchmark::State& state)
{
    Scene scene;
    scene.editor.Toolbar1_ButtonClick(8);
    scene.send(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton);
    timeMoves(state, scene, {300, 300});
}
BENCHMARK(BM_CircleMove)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_TrackerDrag(benchmark::State& state)
{
    Scene scene;
    scene.editor.Toolbar1_ButtonClick(7);
    scene.send(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
    scene.move({250, 200});
    scene.send(QEvent::MouseButtonRelease, {250, 200}, Qt::NoButton);
    // Accepts the link with empty fields to finish the rectangle drawn from (50, 50) to (250, 200)
    // before the tool is changed.
    scene.editor.linkAccepted({});
    scene.editor.Toolbar1_ButtonClick(10);
    // This first click, inside the rectangle, picks it; the press after it starts the drag.
    scene.send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    scene.send(QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
    scene.send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);   // inside: a move
    // Starting from (0, 0) puts the first target at (100, 80), close to where the rectangle was
    // grabbed.
    timeMoves(state, scene, {0, 0});
}
BENCHMARK(BM_TrackerDrag)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_MarkupRebuild(benchmark::State& state)
{
    ImageMapEditor editor;
    editor.pictureLoaded(QStringLiteral("/bench/big.jpg"), kPicture.width(), kPicture.height(), 1);
    const AreaFields fields{QStringLiteral("page.html"), QStringLiteral("Alt"), QStringLiteral("_blank"),
                            QStringLiteral("over"), QStringLiteral("out")};
    editor.Toolbar1_ButtonClick(7);
    for (int i = 0; i < 40; ++i) {
        // Rectangle i spans x from 10 + 50i to 50 + 50i, so neighbours are 10 pixels apart: 10 to
        // 50, then 60 to 100, up to 1960 to 2000. They end at y = 60, well above the polygons,
        // which start at y = 200.
        editor.pointerDown(10 + i * 50, 10);
        editor.pointerMove(50 + i * 50, 60);
        editor.pointerUp(50 + i * 50, 60);
        editor.linkAccepted(fields);
    }
    editor.Toolbar1_ButtonClick(9);
    for (int p = 0; p < 20; ++p) {
        const int y = 200 + p * 100;
        // Four corners, then a fifth click one pixel off the first corner to close the outline.
        for (const QPoint v : {QPoint(10, y), QPoint(200, y), QPoint(200, y + 80), QPoint(10, y + 80), QPoint(11, y + 1)}) {
            editor.pointerMove(v.x(), v.y());
            editor.pointerDown(v.x(), v.y());
            editor.pointerUp(v.x(), v.y());
        }
        editor.linkAccepted(fields);
    }
    // Guards the figure: a gesture that did not end in a hot spot would leave less markup to build
    // and a time that looks too good.
    if (editor.List1().size() != 40 || editor.List2().size() != 20)
        state.SkipWithError("the hot spots were not all committed");
    const MapPicture picture{editor.session().mapNameSuffix, editor.session().imageTitle, kPicture.width(),
                             kPicture.height()};
    for (auto _ : state) {
        QString markup = BuildImageMapHtml(picture, editor.List1(), editor.List2());
        benchmark::DoNotOptimize(markup);
    }
}
BENCHMARK(BM_MarkupRebuild)->Unit(benchmark::kMicrosecond);

void BM_LoadJpeg(benchmark::State& state)
{
    // Static, so that a repeated run of this function finds the JPEG already written. The folder
    // is removed when the program ends.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.jpg"));
    if (!QFile::exists(path))
        QImageWriter(path, "jpeg").write(bigImage());
    for (auto _ : state) {
        const PictureRead read = readMapPicture(path);
        if (!read.failure.isEmpty()) {
            state.SkipWithError(qPrintable(read.failure));
            break;
        }
        // The conversion to a pixmap is timed with the read, since the canvas takes a pixmap.
        QPixmap pixmap = QPixmap::fromImage(read.image);
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_LoadJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
}
