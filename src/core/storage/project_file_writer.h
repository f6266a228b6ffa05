#pragma once
#include "core/model/project.h"
#include "core/storage/storage_result.h"

#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace storage {

// The one writer of each project file. Writes of one file run one at a time, in the order they
// were asked for: a write asked for while one runs waits, and waiting writes fold into the newest,
// so only the latest state is written next. Each write serialises and encrypts on a worker,
// replaces the file as a whole (QSaveFile: a crash leaves the old file or the new one, never a
// mix), and then puts the file at the end of the recent list, before anyone waiting hears of it.
// Runs on the UI thread; every wait is an await, never a nested loop.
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

    // Writes `project` (a copy that nothing changes any more) to its file; completes once the
    // file holds it or a newer state asked for after it. `tag` is handed back with the state
    // the file then holds, so the caller can tell whether that is its present one.
    static QCoro::Task<Outcome> write(std::shared_ptr<const model::Project> project, quint64 tag = 0);

    // Whether any project file is being written or waits to be.
    static bool busy();
    // Completes once no write of any project file runs or waits (at once when none does).
    static QCoro::Task<> settled();

    // For tests: runs on the worker before each write, with the file's path.
    using WorkerHook = std::function<void(const QString& path)>;
    static void setWorkerHook(WorkerHook hook);
};

} // namespace storage
