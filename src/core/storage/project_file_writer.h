#pragma once
#include "core/model/project.h"
#include "core/storage/storage_result.h"

#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace storage {

// The queue of each project file. Writes of one file run one at a time, in the order they were
// asked for: a write asked for while one runs waits, and waiting writes fold into the newest, so
// only the latest state is written next. Each write runs its worker on a pool thread, then its
// `written` step on the UI thread before anyone waiting hears of it. One file has one queue
// whichever writer asks, so two writers of one file still write it in order. Runs on the UI
// thread; every wait is an await, never a nested loop. The stages a save runs through it are
// ProjectSaver's (project_saver.h).
class ProjectFileWriter {
public:
    struct Outcome {
        // Of the write that gave the file its present content: this one's, or that of the newer
        // write it folded into.
        FileResult result;
        // The state that write wrote and the caller's tag for it (0 when nothing was written).
        std::shared_ptr<const model::Project> written;
        quint64 tag = 0;
    };

    // The worker's part of one write, on a pool thread: the file at `path` made to hold `project`.
    using Worker = std::function<FileResult(const QString& path, const model::Project& project)>;
    // What follows a write that succeeded, on the UI thread.
    using Written = std::function<void(const QString& path)>;
    // What a write waits for, in its place in the queue, before its worker begins; writes asked
    // for after it still wait for it.
    using Start = std::function<QCoro::Task<>()>;

    ProjectFileWriter(Worker worker, Written written);

    // Writes `project` (a copy that nothing changes any more) to the file at `path`; completes once
    // the file holds it or a newer state asked for after it. `tag` is handed back with the state
    // the file then holds, so the caller can tell whether that is its present one. The writer may
    // go before the write ends: the write keeps what it needs. With `start`, the worker begins once
    // that has completed.
    QCoro::Task<Outcome> write(QString path, std::shared_ptr<const model::Project> project, quint64 tag,
                               Start start = {}) const;

    // Whether any project file is being written or waits to be.
    static bool busy();
    // Completes once no write of any project file runs or waits (at once when none does).
    static QCoro::Task<> settled();

private:
    Worker m_worker;
    Written m_written;
};

} // namespace storage
