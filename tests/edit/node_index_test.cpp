#include "core/edit/node_index.h"

#include <gtest/gtest.h>

using edit::NodeIndex;
using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

WidgetNodePtr child(const WidgetNodePtr& parent, WidgetType type, qint64 id)
{
    auto n = WidgetNode::create(type, 10, 10, 0, 0);
    n->id = id;
    n->parentId = parent->id;
    parent->children.push_back(n);
    return n;
}

// Two pages: page 1 holds a text (11) and a container (12) with a button (121); page 2 a text (21).
struct Tree : ::testing::Test {
    Project project{QStringLiteral("P"), 800, 480, 0, QString(), QString()};
    WidgetNodePtr page1, page2, text, box, button, other;
    NodeIndex index;
    quint64 generation = 1;

    void SetUp() override
    {
        page1 = project.widgetNodeList.front();
        page1->id = 1;
        page2 = WidgetNode::create(WidgetType::page, 800, 480, 0, 0);
        page2->id = 2;
        project.widgetNodeList.push_back(page2);
        text = child(page1, WidgetType::text, 11);
        box = child(page1, WidgetType::container, 12);
        button = child(box, WidgetType::button, 121);
        other = child(page2, WidgetType::text, 21);
    }
    std::optional<NodeIndex::Located> at(qint64 id) { return index.locate(&project, id, generation); }
};

} // namespace

TEST_F(Tree, EveryNodeIsFoundWithWhereItLies)
{
    struct Case {
        qint64 id;
        WidgetNodePtr node, parent, page, top;
        std::vector<WidgetNodePtr>* list;
        size_t index;
    } cases[] = {
        {1, page1, nullptr, page1, nullptr, &project.widgetNodeList, 0},
        {2, page2, nullptr, page2, nullptr, &project.widgetNodeList, 1},
        {11, text, page1, page1, text, &page1->children, 0},
        {12, box, page1, page1, box, &page1->children, 1},
        {121, button, box, page1, box, &box->children, 0},
        {21, other, page2, page2, other, &page2->children, 0},
    };
    // Twice: once found by the walk, once from what the walk remembered.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "id " << c.id << " round " << round);
            auto loc = at(c.id);
            ASSERT_TRUE(loc);
            EXPECT_EQ(loc->node, c.node);
            EXPECT_EQ(loc->parent, c.parent.get());
            EXPECT_EQ(loc->page, c.page.get());
            EXPECT_EQ(loc->top, c.top.get());
            EXPECT_EQ(loc->list, c.list);
            EXPECT_EQ(loc->index, c.index);
        }
    }
    EXPECT_FALSE(at(999));
    EXPECT_FALSE(index.locate(nullptr, 11, generation));
}

TEST_F(Tree, ARememberedPlaceCountsOnlyWhileTheNodeStillLiesThere)
{
    ASSERT_TRUE(at(121));
    ASSERT_TRUE(at(21));
    // Moved to another parent: found where it is now.
    box->children.clear();
    button->parentId = page2->id;
    page2->children.insert(page2->children.begin(), button);
    index.treeChanged();
    auto moved = at(121);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->parent, page2.get());
    EXPECT_EQ(moved->page, page2.get());
    EXPECT_EQ(moved->index, 0u);
    // Its old sibling list shifted: the place follows.
    EXPECT_EQ(at(21)->index, 1u);

    // A container cut out of the tree takes its children with it, though they still lie in its list.
    auto inner = child(box, WidgetType::text, 122);
    index.treeChanged();
    ASSERT_TRUE(at(122));
    page1->children.erase(page1->children.begin() + 1);
    EXPECT_FALSE(at(12));
    EXPECT_FALSE(at(122));
    // A page that went takes its whole subtree.
    ASSERT_TRUE(at(11));
    project.widgetNodeList.erase(project.widgetNodeList.begin());
    EXPECT_FALSE(at(1));
    EXPECT_FALSE(at(11));
}

TEST_F(Tree, AnIdNotFoundStaysUnfoundUntilTheTreeChanges)
{
    EXPECT_FALSE(at(500));
    // A node that came without a word to the index is not looked for again...
    child(page2, WidgetType::text, 500);
    EXPECT_FALSE(at(500));
    // ...until the tree is said to have changed.
    index.treeChanged();
    auto found = at(500);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->page, page2.get());
}

TEST_F(Tree, AnotherProjectObjectOrGenerationForgetsEverything)
{
    ASSERT_TRUE(at(11));
    EXPECT_FALSE(at(700));
    // Another project object whose nodes carry the same ids.
    Project next = project.clone();
    auto nextText = next.widgetNodeList.front()->children.front();
    ASSERT_EQ(nextText->id, 11);
    auto loc = index.locate(&next, 11, generation + 1);
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->node, nextText);
    // The same object at a new generation: an id absent before is looked for again.
    child(next.widgetNodeList.back(), WidgetType::text, 700);
    EXPECT_TRUE(index.locate(&next, 700, generation + 2));
}

TEST_F(Tree, ReplacedPagesAreIndexedAnewTheOthersKept)
{
    ASSERT_TRUE(at(121));
    ASSERT_TRUE(at(21));
    EXPECT_FALSE(at(600));
    // As undo brings the project to another entry: page 1 becomes a new object with a node of an
    // id that was absent, and without the container; page 2 stays the object it was.
    auto newPage1 = WidgetNode::create(WidgetType::page, 800, 480, 0, 0);
    newPage1->id = 1;
    auto back = child(newPage1, WidgetType::image, 600);
    project.widgetNodeList.front() = newPage1;
    ++generation;
    index.reindexReplacedPages(&project, generation);

    auto found = at(600);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->node, back);
    EXPECT_EQ(found->page, newPage1.get());
    EXPECT_EQ(at(1)->node, newPage1);
    EXPECT_FALSE(at(12));
    EXPECT_FALSE(at(121));
    auto kept = at(21);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->node, other);
    EXPECT_EQ(kept->page, page2.get());
}
