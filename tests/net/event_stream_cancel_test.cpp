/*
 * Checks that cancelling an EventStream silences it for both kinds of consumer: a listener gets
 * neither events nor the close callback, and a coroutine awaiting next() resumes with an empty
 * optional.
 */
#include "core/net/event_stream.h"

#include "net_test_util.h"

#include <gtest/gtest.h>

using net::EventStream;

TEST(EventStreamCancel, DropsQueuedAndLaterEventsAndNeverCallsBack)
{
    auto stream = std::make_shared<EventStream<int>>();
    int events = 0;
    int closes = 0;
    stream->push(1);
    stream->listen([&](const int&) { ++events; }, [&] { ++closes; });
    stream->cancel();
    stream->push(2);
    stream->close();
    // Whatever the stream would deliver is queued: emptying the queue delivers it.
    qvtest::drainEvents();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(stream->isCancelled());
    EXPECT_TRUE(stream->isClosed());
    EXPECT_FALSE(stream->hasPending());
}

TEST(EventStreamCancel, EndsAnAwaitingReader)
{
    auto stream = std::make_shared<EventStream<int>>();
    bool ended = false;
    // Starts with a value, so finding it empty at the end proves that next() assigned it.
    std::optional<int> got = 7;
    // Parameters are kept in the coroutine frame, so the suspended reader holds its own share of
    // the stream.
    auto reader = [](std::shared_ptr<EventStream<int>> s, bool* ended, std::optional<int>* got) -> QCoro::Task<> {
        *got = co_await s->next();
        *ended = true;
    };
    auto task = reader(stream, &ended, &got);
    stream->cancel();
    EXPECT_TRUE(qvtest::waitUntil([&] { return ended; }, 1000));
    EXPECT_FALSE(got.has_value());
}
