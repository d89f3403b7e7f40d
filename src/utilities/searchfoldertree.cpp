#include "utilities/searchfoldertree.h"

#include "utilities/folderreader.h"
#include "utilities/namefilter.h"
#include "utilities/searchfile.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace vm {

namespace {

struct Walk {
    QStringList patterns;
    bool subfolders = false;
    FindSink& sink;
    const std::atomic<bool>& stop;
    QSet<QPair<quint64, quint64>> visited;
    QStringList files;   // in the order their results are reported
};

void walkFolder(Walk& walk, const QString& folder)
{
    if (walk.stop.load())
        return;
    FolderContents contents;
    QString error;
    if (!readFolder(folder, &contents, &error)) {
        walk.sink.skipped(folder, error, false);
        return;
    }
    for (const QString& problem : contents.problems)
        walk.sink.skipped(folder, problem, false);
    if (walk.subfolders) {
        for (auto it = contents.entries.crbegin(); it != contents.entries.crend(); ++it) {
            if (it->kind != FolderEntry::Kind::Folder)
                continue;
            // A bind mount can bring a folder back inside itself.
            if (walk.visited.contains({it->device, it->inode}))
                continue;
            walk.visited.insert({it->device, it->inode});
            walkFolder(walk, childPath(folder, it->name));
        }
    }
    for (auto it = contents.entries.crbegin(); it != contents.entries.crend(); ++it)
        if (it->kind == FolderEntry::Kind::File && nameMatchesPatterns(it->name, walk.patterns))
            walk.files << childPath(folder, it->name);
}

// Searches the files on a few threads; the caller's thread hands the results on in order.
void searchFiles(const QStringList& files, const QString& text, bool matchCase, FindSink& sink,
                 const std::atomic<bool>& stop)
{
    std::vector<FileSearchResult> results(size_t(files.size()));
    std::vector<char> ready(size_t(files.size()), 0);
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<qsizetype> next{0};
    auto work = [&] {
        for (qsizetype i = next++; i < files.size(); i = next++) {
            FileSearchResult r = stop.load() ? FileSearchResult{FileSearchResult::Outcome::Stopped, {}}
                                             : SearchFileForText(files.at(i), text, matchCase, &stop);
            std::lock_guard lock(mutex);
            results[size_t(i)] = std::move(r);
            ready[size_t(i)] = 1;
            done.notify_all();
        }
    };
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (qsizetype i = 0; i < files.size(); ++i) {
        FileSearchResult r;
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return ready[size_t(i)] != 0; });
            r = results[size_t(i)];
        }
        if (stop.load())
            break;
        sink.processing(files.at(i));
        switch (r.outcome) {
        case FileSearchResult::Outcome::Match: sink.found(files.at(i)); break;
        case FileSearchResult::Outcome::Binary: sink.skipped(files.at(i), r.reason, true); break;
        case FileSearchResult::Outcome::Unreadable: sink.skipped(files.at(i), r.reason, false); break;
        case FileSearchResult::Outcome::NoMatch:
        case FileSearchResult::Outcome::Stopped: break;
        }
    }
    for (std::thread& t : pool)
        t.join();
}

}

bool SearchFolderTree(const QString& folder, bool includeSubfolders, const QString& text, int compareMode,
                      const QString& filter, FindSink& sink, const std::atomic<bool>& stop, QString* error)
{
    FolderContents probe;
    QString reason;
    if (!readFolder(folder, &probe, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    Walk walk{filterPatterns(filter), includeSubfolders, sink, stop, {}, {}};
    // The start folder may be a link; its target is the first folder seen.
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
        walk.visited.insert({quint64(st.st_dev), quint64(st.st_ino)});
    walkFolder(walk, folder);
    searchFiles(walk.files, text, compareMode == CompareExact, sink, stop);
    return true;
}

}
