#pragma once

#include "platform/text/memorybudget.h"
#include "utilities/replaceinfile.h"
#include "utilities/searchfoldertree.h"

#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <atomic>

namespace vm {

// What a search has to tell the window since it last asked.
struct SearchNews {
    QStringList found;
    QStringList problems;   // "path: reason", binary files included
    int unreadable = 0;     // files and folders that could not be read (binary ones not counted)
    QString current;
};

// A search on its own thread. The window collects the news on a timer, so a fast walk never
// floods the interface.
class SearchRun : public QThread, private FindSink {
    Q_OBJECT
public:
    SearchRun(const QString& folder, bool subfolders, const QString& text, int compareMode, const QString& filter,
              QObject* parent = nullptr);
    SearchNews takeNews();
    void stop() { m_stop = true; }
    bool stopped() const { return m_stop; }
    QString error() const { return m_error; }

protected:
    void run() override;

private:
    void processing(const QString& path) override;
    void found(const QString& path) override;
    void skipped(const QString& path, const QString& reason, bool binary) override;

    QString m_folder, m_text, m_filter, m_error;
    bool m_subfolders;
    int m_compareMode;
    std::atomic<bool> m_stop{false};
    QMutex m_mutex;
    SearchNews m_news;
};

// One file of a replace run that could not be changed.
struct ReplaceProblem {
    QString name;
    QString reason;
};

struct ReplaceNews {
    int done = 0;
    QString current;
    QList<ReplaceProblem> problems;
    QStringList written;
};

// A replace run over a fixed list of files, on its own thread.
class ReplaceRun : public QThread {
    Q_OBJECT
public:
    // refused: files that must not be changed (open with unsaved changes), by path. The options'
    // mayWrite is the run's own (Stop and Skip).
    ReplaceRun(const QStringList& paths, const QString& search, const QString& replacement,
               const ReplaceOptions& options, const QSet<QString>& refused, QObject* parent = nullptr);
    ReplaceNews takeNews();
    void stop() { m_stop = true; }
    void skip() { m_skip = true; }
    bool stopped() const { return m_stop; }

protected:
    void run() override;

private:
    QStringList m_paths;
    QString m_search, m_replacement;
    ReplaceOptions m_options;
    QSet<QString> m_refused;
    // Each file asks the memory rule on the worker, with the open pages' later steps taken here.
    memorybudget::OpenPagesTaken m_pages{kLargestTextFile};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_skip{false};
    QMutex m_mutex;
    ReplaceNews m_news;
};

}
