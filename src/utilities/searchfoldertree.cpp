/*
 * Gathers the matching files of a folder tree into one flat list, then looks for the text in them
 * on up to four threads. The walk ends before the first file is searched, and its order is the
 * order of the reports. The calling thread makes the sink calls itself, so the sink needs no
 * locking of its own. The stop flag is polled in the walk, in the workers and between reports.
 */
#include "utilities/searchfoldertree.h"

#include "platform/system/threadstart.h"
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
    // Device and inode of the folders met so far. Entries are not removed, so a folder that shows
    // up at two places is searched only at the first.
    QSet<QPair<quint64, quint64>> visited;
    QStringList files;   // in the order their results are reported
};

// Recursing before adding its own files gives the post-order. With entries a/, b/, x, y read in
// that order, the list gets b's files, a's files, y, x.
void walkFolder(Walk& walk, const QString& folder)
{
    if (walk.stop.load())
        return;
    FolderContents contents;
    QString error;
    if (!readFolder(folder, &contents, &error, FolderDetail::Kinds)) {
        walk.sink.skipped(folder, error, false);
        return;
    }
    // The folder was read in spite of these, so its entries are still walked.
    for (const QString& problem : contents.problems)
        walk.sink.skipped(folder, problem, false);
    if (walk.subfolders) {
        for (auto it = contents.entries.crbegin(); it != contents.entries.crend(); ++it) {
            if (it->kind != FolderEntry::Kind::Folder)
                continue;
            // A bind mount can bring a folder back inside itself.
            if (walk.visited.contains({it->device, it->inode}))
                continue;
            // Must come before the recursion, or a folder mounted inside itself would not be
            // recognised there.
            walk.visited.insert({it->device, it->inode});
            walkFolder(walk, childPath(folder, it->name));
        }
    }
    for (auto it = contents.entries.crbegin(); it != contents.entries.crend(); ++it)
        if (it->kind == FolderEntry::Kind::File && nameMatchesPatterns(it->name, walk.patterns))
            walk.files << childPath(folder, it->name);
}

// Searches the files on a few threads; the caller's thread hands the results on in order.
// The threads take the files in runs, so that they meet the caller's thread once a run.
void searchFiles(const QStringList& files, const QString& text, bool matchCase, FindSink& sink,
                 const std::atomic<bool>& stop)
{
    constexpr qsizetype kRun = 32;
    // Rounded up: 70 files make (70 + 31) / 32 = 3 runs, the last holding files 64 to 69.
    const qsizetype runs = (files.size() + kRun - 1) / kRun;
    // Sized once, so the workers can write to separate elements without a lock.
    std::vector<FileSearchResult> results(size_t(files.size()));
    std::vector<char> ready(size_t(runs), 0);   // under the mutex, as is awaited
    qsizetype awaited = -1;
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<qsizetype> next{0};
    const FileTextSearch prepared(text, matchCase);
    auto work = [&] {
        FileTextSearch search(prepared);
        for (qsizetype run = next++; run < runs; run = next++) {
            const qsizetype end = std::min(files.size(), (run + 1) * kRun);
            // After a stop the rest is marked without reading, yet the run still becomes ready, so
            // a waiting caller is released.
            for (qsizetype i = run * kRun; i < end; ++i)
                results[size_t(i)] = stop.load() ? FileSearchResult{FileSearchResult::Outcome::Stopped, {}}
                                                 : search.search(files.at(i), &stop);
            bool wake;
            {
                std::lock_guard lock(mutex);
                ready[size_t(run)] = 1;
                // The caller sets awaited and tests ready under this same mutex, so either it sees
                // the run ready or this thread sees it waiting; no wake-up is lost.
                wake = awaited == run;
            }
            if (wake)
                done.notify_one();
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown.
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads));
    for (int t = 0; t < std::min<qsizetype>(threads, runs); ++t) {
        std::thread helper;
        if (!startThread(&helper, work, nullptr))
            break;   // the system has no more threads to give: search on those there are
        pool.push_back(std::move(helper));
    }
    if (pool.empty())
        work();   // not even one: this thread searches all, then reports
    for (qsizetype run = 0; run < runs && !stop.load(); ++run) {
        {
            std::unique_lock lock(mutex);
            awaited = run;
            done.wait(lock, [&] { return ready[size_t(run)] != 0; });
            awaited = -1;
        }
        const qsizetype end = std::min(files.size(), (run + 1) * kRun);
        for (qsizetype i = run * kRun; i < end; ++i) {
            if (stop.load())
                break;
            // Read without the lock: the worker filled the whole run before it set ready under the
            // mutex.
            const FileSearchResult& r = results[size_t(i)];
            sink.processing(files.at(i));
            switch (r.outcome) {
            case FileSearchResult::Outcome::Match: sink.found(files.at(i)); break;
            case FileSearchResult::Outcome::Binary: sink.skipped(files.at(i), r.reason, true); break;
            case FileSearchResult::Outcome::Unreadable: sink.skipped(files.at(i), r.reason, false); break;
            case FileSearchResult::Outcome::NoMatch:
            case FileSearchResult::Outcome::Stopped: break;
            }
        }
    }
    // The workers use this function's locals by reference, so they must end before it returns,
    // also after a stop.
    for (std::thread& t : pool)
        t.join();
}

}

bool SearchFolderTree(const QString& folder, bool includeSubfolders, const QString& text, int compareMode,
                      const QString& filter, FindSink& sink, const std::atomic<bool>& stop, QString* error)
{
    // Read only to learn whether the start folder can be read; walkFolder reads it again. Later
    // failures go to the sink and the result stays true, as it does after a stop.
    FolderContents probe;
    QString reason;
    if (!readFolder(folder, &probe, &reason, FolderDetail::Kinds)) {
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
