#include "settings/hotkeys.h"

#include "editor/editorglobals.h"
#include "platform/store/registrystore.h"
#include "settings/clsregistryroutines.h"

#include <QCoreApplication>

namespace {
const QString kKeyPath = QStringLiteral("Software\\Tessaro\\HotKeys");
const QString kValue = QStringLiteral("HotKeys");

vm::clsRegistryRoutines hotKeysKey()
{
    vm::clsRegistryRoutines reg;
    reg.setHKey(vm::HKEY_CURRENT_USER);
    reg.setKeyRoot(kKeyPath);
    return reg;
}
}

bool CreateNewKey(quint32 root, const QString& path)
{
    return vm::RegistryStore::instance().createKey(root, path);
}

bool SaveHotKeys(QString* error)
{
    EditorGlobals& globals = EditorGlobals::instance();
    // The table as it is now, the seven commands' bindings included.
    const QByteArray table = globals.GetHotKeyTable();
    globals.unbindUnboundEditorCommands();
    CreateNewKey(vm::HKEY_CURRENT_USER, kKeyPath);
    // One write over the old value: a failure leaves the previous table stored.
    vm::clsRegistryRoutines reg = hotKeysKey();
    if (!reg.SetRegistryValue(kValue, table, vm::REG_BINARY)) {
        if (error)
            *error = QCoreApplication::translate("HotKeys", "The key table could not be stored: %1")
                         .arg(vm::RegistryStore::instance().lastError());
        return false;
    }
    globals.lastInstalledTable = table;
    return true;
}

bool LoadHotKeys(QString* error)
{
    EditorGlobals& globals = EditorGlobals::instance();
    vm::clsRegistryRoutines reg = hotKeysKey();
    const QByteArray stored = reg.GetRegistryValue(kValue, QByteArray(1, '\0')).toByteArray();
    // Nothing stored, a one-byte value, or the table already installed this run: keep the
    // running table with this session's macros and unbindings.
    if (stored.size() < 2 || stored == globals.lastInstalledTable)
        return true;
    QString reason;
    if (!globals.SetHotKeyTable(stored, &reason)) {
        if (error)
            *error = QCoreApplication::translate("HotKeys", "The stored key table was not installed: %1").arg(reason);
        return false;
    }
    globals.lastInstalledTable = stored;
    globals.unbindUnboundEditorCommands();
    return true;
}
