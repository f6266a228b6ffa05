/*
 * Tests copy, cut, paste and delete through the editing logic, on a one-page project that SetUp
 * loads before each test. A test builds a small tree with add, selects nodes, calls a clipboard
 * handler and then reads the outcome from the page tree, the selection and the model. Selection
 * has to come before handleCopy and handleCut, which act on whatever is selected at that moment.
 * handlePaste is a coroutine, so its result is read after await, or after a wait loop where the
 * project is replaced meanwhile.
 */
#include "edit_fixture.h"

#include "core/model/widget_interaction.h"
#include "core/storage/file_config.h"

using namespace edittest;
using storage::FileConfig;

namespace {
class Clipboard : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        load();
    }
    // Returns the stored form of the path, with backslashes, and uses fs to get the form the file
    // system takes. The folder is made first because QFile::open does not create directories. The
    // tests look only at paths and existence, so the content need not be a real image.
    QString mediaFile(const QString& name)
    {
        const QString path = FileConfig::getProjectImagePath(project()) + QStringLiteral("\\") + name;
        QDir().mkpath(QFileInfo(fs(path)).absolutePath());
        QFile f(fs(path));
        f.open(QIODevice::WriteOnly);
        f.write("png");
        return path;
    }
    // Built the same way as the names that add gives, so name(type, 2) is what the copy of a lone
    // element must be called.
    QString name(WidgetType t, int n) { return logic->getWidgetTypeName(t) + QString::number(n); }
};
} // namespace

TEST_F(Clipboard, CopyPasteMakesAnOffsetRenamedCopyWithItsOwnMediaOnce)
{
    auto a = add(page(), WidgetType::image, 100, 50);
    a->imagePath = mediaFile(QStringLiteral("1.png"));
    a->interactionList.push_back(model::WidgetInteraction::create(model::TriggerEvent::click));
    logic->selectNode(a);
    logic->handleCopy();
    EXPECT_EQ(logic->clipboard().how(), edit::KeyboardType::ctrlC);
    await(logic->handlePaste());

    ASSERT_EQ(page()->children.size(), 2u);
    // A pasted node goes in at index 0, so front() is the copy and the original has moved to index
    // 1.
    auto copy = page()->children.front();
    EXPECT_NE(copy->id, a->id);
    // A copy is shifted by 20 on both axes: (100, 50) becomes (120, 70).
    EXPECT_EQ(QPointF(copy->x, copy->y), QPointF(120, 70));
    EXPECT_EQ(copy->name, name(WidgetType::image, 2));
    EXPECT_TRUE(copy->isSelected);
    EXPECT_TRUE(copy->interactionList.empty());
    EXPECT_NE(copy->imagePath, a->imagePath);
    EXPECT_TRUE(QFile::exists(fs(copy->imagePath)));
    EXPECT_TRUE(copy->imagePath.startsWith(FileConfig::getProjectImagePath(project())));
    EXPECT_TRUE(m().isModified);

    await(logic->handlePaste()); // the clipboard pastes once
    EXPECT_EQ(page()->children.size(), 2u);
}

TEST_F(Clipboard, CutFromAContainerPastesBackInPlaceAsANewNode)
{
    auto c = add(page(), WidgetType::container, 100, 100, 300, 300);
    auto inner = add(c, WidgetType::text, 10, 20);
    auto sibling = add(c, WidgetType::text, 50, 60);
    logic->selectNode(inner);
    logic->handleCut();
    EXPECT_EQ(c->children.size(), 1u);
    EXPECT_TRUE(sibling->isSelected); // the next sibling takes the selection
    await(logic->handlePaste());
    ASSERT_EQ(c->children.size(), 2u);
    auto back = c->children.front();
    // A cut node returns to its old (10, 20) without the shift of 20 that a copy gets.
    EXPECT_EQ(QPointF(back->x, back->y), QPointF(10, 20));
    EXPECT_NE(back->id, inner->id);
    EXPECT_EQ(back->parentId, c->id);
}

TEST_F(Clipboard, PasteGoesOntoTheFocusPageOfTheMoment)
{
    project().widgetNodeList.push_back(WidgetNode::create(WidgetType::page, 1000, 600));
    auto a = add(page(0), WidgetType::text, 100, 50);
    // Spans x 100 to 200 and y 60 to 160. The shifted copy at (120, 70) falls inside, so its
    // position becomes relative to the container: 120 - 100 = 20 and 70 - 60 = 10.
    auto box = add(page(1), WidgetType::container, 100, 60, 100, 100);
    box->defaultDisplay = 1;
    logic->selectNode(a);
    logic->handleCopy();
    logic->selectNode(page(1));
    await(logic->handlePaste());
    ASSERT_EQ(box->children.size(), 1u); // (120, 70) lies inside the shown container
    EXPECT_EQ(QPointF(box->children.front()->x, box->children.front()->y), QPointF(20, 10));
    EXPECT_TRUE(page(1)->isExpanded);
}

TEST_F(Clipboard, GroupPasteReversesIntoOneParentAndBecomesTheSelection)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    auto b = add(page(), WidgetType::button, 200, 0);
    logic->selectNode(a);
    logic->ctrlSelectNode(b);
    logic->handleCopy();
    ASSERT_EQ(logic->clipboard().elements().size(), 2u);
    await(logic->handlePaste());
    ASSERT_EQ(page()->children.size(), 4u);
    // Each element is inserted at index 0 in turn, so pasting a and then b leaves [copy of b, copy
    // of a, a, b], while widgetGroup keeps the order of copying.
    auto first = page()->children[0];
    auto second = page()->children[1];
    EXPECT_EQ(first->type, WidgetType::button); // the last pasted goes to index 0
    EXPECT_EQ(second->type, WidgetType::text);
    EXPECT_EQ(project().widgetGroup, (std::vector<WidgetNodePtr>{second, first}));
    EXPECT_TRUE(first->isSelected);
}

