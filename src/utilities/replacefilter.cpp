/*
 * Reads and writes the replace page's file filter in the settings store.
 */
#include "utilities/replacefilter.h"

#include "settings/registrylayout.h"
#include "settings/regsettings.h"

namespace vm {

QString ReadReplaceFilter(bool* restored)
{
    // With nothing stored this yields the non-empty default, so *restored is then false.
    const QString stored = GetRegSetting(reg::App, reg::SectionFilter, reg::FilterType, kDefaultReplaceFilter).toString();
    *restored = stored.isEmpty();
    return stored.isEmpty() ? kDefaultReplaceFilter : stored;
}

bool StoreReplaceFilter(const QString& filter)
{
    return SaveRegSetting(reg::App, reg::SectionFilter, reg::FilterType, filter);
}

}
