/*
 * Runs queued tasks one after another on a single background thread. Posting adds a task under the
 * mutex and wakes the loop, which takes it out and runs it with the mutex released. At exit the
 * static worker's destructor sets the stop flag and joins the thread once the queue is empty.
 */
#include "proofing/xml/xmlworker.h"

#include "platform/system/threadstart.h"

#include <libxml/parser.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vm::proofing {

namespace {

class Worker {
public:
    // Done before the worker thread can exist, so its tasks find libxml2 ready.
    Worker() { readyLibxml(); }
    // A function-local static: destroyed at exit before the shared libraries' own clean-up.
    ~Worker()
    {
        {
            const std::lock_guard lock(m_mutex);
            // Set under the mutex; otherwise the loop could test the flag, miss the notification
            // and sleep on, blocking the join.
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    // The thread starts with the first task; one that could not start is tried again with the next.
    bool post(std::function<void()> task, QString* error)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_thread.joinable() && !startThread(&m_thread, [this] { loop(); }, error))
                return false;
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
        return true;
    }

    bool stopping() const { return m_stopping; }

private:
    void loop()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
                // An empty queue here means stopping; tasks still queued at exit run first.
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            // Called without the lock, so other threads, or the task itself, can post meanwhile.
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

Worker& worker()
{
    static Worker instance;
    return instance;
}

} // namespace

void readyLibxml()
{
    static const bool ready = [] {
        xmlInitParser();
        return true;
    }();
    Q_UNUSED(ready);
}

bool runOnXmlWorker(std::function<void()> task, QString* error) { return worker().post(std::move(task), error); }

bool xmlWorkerStopping() { return worker().stopping(); }

}
