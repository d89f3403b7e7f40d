#pragma once

#include <QString>
#include <atomic>

namespace vm {

// What a search reports, from the thread it runs on.
class FindSink {
public:
    virtual ~FindSink() = default;
    virtual void processing(const QString& path) = 0;
    virtual void found(const QString& path) = 0;
    // A file or folder that could not be searched; binary files are only noted.
    virtual void skipped(const QString& path, const QString& reason, bool binary) = 0;
};

// Compare modes of the search: 0 exact, 1 letter case ignored.
enum CompareMode { CompareExact = 0, CompareIgnoreCase = 1 };

// Searches the files of folder that match filter (and of its subfolders when asked), depth
// first and post-order: subfolders from the last to the first, then the folder's own files
// from the last to the first. Dot entries, links met inside the tree and anything but regular
// files are left out; the start folder may itself be a link. Files are read on a small pool
// of threads while the results reach the sink in walk order. An unreadable file or folder is
// reported and the walk goes on. Returns false when the start folder cannot be read (error set).
bool SearchFolderTree(const QString& folder, bool includeSubfolders, const QString& text, int compareMode,
                      const QString& filter, FindSink& sink, const std::atomic<bool>& stop, QString* error = nullptr);

}
