/*
 * Runs a folder search and a replace over a list of files, each on its own thread, and reports
 * progress through a news record guarded by a mutex. The worker adds to the record, and takeNews
 * moves it out and leaves a fresh one, so each path or problem is handed over once. The counts are
 * running totals and are carried over instead.
 */
#include "utilities/fileruns.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vm {

SearchRun::SearchRun(const QString& folder, bool subfolders, const QString& text, int compareMode,
                     const QString& filter, QObject* parent)
    : QThread(parent)
    , m_folder(folder)
    , m_text(text)
    , m_filter(filter)
    , m_subfolders(subfolders)
    , m_compareMode(compareMode)
{
}

SearchNews SearchRun::takeNews()
{
    QMutexLocker lock(&m_mutex);
    SearchNews news = std::move(m_news);
    m_news = SearchNews();
    // After news with 2 unreadable items, one more failure makes the next news say 3, not 1. The
    // current path is not carried over, so it is empty when nothing new was begun.
    m_news.unreadable = news.unreadable;
    return news;
}

void SearchRun::run()
{
    QString error;
    // The error is written without the mutex, so it should be read only once the thread has
    // finished.
    if (!SearchFolderTree(m_folder, m_subfolders, m_text, m_compareMode, m_filter, *this, m_stop, &error))
        m_error = error;
}

void SearchRun::processing(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_news.current = path;
}

void SearchRun::found(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_news.found << path;
}

void SearchRun::skipped(const QString& path, const QString& reason, bool binary)
{
    QMutexLocker lock(&m_mutex);
    m_news.problems << path + QStringLiteral(": ") + reason;
    if (!binary)
        ++m_news.unreadable;
}

ReplaceRun::ReplaceRun(const QStringList& paths, const QString& search, const QString& replacement,
                       const ReplaceOptions& options, const QSet<QString>& refused, QObject* parent)
    : QThread(parent)
    , m_paths(paths)
    , m_search(search)
    , m_replacement(replacement)
    , m_options(options)
    , m_refused(refused)
{
}

ReplaceNews ReplaceRun::takeNews()
{
    QMutexLocker lock(&m_mutex);
    ReplaceNews news = std::move(m_news);
    m_news = ReplaceNews();
    m_news.done = news.done;
    return news;
}

void ReplaceRun::run()
{
    const memorybudget::OpenPagesTaken::Counted pages(m_pages);
    ReplaceOptions options = m_options;
    // Stop and Skip leave the current file alone unless its write has begun.
    options.mayWrite = [this] { return !m_stop && !m_skip; };
    // Files are written in batches: one sync makes a batch durable before any file takes its
    // name, and the news tells them written only then.
    constexpr qsizetype kBatch = 512;
    ReplaceBatch batch(options);
    // Every reported file counts as done, whatever its result. A cancelled one is listed as
    // skipped only if the run goes on; after Stop it is counted without a message.
    auto report = [this](const QString& path, const ReplaceResult& result) {
        const QString name = QFileInfo(path).fileName();
        QMutexLocker lock(&m_mutex);
        ++m_news.done;
        if (result.written)
            m_news.written << path;
        else if (!result.error.isEmpty())
            m_news.problems << ReplaceProblem{name, result.error};
        else if (result.cancelled && !m_stop)
            m_news.problems << ReplaceProblem{name, QStringLiteral("File skipped.")};
    };
    auto flush = [&] {
        for (const auto& [path, result] : batch.flush())
            report(path, result);
    };
    for (const QString& path : std::as_const(m_paths)) {
        if (m_stop)
            break;
        {
            QMutexLocker lock(&m_mutex);
            m_news.current = QFileInfo(path).fileName();
        }
        ReplaceResult result;
        bool staged = false;
        if (m_refused.contains(path))
            result.error = QCoreApplication::translate("ReplaceRun", "open with unsaved changes");
        else
            staged = batch.add(path, m_search, m_replacement, &result);
        // A staged file has no final result yet and is reported by the flush. One that was
        // refused, failed or needed no staging is reported at once.
        if (!staged)
            report(path, result);
        // A Skip counts for the file under way (or the next one, when it came between two).
        m_skip = false;
        // With 1000 staged files, one flush comes at 512 and the other 488 wait for the flush
        // after the loop.
        if (batch.pending() >= kBatch)
            flush();
    }
    // Stop leaves the files not yet written alone, staged ones included.
    if (!m_stop) {
        flush();
        return;
    }
    // The discarded files are reported as cancelled, so the done count still covers them.
    ReplaceResult stopped;
    stopped.cancelled = true;
    for (const QString& path : batch.discardAll())
        report(path, stopped);
}

}
