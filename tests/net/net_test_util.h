#pragma once
#include "support/async_wait.h"

#include <QObject>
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

} // namespace qvtest
