/*
 * Checks how a dragged or resized widget sticks to the coordinates of other points, and which
 * guides are laid. In the drag tests the node is moved first and searchAlignLine() then gets the
 * step; it may pull the node on or hold it back, and it writes guides into project.alignLines, one
 * list per corner. Those guides are state between calls, since a corner is held on its guide, so
 * loops that start afresh empty them. The last test compares indexed candidates with a plain scan.
 */
#include "core/edit/align_snapper.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using edit::AlignSnapper;
using edit::directionOf;
using edit::TranslateDirection;
using model::AlignDirection;
using model::Location;
using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

// create() takes width, height, x and y, so the node covers x 100 to 180 and y 200 to 240.
struct SnapFixture : ::testing::Test {
    Project project{QStringLiteral("P"), 1000, 600, 0, QString(), QString()};
    WidgetNodePtr page = project.widgetNodeList.front();
    WidgetNodePtr node = WidgetNode::create(WidgetType::text, 80, 40, 100, 200);
};

} // namespace

// The larger of |x| and |y| decides, with y growing downwards: (-2, 1) is left, (1, 3) is down.
// Equal sizes, as in (3, -3), have no direction.
TEST(GroupGeometry, DirectionFollowsTheDominantAxisAndTiesGiveNone)
{
    struct Case {
        QPointF move;
        std::optional<TranslateDirection> expected;
    } cases[] = {
        {{1, 0}, TranslateDirection::right}, {{-2, 1}, TranslateDirection::left}, {{0.4, 0.1}, TranslateDirection::right},
        {{1, 3}, TranslateDirection::down},  {{0, -1}, TranslateDirection::up},   {{3, -3}, std::nullopt},
        {{0, 0}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(directionOf(c.move), c.expected) << c.move.x() << "," << c.move.y();
}

TEST(GroupGeometry, BoundingBoxAndRounding)
{
    std::vector<WidgetNodePtr> set{WidgetNode::create(WidgetType::text, 10, 10, 5, 50),
                                   WidgetNode::create(WidgetType::text, 30, 5, 20, 40)};
    // The boxes span x 5 to 15 and 20 to 50, y 50 to 60 and 40 to 45. Together the corner is (5,
    // 40), the width 50 - 5 = 45 and the height 60 - 40 = 20.
    EXPECT_EQ(edit::groupTopLeft(set), QPointF(5, 40));
    EXPECT_EQ(edit::groupWidth(set), 45);
    EXPECT_EQ(edit::groupHeight(set), 20);
    EXPECT_EQ(edit::roundHalfAway(2.5), 3);
    EXPECT_EQ(edit::roundHalfAway(-2.5), -3);
    EXPECT_EQ(edit::roundHalfAway(0.4), 0);
}

TEST_F(SnapFixture, MovingRightAdsorbsOnlyCandidatesAheadWithinThree)
{
    // The node started at x 100 and was moved 1 to the right by the caller.
    struct Case {
        double candidateX;
        double expectedX;
    } cases[] = {{103, 103}, {104, 104}, {105, 101}, {98, 101}, {101, 101}};
    // From x 101 the candidate 103 is 2 ahead and 104 is 3 ahead, so both pull; 105 is 4 ahead and
    // 98 lies behind, so the node stays at 101.
    for (const auto& c : cases) {
        node->x = 101;
        project.alignLines = {};
        AlignSnapper::searchAlignLine(project, *page, {1, 0}, {{c.candidateX, 500}}, node.get());
        EXPECT_EQ(node->x, c.expectedX) << "candidate at " << c.candidateX;
        EXPECT_FALSE(project.isSnapping);
    }
}

TEST_F(SnapFixture, OnlyTheFirstCornerInOrderAdsorbs)
{
    node->x = 101; // top-right corner at 181
    // Both corners have a candidate ahead: 182 is 1 from the top-right, 103 is 2 from the
    // top-left. Corner order decides, not the distance or the order of the list.
    AlignSnapper::searchAlignLine(project, *page, {1, 0}, {{182, 500}, {103, 500}}, node.get());
    EXPECT_EQ(node->x, 103); // the top-left corner's pull wins, the top-right one is not applied on top
}

TEST_F(SnapFixture, CornerStaysOnItsGuideUntilAStepOfThree)
{
    // The guide lies at x 100. Steps of 2 either way are taken back to 100, while a step of 3
    // breaks loose and leaves the node at 103.
    for (auto [step, expected] : {std::pair{2.0, 100.0}, {3.0, 103.0}, {-2.0, 100.0}}) {
        node->x = 100;
        project.alignLines = {};
        const std::vector<QPointF> candidates{{100, 400}};
        AlignSnapper::searchAlignLine(project, *page, {0, 1}, candidates, node.get()); // lays the guide
        ASSERT_EQ(project.alignLines[0].size(), 1u);
        ASSERT_EQ(project.alignLines[0][0].direction, AlignDirection::vertical);
        node->x += step;
        AlignSnapper::searchAlignLine(project, *page, {step, 0}, candidates, node.get());
        EXPECT_EQ(node->x, expected) << "step " << step;
    }
}

TEST_F(SnapFixture, GuidesOnlyForExactlyEqualCoordinatesNearestFirstOnTie)
{
    // Corners of the node: (100,200) (180,200) (180,240) (100,240).
    const std::vector<QPointF> candidates{{300, 200}, {40, 200}, {160, 200}, {40, 240.5}, {100, 900}, {100, 260}};
    AlignSnapper::searchAlignLine(project, *page, {-1, 0}, candidates, node.get()); // nothing within reach
    ASSERT_EQ(node->x, 100);
    // The lists follow the corner order given above: 0 is (100, 200), 2 is (180, 240), 3 is (100,
    // 240).
    const auto& tl = project.alignLines[0];
    ASSERT_EQ(tl.size(), 2u);
    EXPECT_EQ(tl[0].direction, AlignDirection::horizontal);
    EXPECT_EQ(tl[0].points, (std::vector<QPointF>{{100, 200}, {40, 200}})); // 60 away, as (160, 200), but listed first
    EXPECT_EQ(tl[1].direction, AlignDirection::vertical);
    EXPECT_EQ(tl[1].points, (std::vector<QPointF>{{100, 200}, {100, 260}}));
    EXPECT_TRUE(project.alignLines[2].empty()); // (180,240): 240.5 is no match
    const auto& bl = project.alignLines[3];
    ASSERT_EQ(bl.size(), 1u);
    EXPECT_EQ(bl[0].points.back(), QPointF(100, 260));

    // An equal-magnitude step changes nothing, the guides included.
    const auto before = project.alignLines;
    // A fresh search without candidates would leave no guides, so finding the same number shows
    // that the call ended before touching them.
    AlignSnapper::searchAlignLine(project, *page, {2, -2}, {}, node.get());
    EXPECT_EQ(project.alignLines[0].size(), before[0].size());
    EXPECT_EQ(node->x, 100);
}

TEST_F(SnapFixture, GuidesOfAContainerChildAreInPageCoordinates)
{
    auto container = WidgetNode::create(WidgetType::container, 300, 300, 50, 60);
    auto child = WidgetNode::create(WidgetType::text, 80, 40, 10, 0);
    // The candidate is given in the container's coordinates, like the child's own position. Adding
    // the container's (50, 60) turns the child's (10, 0) into (60, 60) and the candidate (200, 0)
    // into (250, 60).
    AlignSnapper::searchAlignLine(project, *container, {0, 1}, {{200, 0}}, child.get());
    ASSERT_EQ(project.alignLines[0].size(), 1u);
    EXPECT_EQ(project.alignLines[0][0].points.front(), QPointF(60, 60));
    EXPECT_EQ(project.alignLines[0][0].points.back(), QPointF(250, 60));
}

TEST_F(SnapFixture, ResizeAdsorbsThroughTheDraggedHandleAndKeepsSizeAboveZero)
{
    // Right handle dragged right: a candidate 2 right of the left edge still pulls, the width grows.
    AlignSnapper::searchAlignLine(project, *page, {1, 0}, {{102, 999}}, node.get(), Location::centerRight);
    EXPECT_EQ(node->x, 100);
    // The pull is 102 - 100 = 2, and the handle turns it into width: 80 + 2 = 82.
    EXPECT_EQ(node->width, 82);

    struct Case {
        Location handle;
        QPointF offset;
        double x, y;
        int w, h;
    } cases[] = {
        {Location::topCenter, {0, -3}, 100, 197, 80, 43}, {Location::centerLeft, {2, 0}, 102, 200, 78, 40},
        {Location::bottomCenter, {0, 2.5}, 100, 200, 80, 43}, {Location::topCenter, {0, 40}, 100, 200, 80, 40},
        {Location::centerRight, {-80, 0}, 100, 200, 80, 40},  {Location::topRight, {5, 5}, 100, 200, 80, 40},
    };
    // Top and left handles move their edge and change the size the other way: -3 on top gives y
    // 197 and height 43. A height of 42.5 rounds to 43. A step that would bring a side to 0, like
    // 40 down on a height of 40, leaves the node as it was, and so does the topRight handle.
    for (const auto& c : cases) {
        auto n = WidgetNode::create(WidgetType::text, 80, 40, 100, 200);
        AlignSnapper::changSize(n.get(), c.handle, c.offset);
        EXPECT_EQ(std::tuple(n->x, n->y, n->width, n->height), std::tuple(c.x, c.y, c.w, c.h));
    }
}

TEST_F(SnapFixture, MultiSelectionSnapsItsBoundingBoxAndNeedsTwoMembers)
{
    auto a = WidgetNode::create(WidgetType::text, 50, 50, 101, 0);
    auto b = WidgetNode::create(WidgetType::text, 50, 50, 200, 100);
    project.widgetGroup = {a};
    AlignSnapper::searchAlignLine(project, *page, {1, 0}, {{103, 900}}, nullptr);
    EXPECT_EQ(a->x, 101);
    EXPECT_TRUE(AlignSnapper::getCornerOffsets(project, nullptr).empty());

    // The shared box starts at x 101, so 103 pulls by 2 and both members move by that, 101 to 103
    // and 200 to 202, which keeps their distance.
    project.widgetGroup = {a, b};
    AlignSnapper::searchAlignLine(project, *page, {1, 0}, {{103, 900}}, nullptr);
    EXPECT_EQ(a->x, 103);
    EXPECT_EQ(b->x, 202);
    AlignSnapper::clearAlignLine(project);
    for (const auto& l : project.alignLines)
        EXPECT_TRUE(l.empty());
}

TEST(AlignCandidates, IndexedAnswersAreTheScansAnswersTiesIncluded)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 60);
    for (int round = 0; round < 200; ++round) {
        std::vector<QPointF> points;
        const int n = 1 + round % 40;
        for (int i = 0; i < n; ++i)
            points.emplace_back(coord(rng) / 2.0, coord(rng) / 2.0); // halves: many equal coordinates
        const edit::AlignCandidates index(points);
        for (int q = 0; q < 20; ++q) {
            const QPointF c(coord(rng) / 2.0, coord(rng) / 2.0);
            for (auto d : {edit::TranslateDirection::left, edit::TranslateDirection::right, edit::TranslateDirection::up,
                           edit::TranslateDirection::down}) {
                // The scan, as the snapping step does it.
                model::Project a(QStringLiteral("A"), 100, 100, 0, QString(), QString());
                // adsorbZone() can move the node it is given, so the scan and the index each work
                // on their own project and node.
                model::Project b(QStringLiteral("B"), 100, 100, 0, QString(), QString());
                auto na = model::WidgetNode::create(model::WidgetType::text, 10, 10, c.x(), c.y());
                auto nb = model::WidgetNode::create(model::WidgetType::text, 10, 10, c.x(), c.y());
                const bool sa = edit::AlignSnapper::adsorbZone(a, d, c, points, std::nullopt, na.get());
                const bool sb = edit::AlignSnapper::adsorbZone(b, d, c, index, std::nullopt, nb.get());
                ASSERT_EQ(sa, sb);
                ASSERT_EQ(QPointF(na->x, na->y), QPointF(nb->x, nb->y));
            }
            const auto page = model::WidgetNode::create(model::WidgetType::page, 100, 100);
            const auto scan = edit::AlignSnapper::getAlignLine(*page, c, points);
            const auto fast = edit::AlignSnapper::getAlignLine(*page, c, index);
            ASSERT_EQ(scan.size(), fast.size());
            for (size_t i = 0; i < scan.size(); ++i) {
                EXPECT_EQ(scan[i].direction, fast[i].direction);
                EXPECT_EQ(scan[i].points, fast[i].points);
            }
            // The same point object on a tie: the first in list order.
            if (const QPointF* y = index.sameY(c)) {
                const auto first = std::find_if(points.begin(), points.end(), [&](const QPointF& p) {
                    return p.y() == c.y() && std::abs(p.x() - c.x()) == std::abs(y->x() - c.x());
                });
                // sameY() points into index.points(), which keeps the list's order, so the
                // distance is a list position and tells equal points apart.
                EXPECT_EQ(std::distance(points.begin(), first), std::distance(index.points().data(), y));
            }
        }
    }
}
