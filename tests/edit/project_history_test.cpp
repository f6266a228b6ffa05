#include "edit_fixture.h"

#include <map>

using namespace edittest;

namespace {
class History : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        load(QStringLiteral("Demo"), 3);
    }
    // The entry at the present index must equal the present state, whatever shares pieces.
    void expectPresentSnapshot(const char* step)
    {
        auto entry = m().history.entry(m().historyIndex());
        ASSERT_TRUE(entry) << step;
        EXPECT_EQ(entry->toJsonText(), project().toJsonText()) << step;
        states[m().historyIndex()] = project().toJsonText();
    }
    std::map<int, QString> states; // by history index
};
} // namespace

TEST_F(History, EverySnapshotEqualsItsStateThroughAMixOfEditsAndUndoRestoresEachExactly)
{
    auto box = add(page(1), WidgetType::container, 100, 100, 300, 300);
    box->defaultDisplay = 1;
    for (int i = 0; i < 4; ++i)
        add(page(1), WidgetType::text, 20.0 * i, 500);
    add(page(2), WidgetType::image, 5, 5);
    expectPresentSnapshot("setup");

    logic->selectNode(page(1));
    logic->dragWidgetComplete(WidgetType::text, {150, 150}); // into the container
    expectPresentSnapshot("drop into container");
    auto inner = box->children.front();
    logic->onWidgetPanUpdate(*inner, {7, 1});
    logic->onWidgetPanUpdate(*inner, {7, 1});
    logic->clearAlignLine();
    logic->addHistory();
    expectPresentSnapshot("drag inside container");
    logic->pinToBottom(*box);
    expectPresentSnapshot("pin");
    auto t0 = page(1)->children.front();
    logic->selectNode(t0);
    logic->ctrlSelectNode(page(1)->children[1]);
    expectPresentSnapshot("ctrl select");
    logic->onHorizontalSpaceChanged(4);
    expectPresentSnapshot("spacing");
    logic->onWidgetGroupUpdate({3, 0});
    logic->clearAlignLine();
    logic->addHistory();
    expectPresentSnapshot("group drag");
    logic->handleCut();
    expectPresentSnapshot("cut");
    logic->selectNode(page(2)); // another page: the selection moves between pages
    await(logic->handlePaste());
    expectPresentSnapshot("paste on another page");
    logic->selectNode(inner);
    logic->handleDelete();
    expectPresentSnapshot("delete inside container");
    await(logic->copyPage(page(0)));
    expectPresentSnapshot("copy page");
    // A property panel's setter: changes the selected node and takes a snapshot.
    auto selected = logic->getSelectedWidgetNode();
    selected->backgroundColor = 0xFF112233;
    logic->addHistory();
    expectPresentSnapshot("setter");

    const int last = m().historyIndex();
    const int first = states.begin()->first;
    ASSERT_GT(last - first, 8);
    int compared = 0;
    while (m().historyIndex() > first) {
        logic->handlePreviousHistory();
        if (states.count(m().historyIndex())) {
            ++compared;
            EXPECT_EQ(project().toJsonText(), states[m().historyIndex()]) << "undo to " << m().historyIndex();
        }
    }
    while (m().historyIndex() < last) {
        logic->handleNextHistory();
        if (states.count(m().historyIndex())) {
            ++compared;
            EXPECT_EQ(project().toJsonText(), states[m().historyIndex()]) << "redo to " << m().historyIndex();
        }
    }
    EXPECT_GE(compared, 2 * (static_cast<int>(states.size()) - 1));
}

TEST_F(History, AnEditSharesWhatItDidNotTouch)
{
    for (int i = 0; i < 200; ++i)
        addChild(page(i % 3), WidgetType::text, i, i, 10, 10);
    logic->touchAll();
    logic->addHistory();
    const size_t before = m().history.memoryBytes();
    auto one = page(2)->children.front();
    logic->pinToBottom(*one);
    const size_t growth = m().history.memoryBytes() - before;
    EXPECT_LT(growth * 20, before) << "one reorder copied most of the project";
    EXPECT_EQ(m().history.entry(m().historyIndex())->toJsonText(), project().toJsonText());
}
