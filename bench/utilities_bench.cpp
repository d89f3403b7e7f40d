// File utilities: replace in 500 files of 20 KB (10 matches each, backups on); HTML to text on
// a 1 MB page and on the installed documentation's HTML pages joined (about 10 MB), with the
// editor write-back; a listing of 10,000 files in 500 folders into an editor.
#include "editor/editorcontrol.h"
#include "utilities/dirlisting.h"
#include "utilities/htmltotext.h"
#include "utilities/replaceinfile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Made on first use and shared by the benchmarks, which keep apart through the subfolders
// "replace" and "listing". The static's destructor removes it all at exit.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The folder must already exist, since QFile creates none. An existing file is overwritten, and a
// failed open leaves nothing written and reports nothing.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray twentyKilobytes()
{
    QByteArray line = "<p>Some ordinary text of a page, nothing to replace in this line.</p>\n";
    QByteArray text;
    while (text.size() < 20 * 1024)
        text += line;
    // Six bytes give way to six, so the size and the later offsets hold. The text is 293 lines of
    // 70 bytes, 20510 in all, and the last match, at 18000, fits well inside.
    for (int i = 0; i < 10; ++i)
        text.replace(qsizetype(i) * 2000, 6, "needle");
    return text;
}

void BM_ReplaceIn500Files(benchmark::State& state)
{
    const QString folder = scratch().filePath("replace");
    const QByteArray text = twentyKilobytes();
    for (auto _ : state) {
        state.PauseTiming();
        // Replacing alters the files, so each pass starts from a new folder with no matches used
        // up and no backups left over.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (int i = 0; i < 500; ++i)
            writeFile(QString("%1/f%2.htm").arg(folder).arg(i), text);
        state.ResumeTiming();
        int replaced = 0;
        for (int i = 0; i < 500; ++i)
            replaced += vm::ReplaceInFile(QString("%1/f%2.htm").arg(folder).arg(i), "needle", "<b>pin</b>", {}).replacements;
        benchmark::DoNotOptimize(replaced);
    }
}
// The count is fixed because writing 500 files before each pass takes real time even though it is
// not measured.
BENCHMARK(BM_ReplaceIn500Files)->Unit(benchmark::kMillisecond)->Iterations(3);

QString megabytePage()
{
    const QString row = QStringLiteral("<li><a href=\"x.html\">Entry</a> caf&eacute; &amp; &#169; text<br>\n");
    QString page = QStringLiteral("<html><body><ul>\n");
    // size() counts UTF-16 units, so the limit is in characters, not bytes.
    while (page.size() < 1024 * 1024)
        page += row;
    return page + QStringLiteral("</ul></body></html>\n");
}

QString documentationPages()
{
    QString pages;
    QDirIterator it(QStringLiteral("/usr/share/doc"), {"*.html", "*.htm"}, QDir::Files, QDirIterator::Subdirectories);
    // The limit is tested before each file and a file is added whole, so the text can run past it.
    // The content depends on the machine, so compare timings from the same one.
    while (it.hasNext() && pages.size() < 10 * 1024 * 1024) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            pages += QString::fromUtf8(f.readAll());
    }
    // Makes up the rest where little or no documentation is installed; with none, ten generated
    // pages are enough.
    while (pages.size() < 10 * 1024 * 1024)
        pages += megabytePage();
    return pages;
}

void BM_HtmlToText1MB(benchmark::State& state)
{
    const QString page = megabytePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(vm::htmlToText(page));
}
BENCHMARK(BM_HtmlToText1MB)->Unit(benchmark::kMillisecond);

void BM_HtmlToText10MB(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count, and the pages should be gathered once.
    static const QString pages = documentationPages();
    state.counters["MB"] = double(pages.size()) / (1024 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(vm::htmlToText(pages));
}
BENCHMARK(BM_HtmlToText10MB)->Unit(benchmark::kMillisecond);

void BM_HtmlToText10MBIntoEditor(benchmark::State& state)
{
    static const QString pages = documentationPages();
    EditorControl editor;
    for (auto _ : state) {
        state.PauseTiming();
        // The conversion overwrites the editor's text, so the HTML is put back and selected again
        // before the clock resumes.
        editor.SetText(pages);
        editor.selectAll();
        state.ResumeTiming();
        // As Convert HTML to Text does: the selection is read inside a step the memory rule let.
        if (!editor.ReplaceSelection(vm::memorybudget::Step::Rewrite,
                                     [](const AskedSelection& selection) { return vm::htmlToText(selection.text()); }))
            state.SkipWithError("the memory rule refused the conversion");
    }
}
BENCHMARK(BM_HtmlToText10MBIntoEditor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Listing10000Files(benchmark::State& state)
{
    const QString root = scratch().filePath("listing");
    // The files are only read, so one set serves every call in the process.
    if (!QDir(root).exists()) {
        for (int d = 0; d < 500; ++d) {
            // Twenty folders share a parent, which makes 25 parents: d = 45 gives d2/s45. With 20
            // files in each of the 500, that is 10,000.
            const QString folder = QString("%1/d%2/s%3").arg(root).arg(d / 20).arg(d);
            QDir().mkpath(folder);
            for (int f = 0; f < 20; ++f)
                writeFile(QString("%1/file%2.htm").arg(folder).arg(f), "x");
        }
    }
    EditorControl editor;
    for (auto _ : state) {
        vm::DirListing listing;
        QString error;
        vm::BuildDirListing(root, true, &listing, &error);
        editor.SetText(vm::listingText(listing));
    }
}
BENCHMARK(BM_Listing10000Files)->Unit(benchmark::kMillisecond)->Iterations(3);

}
