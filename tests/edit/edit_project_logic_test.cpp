/*
 * Tests the editing logic apart from the clipboard: naming, selection, lookup, palette drops,
 * ordering, dragging, spacing and undo. Each test starts from a freshly loaded project and shares
 * one model, reached through m(), with the logic under test. Nodes built with add get a history
 * snapshot each, while addChild only changes the tree, so the choice decides how many undo steps
 * exist. Undo and redo put different node objects into the tree, so after them nodes are fetched
 * again through page() or by id. Tests that check isModified for an edit clear it first, because
 * the setup steps may have set it.
 */
#include "edit_fixture.h"

#include <functional>

using namespace edittest;
using model::Location;

namespace {
class EditLogic : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        load();
    }
    // The type's display name followed by a number, the pattern that getWidgetNum reads back when
    // it looks for the highest number in use.
    QString name(WidgetType t, int n) { return logic->getWidgetTypeName(t) + QString::number(n); }
};
} // namespace

TEST_F(EditLogic, NewNamesTakeOnePlusTheHighestNumberOfTheKindAcrossPages)
{
    EXPECT_EQ(logic->getWidgetNum(WidgetType::text), 1);
    // Neither a bare type name nor a free name such as Welcome carries a number of the kind, so
    // the next number stays 1.
    addChild(page(), WidgetType::text, 0, 0, 10, 10, logic->getWidgetTypeName(WidgetType::text));
    addChild(page(), WidgetType::text, 0, 0, 10, 10, QStringLiteral("Welcome"));
    EXPECT_EQ(logic->getWidgetNum(WidgetType::text), 1);
    addChild(page(), WidgetType::text, 0, 0, 10, 10, name(WidgetType::text, 1));
    project().widgetNodeList.push_back(WidgetNode::create(WidgetType::page, 1000, 600));
    addChild(page(1), WidgetType::text, 0, 0, 10, 10, name(WidgetType::text, 3));
    addChild(page(1), WidgetType::button, 0, 0, 10, 10, name(WidgetType::text, 9)); // another kind
    // The numbers in use are 1 on the first page and 3 on the second, so the next is 4: the gap at
    // 2 is not filled. The button named with a text name and 9 does not count, since the node's
    // type decides and not its name.
    EXPECT_EQ(logic->getWidgetNum(WidgetType::text), 4);
    EXPECT_EQ(logic->getWidgetNum(WidgetType::image), 1);
}

TEST_F(EditLogic, CtrlSelectionKeepsSiblingsOnlyAndSnapshotsExceptOnTheOnlyMember)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    auto b = add(page(), WidgetType::text, 100, 0);
    auto c = add(page(), WidgetType::container, 300, 0, 200, 200);
    auto inner = add(c, WidgetType::text, 10, 10);
    // A plain selection makes a the only member of widgetGroup, the starting point for the ctrl
    // steps below.
    logic->selectNode(a);
    m().isModified = false;
    const int before = m().historySize();
    logic->ctrlSelectNode(a); // the only member: nothing at all
    EXPECT_EQ(m().historySize(), before);

    logic->ctrlSelectNode(inner); // another parent: unchanged
    logic->ctrlSelectNode(page()); // a page: unchanged
    EXPECT_EQ(project().widgetGroup.size(), 1u);
    EXPECT_EQ(m().historySize(), before);

    logic->ctrlSelectNode(b); // a change of selection alone: folded into the present snapshot
    ASSERT_EQ(project().widgetGroup.size(), 2u);
    EXPECT_EQ(m().historySize(), before);
    // The present history entry itself is updated, so an undo back to it brings the group of two
    // with it, although historySize has not grown.
    EXPECT_EQ(m().history.entry(m().historyIndex())->widgetGroup.size(), 2u);
    EXPECT_TRUE(a->isSelected); // the flags keep the last plain selection
    EXPECT_FALSE(b->isSelected);
    logic->ctrlSelectNode(a); // removing a member of two leaves a plain selection of the other
    ASSERT_EQ(project().widgetGroup.size(), 1u);
    EXPECT_EQ(project().widgetGroup.front(), b);
    EXPECT_TRUE(b->isSelected);
    EXPECT_FALSE(a->isSelected);
    // A null node empties the group.
    logic->ctrlSelectNode(nullptr);
    EXPECT_TRUE(project().widgetGroup.empty());
    // Selecting is no edit: nothing of it makes the project unsaved.
    EXPECT_FALSE(m().isModified);
}

