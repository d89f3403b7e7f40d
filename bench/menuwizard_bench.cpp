// Menu wizard timings on a menu of 30 top items x 15 level-1 items x 5 level-2 items: all
// eight texts of the file set, and a whole Generate (eight files and eleven picture copies)
// into a folder in /dev/shm when it exists. (The item script itself: menumodel_bench.)
#include "platform/system/shellfiles.h"
#include "platform/windows/dialogservice.h"
#include "wizards/menu/menufiles.h"
#include "wizards/menu/menugeneration.h"
#include "wizards/menu/menumodel.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace vm::menu;

namespace {

// Gives 30 top items, 450 on level 1 and 2,250 on level 2: 2,730 nodes in all.
MenuModel bigModel()
{
    MenuModel model;
    for (int top = 1; top <= 30; ++top) {
        QVector<MenuRow> rows;
        for (int i = 1; i <= 15; ++i)
            rows.append({QStringLiteral("Item %1.%2").arg(top).arg(i), QStringLiteral("page%1_%2.htm").arg(top).arg(i)});
        model.addTopItem(QStringLiteral("Top %1").arg(top), QStringLiteral("top%1.htm").arg(top), rows);
    }
    // The ids are gathered before any submenu is added, because SB2Menu changes the model and the
    // loop above must not walk a node list that is growing.
    QVector<int> level1;
    for (const MenuNode& node : model.nodes())
        if (node.kind == MenuNodeKind::Level1)
            level1.append(node.id);
    for (const int id : level1) {
        QVector<MenuRow> rows;
        // The parent's id goes into each name, so the 2,250 entries all differ.
        for (int i = 1; i <= 5; ++i)
            rows.append({QStringLiteral("Sub %1.%2").arg(id).arg(i), QStringLiteral("sub%1_%2.htm").arg(id).arg(i)});
        model.SB2Menu(id, rows);
    }
    return model;
}

MenuState bigState()
{
    // Built on the first call and kept, so later benchmarks reuse the model; the script and the
    // top rows are still derived on each call.
    static const MenuModel model = bigModel();
    MenuState state;
    state.itemScript = model.PisiScript();
    state.topItems = model.topRows();
    return state;
}

void BM_AllEightTexts(benchmark::State& st)
{
    // Prepared outside the loop, so the making of the item script is not in the time.
    const MenuState state = bigState();
    qint64 bytes = 0;
    for (auto _ : st) {
        const auto files = menuFileSet(state, QStringLiteral("index"));
        // Reset on each pass, so the counter reports the size of one file set and not a sum over
        // the passes.
        bytes = 0;
        for (const MenuFile& file : *files)
            bytes += file.bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    st.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_AllEightTexts)->Unit(benchmark::kMillisecond);

// Answers the page name prompt; no other dialog may come.
class NameAnswer : public vm::DialogService {
public:
    vm::MsgAnswer message(QWidget*, const vm::MessageRequest& request) override
    {
        // qFatal ends the program, so an unforeseen question stops the run visibly instead of
        // being answered, and no return value is needed.
        qFatal("unexpected message: %s", qPrintable(request.text));
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override
    {
        // The same name on each pass, in the same folder, means that from the second pass on the
        // files of the previous one are already there.
        return QStringLiteral("index");
    }
    // This and the answers below return an empty or negative result at once and open no window.
    vm::FileDialogResult openFile(QWidget*, const vm::FileDialogRequest&) override { return {}; }
    vm::FileDialogResult saveFile(QWidget*, const vm::FileDialogRequest&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(QWidget*, const QColor&, const QString&) override { return std::nullopt; }
    std::optional<QFont> font(QWidget*, const QFont&, const QString&) override { return std::nullopt; }
    bool print(QWidget*, QPrinter&) override { return false; }
    bool pageSetup(QWidget*, QPrinter&) override { return false; }
};

void BM_GenerateWithPictures(benchmark::State& st)
{
    // VM_DATA_DIR must be defined by the build as a string literal, since it is joined to
    // "/images" at compile time.
    vm::setLibraryImageFolder(QStringLiteral(VM_DATA_DIR "/images"));
    // /dev/shm is held in memory on Linux, which keeps disk speed out of the figure. QTemporaryDir
    // replaces the XXXXXX with characters that make the name unique.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/menuwizard-XXXXXX")
                                                                    : QDir::tempPath() + QStringLiteral("/menuwizard-XXXXXX");
    QTemporaryDir dir(base);
    const MenuState state = bigState();
    NameAnswer answers;
    // The service is registered by address and `answers` is a local object, so the registration
    // has to be undone before this function returns.
    vm::setDialogs(&answers);
    MenuGeneration generation;
    for (auto _ : st) {
        if (!generation.generate(state, dir.path()))
            st.SkipWithError("generate failed");
    }
    vm::setDialogs(nullptr);
}
BENCHMARK(BM_GenerateWithPictures)->Unit(benchmark::kMillisecond);

} // namespace
