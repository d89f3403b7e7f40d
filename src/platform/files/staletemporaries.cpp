/*
 * Deletes leftover hidden temporaries from one folder by turning each entry name back into the
 * name of the file it was made for and looking that up in the wanted set. The path overload only
 * opens the folder and passes its descriptor to the other, which does the work and leaves closing
 * to its caller. The public name test uses the same parsing, so both agree on what a temporary is.
 */
#include "platform/files/staletemporaries.h"

#include "platform/files/folderentries.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

namespace {
const QByteArray kMark = ".velmorane-";

bool isTemporarySuffix(const QByteArray& suffix)
{
    if (suffix == "part")
        return true;
    if (suffix.size() != 6)
        return false;
    for (char c : suffix)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The name of the file a temporary was made for, or nothing.
QByteArray ownerName(const QByteArray& entry)
{
    // The last mark counts, so an owner whose own name holds the mark stays whole. In
    // ".a.txt.velmorane-Ab12Cd" the mark is at 6 and the owner is the 5 characters from 1,
    // "a.txt"; an index below 2 would leave no owner.
    const qsizetype at = entry.lastIndexOf(kMark);
    if (!entry.startsWith('.') || at < 2 || !isTemporarySuffix(entry.mid(at + kMark.size())))
        return {};
    return entry.mid(1, at - 1);
}
}

bool isTemporaryName(const QByteArray& name)
{
    return !ownerName(name).isEmpty();
}

QByteArray randomTemporarySuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, 'X');
    // sizeof counts the closing NUL: 63 - 1 = 62, so the index runs from 0 to 61.
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

void removeStaleTemporaries(int folderFd, const QSet<QString>& names)
{
    if (names.isEmpty() || folderFd < 0)
        return;
    QSet<QByteArray> wanted;
    for (const QString& name : names)
        wanted.insert(QFile::encodeName(name));
    QList<QByteArray> stale;
    for (const QByteArray& name : folderEntryNames(folderFd)) {
        if (const QByteArray owner = ownerName(name); !owner.isEmpty() && wanted.contains(owner))
            stale.append(name);
    }
    for (const QByteArray& name : std::as_const(stale)) {
        struct stat st {};
        // A link is judged itself, not by its target, so it is no regular file and stays.
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid())
            ::unlinkat(folderFd, name.constData(), 0);
    }
}

void removeStaleTemporaries(const QString& folder, const QSet<QString>& names)
{
    if (names.isEmpty())
        return;
    // Everything relative to the one folder opened, whatever its path comes to name meanwhile.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    removeStaleTemporaries(dirFd, names);
    ::close(dirFd);
}

}