TEST_F(Clipboard, ThePageAndTheLastContentWin)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    logic->selectNode(a);
    logic->handleCopy();
    logic->selectNode(page());
    logic->handleCopy(); // a page: replaces the element
    // False with a page on the clipboard, although handlePaste below still adds that page.
    EXPECT_FALSE(logic->checkPaste());
    // Cleared so that the flag checked below can only come from the paste.
    m().isModified = false;
    await(logic->handlePaste());
    ASSERT_EQ(project().widgetNodeList.size(), 2u);
    auto copy = page(1);
    EXPECT_TRUE(copy->isSelected);
    EXPECT_TRUE(m().isModified);
    EXPECT_EQ(copy->name, name(WidgetType::page, 2));
    ASSERT_EQ(copy->children.size(), 1u);
    EXPECT_NE(copy->children.front()->id, a->id);
    EXPECT_EQ(copy->children.front()->parentId, copy->id);

    // Copy two siblings, then cut one element from its menu: the cut one comes back in place.
    auto b = add(page(), WidgetType::text, 40, 40);
    logic->selectNode(a);
    logic->ctrlSelectNode(b);
    logic->handleCopy();
    logic->menuCutNode(a);
    await(logic->handlePaste());
    // The cut leaves [b] and replaces the copied pair, so one paste makes two children; with the
    // pair still on the clipboard there would be three.
    EXPECT_EQ(page()->children.size(), 2u);
    EXPECT_EQ(QPointF(page()->children.front()->x, page()->children.front()->y), QPointF(0, 0));
}

TEST_F(Clipboard, PastedContainerRenewsEveryIdAndName)
{
    auto c = add(page(), WidgetType::container, 10, 10, 300, 300);
    auto t = add(c, WidgetType::text, 5, 5);
    logic->selectNode(c);
    logic->handleCopy();
    await(logic->handlePaste());
    auto copy = page()->children.front();
    ASSERT_NE(copy->id, c->id);
    ASSERT_EQ(copy->children.size(), 1u);
    // The renewal reaches the descendants too: the child gets its own id, points at the new
    // container and takes the next number of its own type.
    EXPECT_NE(copy->children.front()->id, t->id);
    EXPECT_EQ(copy->children.front()->parentId, copy->id);
    EXPECT_EQ(copy->name, name(WidgetType::container, 2));
    EXPECT_EQ(copy->children.front()->name, name(WidgetType::text, 2));
}

TEST_F(Clipboard, DeleteSelectsTheNextNodeAndNeverAPage)
{
    auto c = add(page(), WidgetType::container, 10, 10, 300, 300);
    auto only = add(c, WidgetType::text, 5, 5);
    logic->selectNode(only);
    logic->handleDelete();
    EXPECT_TRUE(c->children.empty());
    // With no sibling left, the selection climbs to the parent container.
    EXPECT_TRUE(c->isSelected);

    auto x = add(page(), WidgetType::text, 0, 0);
    auto y = add(page(), WidgetType::text, 0, 0);
    auto z = add(page(), WidgetType::text, 0, 0);
    logic->selectNode(z); // the last of [c, x, y, z]
    logic->handleDelete();
    // Nothing follows z, so the selection falls back to the node before it.
    EXPECT_TRUE(y->isSelected);
    (void)x;

    logic->selectNode(page());
    const int snaps = m().historySize();
    logic->handleDelete();
    logic->handleCut();
    EXPECT_EQ(project().widgetNodeList.size(), 1u);
    EXPECT_EQ(m().historySize(), snaps);
    EXPECT_FALSE(logic->clipboard().how().has_value() && logic->clipboard().element());
}

TEST_F(Clipboard, RemovingASelectionIsAllOrNothing)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    auto b = add(page(), WidgetType::text, 0, 0);
    // Belongs to no page. It stands between a and b, so a removal that worked one by one would
    // already have taken a out before failing.
    auto stranger = WidgetNode::create(WidgetType::text);
    EXPECT_FALSE(logic->removeNodeList(m().pageList(), {a, stranger, b}));
    EXPECT_EQ(page()->children.size(), 2u);
    EXPECT_TRUE(logic->removeNodeList(m().pageList(), {a, b}));
    EXPECT_TRUE(page()->children.empty());
}

TEST_F(Clipboard, APasteWaitingOnItsCopiesSurvivesAReplacedProject)
{
    auto a = add(page(), WidgetType::image, 0, 0);
    a->imagePath = mediaFile(QStringLiteral("big.png"));
    logic->selectNode(a);
    logic->handleCopy();
    bool done = false;
    // The closure needs a name that outlives the task: the coroutine reaches logic and done
    // through it after resuming, and a temporary closure would be gone by then.
    auto pasting = [&]() -> QCoro::Task<> {
        co_await logic->handlePaste();
        done = true;
    };
    auto paste = pasting();
    await(logic->handlePaste()); // the first took the clipboard before it waited
    load(QStringLiteral("Other")); // the project goes while the copy runs
    ASSERT_TRUE(qvtest::waitUntil([&] { return done; }));
    EXPECT_EQ(project().name, QStringLiteral("Other"));
    EXPECT_TRUE(page()->children.empty());
}
