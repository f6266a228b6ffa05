// Work fanned out over ranges: each index done once, in ranges no longer than asked, and a count
// that fits one range done on the calling thread alone.
#include "core/framework/fan_out.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

TEST(FanOut, EveryIndexIsDoneOnceInRangesOfAtMostThePieceAndSmallWorkStaysOnTheCaller)
{
    struct Case {
        size_t count, piece;
        bool callerOnly;
    };
    for (const Case c : {Case{0, 8, true}, Case{1, 8, true}, Case{8, 8, true}, Case{9, 8, false},
                         Case{1000, 7, false}, Case{5, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.count << " by " << c.piece);
        std::vector<std::atomic<int>> done(c.count);
        std::mutex guard;
        std::vector<QThread*> threads;
        size_t longest = 0;
        framework::fanOut(c.count, c.piece, [&](size_t begin, size_t end) {
            ASSERT_LT(begin, end);
            ASSERT_LE(end, c.count);
            for (size_t i = begin; i < end; ++i)
                ++done[i];
            const std::lock_guard lock(guard);
            threads.push_back(QThread::currentThread());
            longest = std::max(longest, end - begin);
        });
        for (size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(done[i].load(), 1) << i;
        EXPECT_LE(longest, std::max<size_t>(c.piece, 1));
        if (c.callerOnly)
            for (QThread* t : threads)
                EXPECT_EQ(t, QThread::currentThread());
    }
}
