#pragma once
// Runs a coroutine task to its end on the event loop, for tests that drive the logics directly.
#include "support/async_wait.h"

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace qvtest {

// The task's result, or nothing (and a failed expectation) when it did not end in time.
template <class T>
std::optional<T> awaitResult(QCoro::Task<T>&& task, int timeoutMs = 5000)
{
    std::optional<T> result;
    auto runner = [&]() -> QCoro::Task<> { result = co_await std::move(task); };
    auto t = runner();
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, timeoutMs));
    return result;
}

// Whether the task ended in time; a failed expectation when not.
inline bool awaitDone(QCoro::Task<>&& task, int timeoutMs = 5000)
{
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        co_await std::move(task);
        done = true;
    };
    auto t = runner();
    EXPECT_TRUE(waitUntil([&] { return done; }, timeoutMs));
    return done;
}

} // namespace qvtest