TEST_F(EditLogic, LookupsFallBackToTheFirstPageButEditsOnUnknownIdsChangeNothing)
{
    auto a = add(page(), WidgetType::text, 10, 10);
    // The two lookups differ on an unknown id: getWidgetNodeWithId answers with the first page,
    // while findWidgetNodeWithId answers null. Code that is about to edit needs the second, or a
    // stale id would change the page.
    EXPECT_EQ(logic->getWidgetNodeWithId(-5), page());
    EXPECT_EQ(logic->findWidgetNodeWithId(-5), nullptr);
    // add does not select what it adds, so nothing is selected here and the first page stands in.
    EXPECT_EQ(logic->getSelectedWidgetNode(), page());
    // An only child is both first and last in its list, so it can go neither way.
    EXPECT_TRUE(logic->checkDown(*a) == false && logic->checkUp(*a) == false);
    // The only page may not be deleted, whereas the check does not hold back an ordinary element.
    EXPECT_FALSE(logic->checkDeletePage(*page()));
    EXPECT_TRUE(logic->checkDeletePage(*a));

    // A node that has left the tree (a copy, a removed one) moves nothing and writes nowhere.
    auto stray = WidgetNode::create(WidgetType::text, 10, 10, 10, 10);
    // An id that no node in the tree has, so getFocusList finds no list of siblings and returns
    // null, which moveUpNode then has to accept.
    stray->parentId = 123456;
    m().isModified = false;
    const int before = m().historySize();
    logic->onWidgetPanUpdate(*stray, {5, 0});
    logic->pinToTop(*stray);
    logic->moveUpNode(*stray, logic->getFocusList(*stray));
    EXPECT_EQ(logic->getFocusList(*stray), nullptr);
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), before);
    EXPECT_EQ(page()->children.size(), 1u);
    EXPECT_EQ(a->x, 10);
}

TEST_F(EditLogic, PaletteDropLandsInTheTopmostShownContainerStrictlyInside)
{
    // The fractional x separates two ways of rounding: the plain difference 130.6 - 100.4 = 30.2
    // would give 30, while the expected 31 comes from rounding the drop point to 131 before the
    // container's origin is taken off.
    auto shown = add(page(), WidgetType::container, 100.4, 20, 200, 200);
    shown->defaultDisplay = 1;
    auto hidden = add(page(), WidgetType::container, 600, 20, 200, 200);
    hidden->defaultDisplay = 0;

    logic->dragWidgetComplete(WidgetType::text, {130.6, 40.2});
    ASSERT_EQ(shown->children.size(), 1u);
    auto dropped = shown->children.front();
    EXPECT_EQ(dropped->x, 31);
    EXPECT_EQ(dropped->y, 20);
    EXPECT_EQ(dropped->parentId, shown->id);
    EXPECT_TRUE(dropped->isSelected);
    EXPECT_TRUE(shown->isExpanded && page()->isExpanded);
    EXPECT_EQ(dropped->name, name(WidgetType::text, 1));
    EXPECT_TRUE(m().isModified);

    // Three drops that must miss the shown container: a container does not nest into another by a
    // drop, the point (650, 50) lies in the hidden one, and x 100.4 is exactly on the left edge,
    // which does not count as inside.
    struct Case {
        WidgetType kind;
        QPointF at;
    } onPage[] = {{WidgetType::container, {150, 50}}, {WidgetType::text, {650, 50}}, {WidgetType::text, {100.4, 50}}};
    for (const auto& c : onPage) {
        const size_t before = page()->children.size();
        logic->dragWidgetComplete(c.kind, c.at);
        EXPECT_EQ(page()->children.size(), before + 1);
        // A dropped element goes in at index 0, as a pasted one does, so front() is the newest.
        EXPECT_EQ(page()->children.front()->parentId, page()->id);
    }
    EXPECT_EQ(shown->children.size(), 1u);

    // Without a canvas there is no drop point to convert.
    m().canvasOrigin.reset();
    const size_t before = page()->children.size();
    logic->dragWidgetComplete(WidgetType::text, {10, 10});
    EXPECT_EQ(page()->children.size(), before);
}

