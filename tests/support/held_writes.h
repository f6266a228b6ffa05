#pragma once
// Project-file writes that a test holds on their worker: the saver is given worker(), which counts
// every write, stops the one the test chose at a gate until the test opens it, and then writes as
// the program does. Two saves overlap because the test holds one, not because one of them sleeps.
#include "core/storage/project_saver.h"
#include "support/worker_gate.h"

#include <QString>
#include <memory>
#include <mutex>

namespace qvtest {

class HeldWrites {
public:
    HeldWrites() = default;
    // A write still held goes on when the test ends.
    ~HeldWrites() { release(); }
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    // For the saver's constructor. It may run after the test has gone: it keeps its own state.
    storage::ProjectFileWriter::Worker worker() const
    {
        return [state = m_state](const QString& path, const model::Project& project) {
            std::shared_ptr<WorkerGate> gate;
            {
                const std::lock_guard lock(state->mutex);
                const int number = ++state->writes;
                if (state->file.isEmpty() ? number == state->number : path == state->file)
                    gate = state->gate;
            }
            if (gate)
                gate->pass();
            return storage::ProjectSaver::encodeAndWrite(path, project);
        };
    }

    // The write with this 1-based number, counted from now on, waits at a new gate; or, with a
    // file's path, every write of that file does. An earlier gate opens.
    WorkerGate& hold(int number, const QString& file = {})
    {
        const std::lock_guard lock(m_state->mutex);
        if (m_state->gate)
            m_state->gate->open();
        m_state->gate = std::make_shared<WorkerGate>();
        m_state->number = number;
        m_state->file = file;
        m_state->writes = 0;
        return *m_state->gate;
    }
    // Opens the present gate, if any.
    void release()
    {
        const std::lock_guard lock(m_state->mutex);
        if (m_state->gate)
            m_state->gate->open();
    }
    // The writes since the last hold (or since the start).
    int writes() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->writes;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::shared_ptr<WorkerGate> gate;
        int number = 0;
        QString file;
        int writes = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace qvtest
