/*
 * Checks how a gesture tracker carries state across the steps of one drag or resize. A trail sums
 * the displacement of successive follow calls as long as key, handle and node positions match what
 * the previous step left. A recorded gesture runs from the first begin to end, which hands back
 * the boxes from before the edit so the caller can ask whether anything changed. The snapping
 * candidates exist only between those two calls and are reused until the siblings, the moved key
 * or the project number differ.
 */
#include "core/edit/gesture_tracker.h"

#include "core/edit/align_snapper.h"

#include <gtest/gtest.h>

using edit::GestureTracker;
using model::Location;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

WidgetNodePtr box(qint64 id, double x, double y)
{
    auto n = WidgetNode::create(WidgetType::text, 40, 20, x, y);
    n->id = id;
    return n;
}

} // namespace

TEST(GestureTracker, ATrailGoesOnWhileItsNodesLieWhereItLeftThem)
{
    GestureTracker tracker;
    auto a = box(1, 10, 10);
    auto& first = tracker.follow(1, std::nullopt, {a}, {3, 0});
    EXPECT_EQ(first.start.front().x, 10);
    EXPECT_EQ(first.displacement, QPointF(3, 0));
    // The step placed the element; the next step of the same drag adds to the trail.
    a->x = 13;
    // The tracker does not see the move itself, so the caller stores where the step left the
    // nodes. The next follow finds the element at 13 as recorded and adds up: (3, 0) plus (2, 1)
    // gives (5, 1).
    first.placed = GestureTracker::boxesOf({a});
    auto& second = tracker.follow(1, std::nullopt, {a}, {2, 1});
    EXPECT_EQ(second.start.front().x, 10);
    EXPECT_EQ(second.displacement, QPointF(5, 1));

    struct Case {
        const char* what;
        qint64 key;
        std::optional<Location> handle;
        double movedTo; // where something else put the element
    } cases[] = {
        {"moved by something else", 1, std::nullopt, 50},
        {"another element or the multi-selection", -1, std::nullopt, 13},
        {"a resize handle of it", 1, Location::centerRight, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tracker.dropTrail();
        a->x = 13;
        // Each case starts from a placed trail with displacement (1, 0), so wrongly continuing it
        // would give (5, 0) rather than (4, 0). In the last two cases the element stays at 13, so
        // the start position alone could not tell a new trail from the old one.
        tracker.follow(1, std::nullopt, {a}, {1, 0}).placed = GestureTracker::boxesOf({a});
        a->x = c.movedTo;
        auto& trail = tracker.follow(c.key, c.handle, {a}, {4, 0});
        EXPECT_EQ(trail.key, c.key);
        EXPECT_EQ(trail.handle, c.handle);
        EXPECT_EQ(trail.start.front().x, c.movedTo); // from where it is now
        EXPECT_EQ(trail.displacement, QPointF(4, 0));
    }
}

TEST(GestureTracker, AGestureIsRecordedAtItsFirstStepAndEndsOnce)
{
    GestureTracker tracker;
    auto a = box(1, 10, 10), b = box(2, 100, 10);
    EXPECT_FALSE(tracker.active());
    EXPECT_FALSE(tracker.end());

    tracker.begin({a, b}, true, 7);
    EXPECT_TRUE(tracker.active());
    a->x = 30;
    tracker.begin({a}, false, 8); // later steps of the same gesture change nothing
    auto ended = tracker.end();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(tracker.active());
    EXPECT_FALSE(tracker.end());
    EXPECT_TRUE(ended->wasModified);
    EXPECT_EQ(ended->generation, 7u);
    ASSERT_EQ(ended->before.size(), 2u);
    // Still x 10 although the node was at 30 by the end: the box was taken at the first begin.
    EXPECT_EQ(ended->before[0], (GestureTracker::Box{1, 10, 10, 40, 20}));

    // Whether it changed anything: every node back where it began is no change; one moved,
    // resized or gone is.
    std::vector<WidgetNodePtr> live{a, b};
    auto find = [&](qint64 id) -> WidgetNodePtr {
        for (const auto& n : live)
            if (n->id == id)
                return n;
        return nullptr;
    };
    EXPECT_TRUE(ended->changedAny(find));
    a->x = 10;
    EXPECT_FALSE(ended->changedAny(find));
    b->width = 41;
    EXPECT_TRUE(ended->changedAny(find));
    b->width = 40;
    // With b's width restored, only its absence is left to count as a change: find returns null
    // for id 2.
    live.pop_back();
    EXPECT_TRUE(ended->changedAny(find));
}

TEST(GestureTracker, SnappingCandidatesAreIndexedOncePerGestureAndSiblingList)
{
    GestureTracker tracker;
    std::vector<WidgetNodePtr> siblings{box(1, 0, 0), box(2, 100, 0), box(3, 200, 0)};
    EXPECT_EQ(tracker.candidates(siblings, 1, {siblings[0].get()}, 1), nullptr); // no gesture on

    tracker.begin({siblings[0]}, false, 1);
    const auto* first = tracker.candidates(siblings, 1, {siblings[0].get()}, 1);
    ASSERT_TRUE(first);
    std::vector<QPointF> corners;
    edit::AlignSnapper::appendCorners(*siblings[1], corners);
    edit::AlignSnapper::appendCorners(*siblings[2], corners);
    EXPECT_EQ(first->points(), corners); // the moved one is not its own candidate
    // The same list, moved node and project object: what was indexed, whatever is asked to be left out.
    EXPECT_EQ(tracker.candidates(siblings, 1, {}, 1)->points().size(), 8u);

    struct Case {
        const char* what;
        std::function<const edit::AlignCandidates*()> ask;
    } cases[] = {
        {"another moved node", [&] { return tracker.candidates(siblings, -1, {}, 1); }},
        {"another project object", [&] { return tracker.candidates(siblings, 1, {}, 2); }},
        {"a sibling came", [&] {
             siblings.push_back(box(4, 300, 0));
             return tracker.candidates(siblings, 1, {}, 1);
         }},
        {"a snapshot dropped them", [&] {
             tracker.dropCandidates();
             return tracker.candidates(siblings, 1, {}, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the last case would get the 16 points indexed by the case before it, not
        // 12.
        tracker.dropCandidates();
        // Four corners per sibling except the moved one. The third case adds a sibling for good,
        // so it goes from 8 points to 16 and the last from 12 to 16.
        ASSERT_EQ(tracker.candidates(siblings, 1, {siblings[0].get()}, 1)->points().size(), (siblings.size() - 1) * 4);
        const auto* after = c.ask();
        ASSERT_TRUE(after);
        EXPECT_EQ(after->points().size(), siblings.size() * 4); // indexed anew, nothing left out
    }
    tracker.end();
    EXPECT_EQ(tracker.candidates(siblings, 1, {}, 1), nullptr);
}
