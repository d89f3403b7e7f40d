/*
 * Keeps the external programs as numbered name and path values, where one number ties a pair
 * together. Saving deletes the old section before writing, so a shorter list leaves no old numbers
 * behind, and both steps share one store batch.
 */
#include "settings/programslist.h"

#include "settings/registrylayout.h"
#include "settings/regsettings.h"

namespace vm {

bool SaveProgramsList(const QStringList& names, const QStringList& paths)
{
    RegistryStore::Batch batch(RegistryStore::instance());
    bool ok = DeleteRegSetting(reg::App, reg::SectionPrograms, QString(), HKEY_CURRENT_USER, reg::PrefixUpper);
    for (int i = 0; i < names.size(); ++i)
        ok = SaveRegSetting(reg::App, reg::SectionPrograms, reg::ProgramNamePrefix + QString::number(i + 1),
                            names.at(i)) && ok;
    for (int i = 0; i < paths.size(); ++i)
        ok = SaveRegSetting(reg::App, reg::SectionPrograms, reg::ProgramPathPrefix + QString::number(i + 1),
                            paths.at(i)) && ok;
    return batch.finish() && ok;
}

QList<StoredProgram> readProgramsList()
{
    QList<StoredProgram> programs;
    for (int n = 1;; ++n) {
        const QString name = GetRegSetting(reg::App, reg::SectionPrograms, reg::ProgramNamePrefix + QString::number(n), QString()).toString();
        const QString path = GetRegSetting(reg::App, reg::SectionPrograms, reg::ProgramPathPrefix + QString::number(n), QString()).toString();
        // The first gap ends the list: with three names but two paths stored, the third path reads
        // as empty and two programs are returned.
        if (name.isEmpty() || path.isEmpty())
            return programs;
        programs << StoredProgram{name, path};
    }
}

}