TEST_F(EditLogic, ReorderAndPin)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    auto b = add(page(), WidgetType::text, 0, 0);
    // Refers to the live vector, so each reorder shows through it. It is not used after the undo
    // below, which replaces nodes; that check goes through page() and compares ids.
    auto& list = page()->children;
    m().isModified = false;
    int snaps = m().historySize();
    logic->moveUpNode(*a, &list); // already first
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), snaps);
    logic->pinToTop(*a); // already first (a grey entry): nothing changed, no edit
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), snaps);
    logic->pinToBottom(*b); // already last
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), snaps);
    logic->moveDownNode(*a, &list);
    EXPECT_EQ(list, (std::vector<WidgetNodePtr>{b, a}));
    logic->pinToBottom(*b);
    EXPECT_EQ(list, (std::vector<WidgetNodePtr>{a, b}));
    logic->handlePreviousHistory();
    // Undo takes back only the last pin, from [a, b] to [b, a].
    EXPECT_EQ(page()->children.front()->id, b->id);
}

TEST_F(EditLogic, DragStepsRoundButCarryTheRemainderAndSnap)
{
    auto a = add(page(), WidgetType::text, 10, 10);
    // A step with equal movement on both axes, or with none, has no main direction and leaves the
    // element where it is.
    for (QPointF ignored : {QPointF(3, -3), QPointF(0, 0)}) {
        logic->onWidgetPanUpdate(*a, ignored);
        EXPECT_EQ(QPointF(a->x, a->y), QPointF(10, 10));
    }
    logic->clearAlignLine(); // the end of that drag
    m().isModified = false;
    // The position 10.4 rounds back to 10, yet the project already counts as modified; the
    // fraction is kept for the next step.
    logic->onWidgetPanUpdate(*a, {0.4, 0.1});
    EXPECT_EQ(QPointF(a->x, a->y), QPointF(10, 10));
    EXPECT_TRUE(m().isModified);
    for (int i = 0; i < 4; ++i)
        logic->onWidgetPanUpdate(*a, {0.4, 0.1});
    EXPECT_EQ(a->x, 12); // five steps of 0.4 at a zoomed-out canvas add up to 2
    logic->clearAlignLine();

    // Snapping through the drag: a sibling's corner 2 ahead pulls the element onto it.
    auto b = add(page(), WidgetType::text, 115, 300);
    int published = 0;
    QObject::connect(logic.get(), &edit::EditProjectLogic::alignLinesChanged, [&] { ++published; });
    // From x 12 the step leads to 113. The sibling's left corner at 115 is 2 away, so the element
    // is pulled on to 115.
    logic->onWidgetPanUpdate(*a, {101, 0});
    EXPECT_EQ(a->x, 115);
    EXPECT_EQ(project().alignLines[0].size(), 1u); // vertical guide to the sibling
    EXPECT_EQ(published, 1);
    logic->clearAlignLine();
    EXPECT_TRUE(project().alignLines[0].empty());
    (void)b;
}

TEST_F(EditLogic, GroupDragMovesEveryMemberAndSnapsTheBox)
{
    auto a = add(page(), WidgetType::text, 0, 0, 50, 50);
    auto b = add(page(), WidgetType::text, 100, 100, 50, 50);
    add(page(), WidgetType::text, 153, 400, 10, 10); // a non-member corner at x 153
    logic->selectNode(a);
    logic->ctrlSelectNode(b);
    // The box around both members spans x 0 to 150. The pull of 2 is added to the step of 1, and
    // each member moves by the same 3, which keeps their distance.
    logic->onWidgetGroupUpdate({1, 0}); // box right edge 151 -> pulled to 153
    EXPECT_EQ(a->x, 3);
    EXPECT_EQ(b->x, 103);
    // Ctrl-selecting a member takes it out, which leaves b alone in the group.
    logic->ctrlSelectNode(a);
    const double bx = b->x;
    logic->onWidgetGroupUpdate({5, 0}); // a single member: no group drag
    EXPECT_EQ(b->x, bx);
}

