/*
 * Carries the editors' key table between EditorGlobals, which holds the one in use, and a file.
 * Saving takes the table from there and loading hands the file's bytes back to it for checking.
 * Failures come back as false, with the reason written through error when the caller passed a
 * pointer.
 */
#include "document/hotkeyfile.h"
#include "platform/files/regularfile.h"

#include "editor/editorglobals.h"
#include "platform/files/paths.h"
#include "platform/text/textfile.h"

#include <QDir>
#include <QFile>

namespace {
// Far above any real table: a larger file is not one.
constexpr qint64 kMaximumTableSize = 4 * 1024 * 1024;
}

QString hotKeyFilePath()
{
    return QDir(vm::paths::dataDir()).filePath(QStringLiteral("data/hotkeys.dhk"));
}

bool SaveHotKeyFile(const QString& path, QString* error)
{
    // mkpath also succeeds when the folder already exists, so only a real failure ends the save
    // here.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder of %1.").arg(path);
        return false;
    }
    return vm::textfile::writeAs(vm::writers::Writer::HotKeys, path, EditorGlobals::instance().GetHotKeyTable(), QString(), error);
}

bool LoadHotKeyFile(const QString& path, QString* error)
{
    QFile file;
    if (QString why; !vm::regularfile::openForReading(&file, path, &why)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, why);
        return false;
    }
    // Checked before readAll, so an oversized file is refused without being read into memory. A
    // file of exactly 4194304 bytes still passes.
    if (file.size() > kMaximumTableSize) {
        if (error)
            *error = QStringLiteral("%1 is not a key table.").arg(path);
        return false;
    }
    const QByteArray table = file.readAll();
    QString reason;
    if (!EditorGlobals::instance().SetHotKeyTable(table, &reason)) {
        if (error)
            *error = QStringLiteral("%1 is not a key table: %2").arg(path, reason);
        return false;
    }
    // Has to follow the installation: a table just read can bind the menu keys again, which would
    // undo an earlier call.
    EditorGlobals::instance().unbindUnboundEditorCommands();
    return true;
}
