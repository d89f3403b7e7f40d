#include "proofing/xml/xmlworker.h"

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
    Worker()
    {
        xmlInitParser(); // once, before any thread parses
        m_thread = std::thread([this] { loop(); });
    }
    // A function-local static: destroyed at exit before the shared libraries' own clean-up.
    ~Worker()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void post(std::function<void()> task)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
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
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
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

void runOnXmlWorker(std::function<void()> task) { worker().post(std::move(task)); }

bool xmlWorkerStopping() { return worker().stopping(); }

}
