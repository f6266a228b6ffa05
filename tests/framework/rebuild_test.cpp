/*
 * Tests how a logic rebuilds the parts that listen to it. A part registers a callback under an id
 * with an owner object; update only notes ids, and the callbacks run when the event loop turns,
 * which drain does by hand. So each test registers, requests, drains and then counts. Owners and
 * logics are destroyed between a request and its delivery to show that the callback is then left
 * out.
 */
#include "core/framework/base_logic.h"
#include "support/async_wait.h"
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <map>

namespace {

class Logic : public framework::ScreenLogic<framework::BaseModel> {};

// Counts rebuilds by id. The callbacks point into this object and are tied to owner, its own
// member, so they end together with the counts they write to.
struct Parts {
    QObject owner;
    std::map<QString, int> builds;
    void listenTo(Logic& logic, const QString& id)
    {
        logic.listen(id, &owner, [this, id] { ++builds[id]; });
    }
};

void drain() { QCoreApplication::processEvents(); }

TEST(Rebuild, RequestsWithinOneTurnRebuildEachPartOnce)
{
    Logic logic;
    Parts p;
    for (const char* id : {"project_view_id", "edit_view_id", "command_view_id"})
        p.listenTo(logic, id);

    logic.update({"project_view_id"});
    logic.update({"project_view_id", "edit_view_id"});
    logic.update({"project_view_id"});
    EXPECT_TRUE(p.builds.empty()); // nothing rebuilds inside the requesting step
    drain();
    EXPECT_EQ(p.builds["project_view_id"], 1);
    EXPECT_EQ(p.builds["edit_view_id"], 1);
    // Looking up an id that was never built inserts a zero, so this reads 0 for a part nobody
    // asked for.
    EXPECT_EQ(p.builds["command_view_id"], 0);

    logic.update({"edit_view_id"});
    drain();
    EXPECT_EQ(p.builds["edit_view_id"], 2); // a later turn rebuilds again
}

TEST(Rebuild, UpdateWithoutIdsRebuildsEveryPartOnce)
{
    Logic logic;
    Parts p;
    p.listenTo(logic, "a");
    p.listenTo(logic, "b");
    p.listenTo(logic, ""); // a part with no id of its own
    // The named request and the one for all parts fall in the same turn and must merge: "a" is
    // built once, not twice.
    logic.update({"a"});
    logic.update();
    drain();
    EXPECT_EQ(p.builds["a"], 1);
    EXPECT_EQ(p.builds["b"], 1);
    EXPECT_EQ(p.builds[""], 1);
}

TEST(Rebuild, PartsOfAViewThatWentAreSkipped)
{
    Logic logic;
    int kept = 0;
    QObject keeper;
    auto gone = std::make_unique<QObject>();
    int removed = 0;
    logic.listen("42", gone.get(), [&] { ++removed; });
    logic.listen("42", &keeper, [&] { ++kept; });
    logic.update({"42"});
    // The owner goes after the request and before delivery, so the check for a living owner has to
    // be made when the callbacks run.
    gone.reset();
    drain();
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(kept, 1);
}

TEST(Rebuild, APartMayDropAnotherWhileRebuilding)
{
    Logic logic;
    QObject first;
    auto second = std::make_unique<QObject>();
    int secondBuilds = 0;
    // The first callback destroys the owner of the second in the middle of the round. The round
    // must look at each owner just before its call, as a check made once at the start would still
    // run the second.
    logic.listen("x", &first, [&] { second.reset(); });
    logic.listen("x", second.get(), [&] { ++secondBuilds; });
    logic.update({"x"});
    drain();
    EXPECT_EQ(secondBuilds, 0);
}

TEST(Rebuild, PendingRequestsGoWithTheLogic)
{
    int builds = 0;
    QObject owner;
    {
        Logic logic;
        logic.listen("a", &owner, [&] { ++builds; });
        // The request is still queued when the logic is destroyed, while owner lives on; the
        // logic's own end must cancel it.
        logic.update({"a"});
    }
    drain();
    EXPECT_EQ(builds, 0);
}

} // namespace

TEST(Rebuild, APartOfManyIdsSeesEachTurnsIdsOnceAfterTheSingleParts)
{
    Logic logic;
    std::vector<std::pair<QSet<QString>, bool>> turns;
    std::vector<QString> order;
    auto owner = std::make_unique<QObject>();
    logic.listen("a", owner.get(), [&] { order.push_back("a"); });
    // This kind of part hears of ids that no single part listens to, such as "42", and the flag
    // tells it that all parts were asked for.
    logic.listenIds(owner.get(), [&](const QSet<QString>& ids, bool all) {
        order.push_back("ids");
        turns.push_back({ids, all});
    });
    // Two requests in one turn arrive as one call with the joined set of a, 42 and 43.
    logic.update({"a", "42"});
    logic.update({"43"});
    drain();
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].first, (QSet<QString>{"a", "42", "43"}));
    EXPECT_FALSE(turns[0].second);
    EXPECT_EQ(order, (std::vector<QString>{"a", "ids"}));
    logic.update();
    drain();
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_TRUE(turns[1].second);
    owner.reset(); // the part goes with its owner
    logic.update({"44"});
    drain();
    EXPECT_EQ(turns.size(), 2u);
}
