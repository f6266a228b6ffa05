/*
 * Alternates a wait for idleness with a drain of queued events, until a drain leaves nothing
 * running.
 */
#include "idle_work.h"

#include "core/storage/project_file_writer.h"
#include "support/async_wait.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <QThreadPool>

namespace qvtest {

namespace {

bool nothingRuns()
{
    return QThreadPool::globalInstance()->activeThreadCount() == 0 && !storage::ProjectFileWriter::busy();
}

} // namespace

bool waitForIdleWork(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Later rounds get only what is left: after 3000 of 10000 ms, 7000.
        if (!runLoopUntil(nothingRuns, int(std::max<qint64>(0, deadline.remainingTime()))))
            return false;
        drainEvents();
        if (nothingRuns())
            return true;
    }
}

} // namespace qvtest