TEST_F(EditLogic, EqualSpacingSortsTheSelectionByPosition)
{
    auto a = add(page(), WidgetType::text, 200, 0);
    auto b = add(page(), WidgetType::text, 0, 5);
    auto c = add(page(), WidgetType::text, 100, 9);
    logic->selectNode(a);
    logic->ctrlSelectNode(b);
    logic->ctrlSelectNode(c);
    // Sorted by x the order is b, c, a, whatever the order of selection. Each element is 80 wide
    // and the first stays put: 0, then 0 + 80 + 10 = 90, then 90 + 80 + 10 = 180. The group is
    // stored in the new order and y is left alone.
    logic->onHorizontalSpaceChanged(10);
    EXPECT_EQ(std::vector<double>({b->x, c->x, a->x}), std::vector<double>({0, 90, 180}));
    EXPECT_EQ(project().widgetGroup, (std::vector<WidgetNodePtr>{b, c, a}));
    EXPECT_EQ(std::vector<double>({b->y, c->y, a->y}), std::vector<double>({5, 9, 0}));
    // Sorted by y the order is now a, b, c. With a height of 40 a gap of -10 makes them overlap:
    // 0, then 0 + 40 - 10 = 30, then 30 + 40 - 10 = 60.
    logic->onVerticalSpaceChanged(-10);
    EXPECT_EQ(std::vector<double>({a->y, b->y, c->y}), std::vector<double>({0, 30, 60}));
}

TEST_F(EditLogic, HistoryKeepsTwentySnapshotsAndRedoEndsWithANewEdit)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    // More edits than the history holds, so the oldest entries drop out. The last twenty have x 6
    // to 25, which is why the walk back ends at 6 and not at 0.
    for (int i = 0; i < 25; ++i) {
        a->x = i + 1;
        logic->touchNode(*a);
        logic->addHistory();
    }
    EXPECT_EQ(m().historySize(), 20);
    EXPECT_EQ(m().historyIndex(), 19);
    for (int i = 0; i < 19; ++i)
        logic->handlePreviousHistory();
    EXPECT_EQ(m().historyIndex(), 0);
    auto first = project().widgetNodeList.front()->children.front();
    EXPECT_EQ(first->x, 6);
    // At the oldest entry a further undo does nothing.
    logic->handlePreviousHistory();
    EXPECT_EQ(m().historyIndex(), 0);

    logic->handleNextHistory();
    logic->handleNextHistory();
    // Two steps forward from the entry with x 6. The node is read through page() again because a
    // is no longer the object in the tree.
    EXPECT_EQ(page()->children.front()->x, 8);
    page()->children.front()->y = 77; // a new edit ends the redo path
    logic->touchAll();
    logic->addHistory();
    const int index = m().historyIndex();
    logic->handleNextHistory();
    EXPECT_EQ(m().historyIndex(), index);
    // The entries after the present one were dropped when the new edit was recorded, so the
    // present index is also the last.
    EXPECT_EQ(m().historySize(), index + 1);
}

