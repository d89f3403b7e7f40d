/*
 * Each rule works on a cleaned copy of the list and returns it, so the caller's list stays
 * untouched.
 */
#include "document/recentlist.h"

QStringList recentListCleaned(const QStringList& list)
{
    QStringList out;
    for (const QString& entry : list) {
        if (!entry.isEmpty() && out.size() < kRecentFileCount)
            out << entry;
    }
    return out;
}

QStringList recentListMoveToTop(const QStringList& list, const QString& path)
{
    QStringList out = recentListCleaned(list);
    const qsizetype at = out.indexOf(path);
    // indexOf gives -1 for an unlisted path and 0 for one already first; neither needs a move.
    if (path.isEmpty() || at <= 0)
        return out;
    out.move(at, 0);
    return out;
}

QStringList recentListAdd(const QStringList& list, const QString& path)
{
    QStringList out = recentListCleaned(list);
    if (path.isEmpty())
        return out;
    if (out.contains(path))
        return recentListMoveToTop(out, path);
    out.prepend(path);
    // The cleaned list holds eight at most, so one entry goes at most.
    while (out.size() > kRecentFileCount)
        out.removeLast();
    return out;
}
