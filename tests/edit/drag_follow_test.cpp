// Drags, resizes and group drags follow the pointer across alignment guides: slow pointers leave a
// guide, fast ones do not run ahead, at every zoom.
#include "edit_fixture.h"

using namespace edittest;
using model::Location;

namespace {

enum class Kind { move, rightHandle, group };

struct Segment {
    QPointF step; // screen pixels, as the pointer moves
    int count;
};

struct Case {
    const char* what;
    Kind kind;
    const char* zoom;
    std::vector<Segment> segments;
    std::vector<std::pair<int, double>> checkpoints; // after n steps, where the moving edge is
    double end;
};

class DragFollow : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        load();
    }
    // One pointer step of the gesture, as the canvas hands it over: an element's own drag in
    // page pixels (it lies under the zoom), the frames in screen pixels.
    void step(Kind kind, const WidgetNodePtr& node, QPointF screen)
    {
        switch (kind) {
        case Kind::move: logic->onElementDrag(node->id, screen / logic->viewport().scale()); break;
        case Kind::rightHandle: logic->onResizeHandleDrag(node->id, Location::centerRight, screen); break;
        case Kind::group: logic->onGroupFrameDrag(screen); break;
        }
    }
    static double movingEdge(Kind kind, const WidgetNode& n) { return kind == Kind::rightHandle ? n.x + n.width : n.x; }
};

} // namespace

TEST_F(DragFollow, GesturesLeaveAGuideOnceThePointerIsThreePastItAndEndUnderThePointer)
{
    // The dragged element's left edge (the resized one's right edge) starts at 100 and meets one
    // sibling corner, at x 200, on its way; nothing else lines up with it.
    const Case cases[] = {
        {"slow move", Kind::move, "100%", {{{1, 0}, 150}}, {{96, 196}, {97, 200}, {102, 200}, {103, 203}, {120, 220}}, 250},
        {"slow move at 50%", Kind::move, "50%", {{{1, 0}, 75}}, {{48, 196}, {49, 200}, {51, 200}, {52, 204}}, 250},
        {"slow move at 200%", Kind::move, "200%", {{{1, 0}, 300}},
         {{192, 196}, {193, 200}, {204, 200}, {205, 203}, {231, 216}}, 250},
        // The jump onto the guide stays out of the next step: 232, not 233.
        {"fast move", Kind::move, "100%", {{{33, 0}, 4}}, {{2, 166}, {3, 200}}, 232},
        {"fast move at 200%", Kind::move, "200%", {{{33, 0}, 8}}, {{5, 183}, {6, 200}, {7, 216}}, 232},
        {"fast move at 50%", Kind::move, "50%", {{{16.5, 0}, 4}}, {{3, 200}}, 232},
        {"ends within 3 of a guide", Kind::move, "100%", {{{1, 0}, 98}}, {}, 200},
        {"back within 3 of a guide", Kind::move, "100%", {{{1, 0}, 110}, {{-1, 0}, 9}}, {{110, 210}, {116, 204}, {117, 200}}, 200},
        {"slow right handle", Kind::rightHandle, "100%", {{{1, 0}, 100}}, {{46, 196}, {47, 200}, {52, 200}, {53, 203}}, 250},
        {"slow right handle at 50%", Kind::rightHandle, "50%", {{{1, 0}, 50}}, {{24, 200}, {26, 200}, {27, 204}}, 250},
        {"slow right handle at 200%", Kind::rightHandle, "200%", {{{1, 0}, 200}},
         {{93, 196}, {94, 200}, {105, 200}, {106, 203}}, 250},
        {"fast right handle", Kind::rightHandle, "100%", {{{49, 0}, 2}}, {{1, 200}}, 248},
        {"slow group", Kind::group, "100%", {{{1, 0}, 150}}, {{96, 196}, {97, 200}, {102, 200}, {103, 203}}, 250},
        {"slow group at 200%", Kind::group, "200%", {{{1, 0}, 300}}, {{193, 200}, {204, 200}, {205, 203}}, 250},
        {"fast group", Kind::group, "100%", {{{33, 0}, 4}}, {{3, 200}}, 232},
    };
    for (const auto& c : cases) {
        page()->children.clear();
        add(page(), WidgetType::text, 200, 0, 80, 40); // corners at x 200 and 280, far above
        WidgetNodePtr a = c.kind == Kind::rightHandle ? add(page(), WidgetType::image, 50, 300, 100, 40)
                                                      : add(page(), WidgetType::image, 100, 300, 200, 40);
        if (c.kind == Kind::group) {
            auto b = add(page(), WidgetType::image, 100, 400, 200, 40);
            logic->selectNode(a);
            logic->ctrlSelectNode(b);
        }
        logic->viewport().chooseZoom(QString::fromLatin1(c.zoom));
        int n = 0;
        auto checkpoint = c.checkpoints.begin();
        for (const Segment& s : c.segments) {
            for (int i = 0; i < s.count; ++i) {
                step(c.kind, a, s.step);
                ++n;
                if (checkpoint != c.checkpoints.end() && checkpoint->first == n) {
                    EXPECT_EQ(movingEdge(c.kind, *a), checkpoint->second) << c.what << " after step " << n;
                    ++checkpoint;
                }
            }
        }
        logic->endGesture();
        EXPECT_EQ(movingEdge(c.kind, *a), c.end) << c.what;
        EXPECT_EQ(a->y, 300) << c.what;
        if (c.kind == Kind::rightHandle) {
            EXPECT_EQ(a->x, 50) << c.what;
        }
        EXPECT_TRUE(project().alignLines[0].empty()) << c.what;
    }
}

TEST_F(DragFollow, StepsWithoutADirectionCountOnceThePointerMovesOnAndAnOutsideMoveStartsOver)
{
    auto a = add(page(), WidgetType::image, 100, 300, 50, 40);
    // Diagonal steps move nothing by themselves; the next step takes the element the whole way.
    logic->onElementDrag(a->id, {2, 0});
    for (int i = 0; i < 5; ++i)
        logic->onElementDrag(a->id, {1, 1});
    EXPECT_EQ(QPointF(a->x, a->y), QPointF(102, 300));
    logic->onElementDrag(a->id, {1, 0});
    EXPECT_EQ(QPointF(a->x, a->y), QPointF(108, 305));

    // Something else put the element elsewhere meanwhile: the drag goes on from there.
    a->x = 500;
    logic->touchNode(*a);
    logic->onElementDrag(a->id, {1, 0});
    EXPECT_EQ(a->x, 501);
    logic->endGesture();
}