TEST_F(EditLogic, UndoRestoresFlagsMarksTheProjectModifiedAndNeverSharesNodes)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    auto b = add(page(), WidgetType::text, 50, 0);
    logic->selectNode(a);
    a->state = 1;
    page()->isExpanded = true;
    logic->ctrlSelectNode(b); // snapshot: a selected, tab 1, page expanded, group {a, b}
    // Unlike ctrlSelectNode, this plain selection is not written into the present snapshot;
    // otherwise the undo below would bring back b alone instead of the group of two.
    logic->selectNode(b);
    b->x = 999;
    logic->touchNode(*b);
    logic->addHistory();

    m().isModified = false;
    logic->handlePreviousHistory();
    EXPECT_TRUE(m().isModified); // the file no longer holds what is on screen
    // Undo builds new objects with the old ids, so the pointers a and b no longer belong to the
    // tree.
    auto ra = logic->findWidgetNodeWithId(a->id);
    auto rb = logic->findWidgetNodeWithId(b->id);
    ASSERT_TRUE(ra && rb);
    EXPECT_NE(ra, a);
    EXPECT_TRUE(ra->isSelected);
    EXPECT_FALSE(rb->isSelected);
    EXPECT_EQ(ra->state, 1);
    EXPECT_EQ(rb->x, 50);
    EXPECT_TRUE(page()->isExpanded);
    ASSERT_EQ(project().widgetGroup.size(), 2u);
    // Compared by pointer: a group holding separate copies would let group edits miss the nodes on
    // screen.
    EXPECT_EQ(project().widgetGroup[0], ra); // the live tree nodes
    EXPECT_EQ(project().widgetGroup[1], rb);

    // Changing the restored project does not reach the history entry.
    ra->x = 4242;
    // Leaving the entry and coming back loads it again; had the tree shared nodes with the
    // history, x would now be 4242.
    logic->handleNextHistory();
    logic->handlePreviousHistory();
    EXPECT_EQ(logic->findWidgetNodeWithId(a->id)->x, 0);

    m().isTextInputFocused = true;
    const int index = m().historyIndex();
    // A later entry does exist here, so the unchanged index comes from the focused text field and
    // not from the end of the history.
    logic->handleNextHistory();
    EXPECT_EQ(m().historyIndex(), index);
}

TEST_F(EditLogic, AfterUndoAndRedoEveryNodeIsFoundWhereItLiesAndNothingGoneIsFound)
{
    load(QStringLiteral("Lookups"), 3);
    auto box = add(page(0), WidgetType::container, 0, 0, 300, 300);
    auto inner = add(box, WidgetType::text, 10, 10);
    auto other = add(page(1), WidgetType::image, 0, 0);
    auto kept = add(page(2), WidgetType::button, 0, 0);
    auto late = add(box, WidgetType::image, 50, 50); // undone below: gone again
    // Every node the tree holds is found as that very object, with its place; the ids the present
    // tree lacks are not found.
    auto expectFound = [&](const char* step, const std::vector<qint64>& absent) {
        // A std::function and not auto, because the lambda calls itself through the captured
        // variable.
        std::function<void(const std::vector<WidgetNodePtr>&)> walk = [&](const std::vector<WidgetNodePtr>& list) {
            for (const auto& n : list) {
                // Compares objects and not just ids, so a lookup that still leads to a node from
                // before an undo fails.
                EXPECT_EQ(logic->findWidgetNodeWithId(n->id), n) << step << " " << n->id;
                walk(n->children);
            }
        };
        walk(project().widgetNodeList);
        for (qint64 id : absent)
            EXPECT_EQ(logic->findWidgetNodeWithId(id), nullptr) << step << " " << id;
    };
    expectFound("edited", {});
    logic->handlePreviousHistory();
    expectFound("undo of an added element", {late->id});
    inner->width = 1; // the object undo left behind: not the one in the tree any more
    // The additions are undone in reverse order: late is already gone, these two steps remove kept
    // and then other, on pages 2 and 1.
    logic->handlePreviousHistory();
    logic->handlePreviousHistory();
    expectFound("undo on other pages", {late->id, kept->id, other->id});
    // Three redo steps match the three undos, so all five added elements are back and no id is
    // expected to be absent.
    logic->handleNextHistory();
    logic->handleNextHistory();
    logic->handleNextHistory();
    expectFound("redo", {});
    // The id is found again, but redo has made a new object for it.
    EXPECT_NE(logic->findWidgetNodeWithId(late->id), late);
    EXPECT_EQ(logic->findWidgetNodeWithId(box->id)->children.size(), 2u);
}
