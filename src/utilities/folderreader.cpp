/*
 * Reads one directory through the POSIX calls into a sorted list of entries, and picks names from
 * it by filter. A single entry that fails becomes a problem line and the reading goes on; a
 * failure of the directory itself makes the whole read fail.
 */
#include "utilities/folderreader.h"

#include "platform/files/failure.h"
#include "utilities/namefilter.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace vm {

namespace {

QDateTime localTime(const struct stat& st)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

FolderEntry::Kind kindOf(mode_t mode, bool link)
{
    if (S_ISREG(mode))
        return link ? FolderEntry::Kind::LinkToFile : FolderEntry::Kind::File;
    if (S_ISDIR(mode))
        return link ? FolderEntry::Kind::LinkToFolder : FolderEntry::Kind::Folder;
    return FolderEntry::Kind::Other;
}

bool lessByName(const FolderEntry& a, const FolderEntry& b)
{
    const int c = a.name.compare(b.name, Qt::CaseInsensitive);
    // "README" and "Readme" are equal without case, so the exact comparison decides. This gives
    // them a fixed order, which std::sort alone would not promise.
    return c != 0 ? c < 0 : a.name < b.name;
}

}

QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool readFolder(const QString& folder, FolderContents* out, QString* error, FolderDetail detail)
{
    out->entries.clear();
    out->problems.clear();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        // The text is made before close, which may change errno.
        if (error)
            *error = vm::errnoText(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // After fdopendir the stream owns the descriptor, so closedir releases both. The descriptor
    // must not be closed separately and stays usable for fstatat until the return.
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    for (;;) {
        // readdir leaves errno alone at the end: an entry's failure must not look like the folder's.
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d)
            break;
        const QByteArray raw(d->d_name);
        // This also drops "." and "..", which would lead a tree walk back into the same folder or
        // its parent.
        if (raw.startsWith('.'))
            continue;
        FolderEntry entry;
        entry.name = QFile::decodeName(raw);
        // A name that does not convert back to the same bytes could not be used to reach the file
        // later.
        if (QFile::encodeName(entry.name) != raw) {
            out->problems << entry.name + QStringLiteral(": the name is not valid in the system's encoding");
            continue;
        }
        // The listing's own type is enough for files and special entries. Folders still need their
        // device and inode, links their target's kind, and some file systems report no type at
        // all.
        if (detail == FolderDetail::Kinds && d->d_type != DT_UNKNOWN && d->d_type != DT_DIR && d->d_type != DT_LNK) {
            entry.kind = d->d_type == DT_REG ? FolderEntry::Kind::File : FolderEntry::Kind::Other;
            out->entries << entry;
            continue;
        }
        struct stat st {};
        if (::fstatat(fd, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            out->problems << entry.name + QStringLiteral(": ") + vm::errnoText(errno);
            continue;
        }
        const bool link = S_ISLNK(st.st_mode);
        if (link) {
            struct stat target {};
            // A dangling link has no target to show or read.
            if (::fstatat(fd, raw.constData(), &target, 0) != 0)
                target.st_mode = 0;
            else
                st = target;
            // Mode 0 is neither a file nor a folder, so a dangling link ends up as Other.
            if (!target.st_mode)
                st.st_mode = 0;
        }
        entry.kind = kindOf(st.st_mode, link);
        if (detail == FolderDetail::Full) {
            entry.size = st.st_size;
            entry.modified = localTime(st);
        }
        entry.device = st.st_dev;
        entry.inode = st.st_ino;
        out->entries << entry;
    }
    // The loop ends with errno still 0 at the end of the folder and non-zero when readdir failed.
    // In the second case the entries read so far stay in the output, unsorted.
    if (errno != 0) {
        if (error)
            *error = vm::errnoText(errno);
        return false;
    }
    std::sort(out->entries.begin(), out->entries.end(), lessByName);
    return true;
}

MatchingNames matchingNames(const QString& folder, const QString& filter)
{
    FolderContents contents;
    QString error;
    MatchingNames names;
    if (!readFolder(folder, &contents, &error))
        return names;
    const QStringList patterns = filterPatterns(filter);
    for (const FolderEntry& e : contents.entries) {
        // Folders, links to folders and special entries get no list and are dropped.
        QStringList* list = e.kind == FolderEntry::Kind::File         ? &names.files
                            : e.kind == FolderEntry::Kind::LinkToFile ? &names.links
                                                                      : nullptr;
        if (list && nameMatchesPatterns(e.name, patterns))
            *list << e.name;
    }
    return names;
}

QStringList matchingFileNames(const QString& folder, const QString& filter)
{
    return matchingNames(folder, filter).files;
}

}
