// Page wizard timings, offscreen: the script library with 1,000 scripts of 2 KB opened (list
// filled, first script shown) and closed (backup and compaction of its file), and the CSS
// wizard's font chooser filled with the installed families. Everything lives in a private
// VELMORANE_HOME.
#include "wizards/csswizard/frmcss2.h"
#include "wizards/scriptlibrary/frmjavascadd.h"
#include "wizards/scriptlibrary/scriptlibrary.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

QTemporaryDir& home()
{
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir;
        qputenv("VELMORANE_HOME", d->path().toUtf8());
        return d;
    }();
    return *dir;
}

// The library file, made once: 1,000 scripts with a head and a body of 1 KB each.
QString libraryOf1000()
{
    static const QString path = [] {
        home();
        ScriptLibrary library;
        QString error;
        if (!library.open(&error))
            return QString();
        const QString line = QStringLiteral("  document.write(\"line of a library script\"); // padding\r\n");
        for (int i = 1; i <= 1000; ++i) {
            qint32 id = 0;
            if (library.addName(QStringLiteral("Script %1").arg(i, 4, 10, QLatin1Char('0')), &id, &error)
                != ScriptLibrary::AddResult::Added)
                return QString();
            ScriptParts parts;
            parts.type = QStringLiteral("JavaScript");
            while (parts.head.size() < 1024)
                parts.head += line;
            parts.body = QStringLiteral("function f%1() {\r\n").arg(i);
            while (parts.body.size() < 1024)
                parts.body += line;
            if (!library.saveParts(id, parts, &error))
                return QString();
        }
        library.close();
        return library.path();
    }();
    return path;
}

frmJavaSCadd* openLibrary()
{
    frmJavaSCadd* dialog = frmJavaSCadd::instance(nullptr);
    if (dialog) {
        dialog->show();
        QCoreApplication::processEvents(); // laid out and painted
    }
    return dialog;
}

void closeLibrary(frmJavaSCadd* dialog)
{
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ScriptLibraryOpen1000(benchmark::State& state)
{
    if (libraryOf1000().isEmpty()) {
        state.SkipWithError("the library could not be made");
        return;
    }
    int listed = 0;
    for (auto _ : state) {
        frmJavaSCadd* dialog = openLibrary();
        state.PauseTiming();
        if (!dialog) {
            state.SkipWithError("the library did not open");
            break;
        }
        listed = dialog->lstJavaScb->count();
        closeLibrary(dialog);
        state.ResumeTiming();
    }
    state.counters["scripts"] = listed;
    state.counters["file_KB"] = double(QFileInfo(libraryOf1000()).size()) / 1024;
}
BENCHMARK(BM_ScriptLibraryOpen1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Closing writes Rezerva.db beside the library and compacts the library in place.
void BM_ScriptLibraryClose1000(benchmark::State& state)
{
    if (libraryOf1000().isEmpty()) {
        state.SkipWithError("the library could not be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        frmJavaSCadd* dialog = openLibrary();
        if (!dialog) {
            state.SkipWithError("the library did not open");
            break;
        }
        state.ResumeTiming();
        closeLibrary(dialog);
    }
    const QFileInfo backup(QFileInfo(libraryOf1000()).dir().filePath(QStringLiteral("Rezerva.db")));
    if (!backup.exists())
        state.SkipWithError("no backup was written");
    state.counters["backup_KB"] = double(backup.size()) / 1024;
}
BENCHMARK(BM_ScriptLibraryClose1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CSS wizard's "Fonts" button on the Fonts page: the chooser filled with the installed
// families and shown. The first fill in a process also loads the font database (counter
// first_fill_ms).
void BM_CssFontChooserFill(benchmark::State& state)
{
    home();
    frmCSS2* wizard = frmCSS2::instance(nullptr);
    wizard->show();
    wizard->pages->setCurrentIndex(0);
    QCoreApplication::processEvents();
    auto* chooser = wizard->findChild<QListWidget*>(QStringLiteral("txtFont1"));
    QWidget* family = wizard->findChild<QWidget*>(QStringLiteral("Frame3"));
    auto* fonts = family ? family->findChild<QToolButton*>(QStringLiteral("Command2")) : nullptr;
    if (!chooser || !fonts) {
        state.SkipWithError("no font chooser");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    fonts->click();
    QCoreApplication::processEvents();
    const double firstFillMs = double(clock.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        state.PauseTiming();
        chooser->clear();
        chooser->parentWidget()->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        fonts->click();
        QCoreApplication::processEvents(); // shown and painted
    }
    state.counters["families"] = chooser->count();
    state.counters["first_fill_ms"] = firstFillMs;
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_CssFontChooserFill)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
