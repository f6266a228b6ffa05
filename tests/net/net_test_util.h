#pragma once
#include "support/async_wait.h"

#include <QObject>
#include <QTimer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace qvtest {

// Runs a task on the event loop until it completes or the time runs out.
template <typename T>
std::optional<T> runTask(QCoro::Task<T>&& task, int timeoutMs = 5000)
{
    std::optional<T> out;
    QObject context;
    QCoro::connect(std::move(task), &context, [&out](T value) { out = std::move(value); });
    waitUntil([&out] { return out.has_value(); }, timeoutMs);
    return out;
}

inline bool runTask(QCoro::Task<>&& task, int timeoutMs = 5000)
{
    bool done = false;
    QObject context;
    QCoro::connect(std::move(task), &context, [&done] { done = true; });
    waitUntil([&done] { return done; }, timeoutMs);
    return done;
}

// Runs the task to its end; `marked` tells whether a timer of `markMs`, started with it, fired
// before the task ended (timers of one loop fire in the order of their deadlines). A time-out is
// shown to be kept so, by the order of two events, not by a reading of the clock.
template <typename T>
std::optional<T> runMarked(QCoro::Task<T>&& task, int markMs, bool& marked, int timeoutMs = 5000)
{
    std::optional<T> result;
    marked = false;
    QTimer mark;
    mark.setSingleShot(true);
    mark.setTimerType(Qt::PreciseTimer);
    QObject::connect(&mark, &QTimer::timeout, [&] { marked = !result.has_value(); });
    mark.start(markMs);
    QObject context;
    QCoro::connect(std::move(task), &context, [&](T r) { result = std::move(r); });
    waitUntil([&] { return result.has_value(); }, timeoutMs);
    return result;
}

} // namespace qvtest
