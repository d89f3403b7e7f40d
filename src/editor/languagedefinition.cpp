/*
 * Turns LF-joined text into entries, keeping blank ones except at the end.
 */
#include "editor/languagedefinition.h"

QStringList splitLanguageList(const QString& list)
{
    QStringList entries = list.split(QLatin1Char('\n'));
    // Empty text splits into one empty entry, so it ends up with none.
    if (!entries.isEmpty() && entries.constLast().isEmpty())
        entries.removeLast();
    return entries;
}
