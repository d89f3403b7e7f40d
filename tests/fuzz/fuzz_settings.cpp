// Any bytes as a settings file: the store starts, and every key and value it lists can be read.
#include "fuzzinput.h"
#include "platform/store/registrystore.h"
#include "platform/windows/dialogservice.h"

#include <QCoreApplication>

namespace {
// Messages about a broken file are answered at once.
class SilentDialogs : public vm::DialogService {
public:
    // No override here opens a window or waits, so a load that raises a question cannot stall the
    // run; the ones below give an empty or false result.
    vm::MsgAnswer message(QWidget*, const vm::MessageRequest&) override { return vm::MsgAnswer::OK; }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    vm::FileDialogResult openFile(QWidget*, const vm::FileDialogRequest&) override { return {}; }
    vm::FileDialogResult saveFile(QWidget*, const vm::FileDialogRequest&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(QWidget*, const QColor&, const QString&) override { return {}; }
    std::optional<QFont> font(QWidget*, const QFont&, const QString&) override { return {}; }
    bool print(QWidget*, QPrinter&) override { return false; }
    bool pageSetup(QWidget*, QPrinter&) override { return false; }
};

// Checks depth first that what the store lists agrees with what it finds: a listed name without a
// value, or a listed key that does not exist, aborts and so counts as a crash.
void walk(const vm::RegistryStore& store, const QString& path, int depth)
{
    // The root is depth 0; the cap bounds the recursion however deeply the input nests its keys.
    if (depth > 64)
        return;
    for (const QString& name : store.valueNames(vm::HKEY_LOCAL_MACHINE, path))
        if (!store.value(vm::HKEY_LOCAL_MACHINE, path, name))
            std::abort();
    for (const QString& key : store.subKeyNames(vm::HKEY_LOCAL_MACHINE, path)) {
        // The root is the empty path, so its children get no leading backslash: "A", then "A\B".
        const QString child = path.isEmpty() ? key : path + QLatin1Char('\\') + key;
        if (!store.keyExists(vm::HKEY_LOCAL_MACHINE, child))
            std::abort();
        walk(store, child, depth + 1);
    }
}

QTemporaryDir* folder;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static SilentDialogs dialogs;
    // Set before the first input builds a store; the object is static because its address is used
    // after this function returns.
    vm::setDialogs(&dialogs);
    static QTemporaryDir dir;
    folder = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The read-only system file goes through the same loader and is never moved aside.
    const QString path = writeFuzzInput(*folder, "system.json", data, size);
    // A new store for each input. The harness writes nothing to the first path, so the fuzzed
    // bytes come in through the second alone.
    const vm::RegistryStore store(folder->filePath(QStringLiteral("absent.json")), path);
    walk(store, QString(), 0);
    return 0;
}
