#pragma once
// A gate a worker thread stops at until the test opens it: the test sees when the worker has
// arrived, and decides when it goes on, so two pieces of work overlap because the test holds one,
// not because one of them sleeps.
#include <condition_variable>
#include <mutex>

namespace qvtest {

class WorkerGate {
public:
    // On the worker: says it has arrived, then waits until the gate is open.
    void pass()
    {
        std::unique_lock lock(m_mutex);
        m_reached = true;
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Lets every worker at the gate, and every later one, go on.
    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    bool reached() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reached;
    }
    bool isOpen() const
    {
        const std::lock_guard lock(m_mutex);
        return m_open;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_open = false;
};

} // namespace qvtest
