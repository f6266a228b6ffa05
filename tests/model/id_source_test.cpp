#include "core/model/id_source.h"
#include "core/model/device.h"
#include "core/model/widget_node.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

using namespace model;

namespace {

TEST(IdSourceTest, IdsArePositiveWithinRangeAndNeverUsedTwice)
{
    // Raw numbers folded into 1..2^31-1: 0 and the range's end both map inside it.
    std::deque<quint32> raw{0, 0x7FFFFFFE, 0xFFFFFFFF, 41, 41, 99};
    IdSource source([&] {
        const quint32 v = raw.front();
        raw.pop_front();
        return v;
    });
    source.markUsed(42); // 41 folds to 42: already used by the project
    source.markUsed(QStringLiteral("not a number"));
    source.markUsed(0);
    std::vector<qint64> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(source.next());
    EXPECT_EQ(ids, (std::vector<qint64>{1, IdSource::kMaxId, 2}));
    EXPECT_EQ(source.next(), 100); // 41 -> 42 taken twice, then 99 -> 100
}

TEST(IdSourceTest, NewRecordsTakeDistinctIdsInRange)
{
    std::set<qint64> seen;
    for (int i = 0; i < 200; ++i) {
        const qint64 node = WidgetNode(WidgetType::text).id;
        const qint64 device = Device().id.toLongLong();
        for (qint64 id : {node, device}) {
            EXPECT_GE(id, 1);
            EXPECT_LE(id, IdSource::kMaxId);
            EXPECT_TRUE(seen.insert(id).second);
        }
    }
}

} // namespace

namespace {

// A project's ids come in runs and are marked all at once, many times over as projects open: every
// one stays marked through the table's growth and no new id repeats one.
TEST(IdSourceTest, MarkedRunsStayUsedThroughGrowth)
{
    quint32 next = 0;
    IdSource source([&] { return next++ % 70000; });
    std::vector<qint64> run;
    for (qint64 id = 1; id <= 50000; ++id)
        run.push_back(id);
    source.markUsedAll(run);
    source.markUsedAll(run);
    for (qint64 id = 1000000; id < 1010000; ++id)
        source.markUsed(id);
    for (const qint64 id : {qint64(1), qint64(25000), qint64(50000), qint64(1000000), qint64(1009999)})
        EXPECT_TRUE(source.isUsed(id)) << id;
    EXPECT_FALSE(source.isUsed(50001));
    EXPECT_FALSE(source.isUsed(0));
    EXPECT_FALSE(source.isUsed(IdSource::kMaxId + 1));
    std::set<qint64> fresh;
    for (int i = 0; i < 20000; ++i) {
        const qint64 id = source.next();
        EXPECT_GT(id, 50000);
        EXPECT_TRUE(fresh.insert(id).second);
    }
    EXPECT_TRUE(source.isUsed(*fresh.begin()));
}

} // namespace
