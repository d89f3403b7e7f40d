/*
 * Keeps the recent-files list in the settings store and reads the list of external programs from
 * it. Adding or moving a path reads the numbered slots as they stand, lets the pure rules of
 * recentlist work out the new order, and writes back just the slots that differ. After the writes
 * the notifier's signal goes out, so a listener that reloads the list sees the new values.
 */
#include "document/recentfiles.h"

#include "document/recentlist.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

namespace {
QString recentName(int n) { return vm::reg::RecentPrefix + QString::number(n); }

QString readRecent(int n)
{
    return vm::GetRegSetting(vm::reg::App, vm::reg::SectionRecentFiles, recentName(n), QString()).toString();
}

void storeRecent(const QStringList& before, const QStringList& after)
{
    if (before == after)
        return;
    // Slots count from 1 and list entries from 0; value() gives an empty string past the end. With
    // a, b, c stored, moving b to the top writes slots 1 and 2 and leaves slot 3 alone.
    for (int n = 1; n <= kRecentFileCount; ++n) {
        const QString value = after.value(n - 1);
        if (!value.isEmpty()) {
            if (before.value(n - 1) != value)
                vm::SaveRegSetting(vm::reg::App, vm::reg::SectionRecentFiles, recentName(n), value);
        } else if (!readRecent(n).isEmpty()) {
            // Compacting leaves old values behind at the end: slots a, empty, b become a, b, so
            // slot 2 is written and slot 3 deleted.
            vm::DeleteRegSetting(vm::reg::App, vm::reg::SectionRecentFiles, recentName(n));
        }
    }
    emit RecentFilesNotifier::instance().changed();
}

// The stored values in place (gaps kept), so a compacted list rewrites what moved.
QStringList storedSlots()
{
    QStringList out;
    for (int n = 1; n <= kRecentFileCount; ++n)
        out << readRecent(n);
    return out;
}
}

QStringList LoadRecentFiles()
{
    return recentListCleaned(storedSlots());
}

void AddRecentFile(const QString& path)
{
    const QStringList before = storedSlots();
    storeRecent(before, recentListAdd(before, path));
}

void MoveRecentFileToTop(const QString& path)
{
    const QStringList before = storedSlots();
    storeRecent(before, recentListMoveToTop(before, path));
}

RecentFilesNotifier& RecentFilesNotifier::instance()
{
    static RecentFilesNotifier notifier;
    return notifier;
}

QList<ProgramEntry> LoadProgramsList()
{
    QList<ProgramEntry> out;
    // No upper limit: a pair numbered 3 is not reached when pair 2 lacks its path.
    for (int i = 1;; ++i) {
        const QString name = vm::GetRegSetting(vm::reg::App, vm::reg::SectionPrograms,
                                               vm::reg::ProgramNamePrefix + QString::number(i), QString()).toString();
        const QString path = vm::GetRegSetting(vm::reg::App, vm::reg::SectionPrograms,
                                               vm::reg::ProgramPathPrefix + QString::number(i), QString()).toString();
        if (name.isEmpty() || path.isEmpty())
            break;
        out.append({name, path});
    }
    return out;
}

QList<ProgramEntry> AddProgramToList(QList<ProgramEntry> list, const QString& name, const QString& path)
{
    list.append({name, path});
    return list;
}
