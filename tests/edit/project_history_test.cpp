/*
 * Drives the undo history through the editing logic: a test edits the loaded project, addHistory
 * takes a snapshot, and undo or redo is then compared with JSON text noted earlier. Other cases
 * compare object addresses and memory growth, which shows what entries share with one another and
 * that the live tree stays apart from them. Direct writes to a node are typically announced with
 * touchNode or touchAll before the snapshot.
 */
#include "edit_fixture.h"

#include <map>

using namespace edittest;

namespace {
// Begins each test with a freshly loaded project whose pages 0 to 2 the tests address, and keeps
// the text seen at each history index for later comparison.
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
        // A fatal check ends only this helper, so the calling test runs on; the step name tells
        // which edit it was.
        auto entry = m().history.entry(m().historyIndex());
        ASSERT_TRUE(entry) << step;
        EXPECT_EQ(entry->toJsonText(), project().toJsonText()) << step;
        // The state a save writes without copying the project reads the same.
        auto state = m().history.presentState();
        ASSERT_TRUE(state) << step;
        EXPECT_EQ(state->toJsonText(), project().toJsonText()) << step;
        // The index is the key, so a step that adds no entry of its own overwrites the text noted
        // before. That matches an entry into which a mere selection was folded.
        states[m().historyIndex()] = project().toJsonText();
    }
    std::map<int, QString> states; // by history index
};
} // namespace

// Notes the text after each kind of edit, then walks back to the first noted entry and forward
// again, comparing wherever a text was noted.
TEST_F(History, EverySnapshotEqualsItsStateThroughAMixOfEditsAndUndoRestoresEachExactly)
{
    auto box = add(page(1), WidgetType::container, 100, 100, 300, 300);
    box->defaultDisplay = 1;
    for (int i = 0; i < 4; ++i)
        add(page(1), WidgetType::text, 20.0 * i, 500);
    add(page(2), WidgetType::image, 5, 5);
    expectPresentSnapshot("setup");

    logic->selectNode(page(1));
    // The container starts at 100 and is 300 wide and high, so it reaches to 400 on both axes and
    // the point 150, 150 falls inside it.
    logic->dragWidgetComplete(WidgetType::text, {150, 150}); // into the container
    expectPresentSnapshot("drop into container");
    auto inner = box->children.front();
    // Pan updates move the element without taking a snapshot. The two moves become one undo step
    // through the single addHistory after them.
    logic->onWidgetPanUpdate(*inner, {7, 1});
    logic->onWidgetPanUpdate(*inner, {7, 1});
    logic->clearAlignLine();
    logic->addHistory();
    expectPresentSnapshot("drag inside container");
    logic->pinToBottom(*box);
    expectPresentSnapshot("pin");
    auto t0 = page(1)->children.front();
    logic->selectNode(t0);
    // The spacing, the group drag and the cut below take no element as argument and work on this
    // selection, so selecting anything else in between would change what they test.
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
    // The paste is asynchronous and has to be finished before the check, or the text would be
    // compared halfway through.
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
    // The map is sorted by index, so its first key is the setup entry. Earlier entries have no
    // noted text and are left out of the walk.
    const int first = states.begin()->first;
    // Guards the walk itself: if the edits had folded into a few entries, the loops below would
    // pass while comparing next to nothing.
    ASSERT_GT(last - first, 8);
    int compared = 0;
    while (m().historyIndex() > first) {
        logic->handlePreviousHistory();
        // An edit may pass through an index at which no text was noted; such a stop is stepped
        // over, not counted.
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
    // The way back meets each noted index but the last, the way forward each but the first. Ten
    // noted states thus need at least 2 * (10 - 1) = 18 comparisons.
    EXPECT_GE(compared, 2 * (static_cast<int>(states.size()) - 1));
}

TEST_F(History, AnEditSharesWhatItDidNotTouch)
{
    for (int i = 0; i < 200; ++i)
        addChild(page(i % 3), WidgetType::text, i, i, 10, 10);
    // The texts were put straight into the pages, so the whole project is marked as touched before
    // the snapshot that serves as the baseline.
    logic->touchAll();
    logic->addHistory();
    const size_t before = m().history.memoryBytes();
    auto one = page(2)->children.front();
    logic->pinToBottom(*one);
    const size_t growth = m().history.memoryBytes() - before;
    // The new entry may cost less than a twentieth of the history so far: with 1,000,000 bytes
    // before, under 50,000. Page 2 holds 66 of the 200 texts, so copying all its elements for one
    // reorder would hardly fit.
    EXPECT_LT(growth * 20, before) << "one reorder copied most of the project";
    EXPECT_EQ(m().history.entry(m().historyIndex())->toJsonText(), project().toJsonText());
}

// Compares pointers, not contents: two states taken in a row must hold the same child object, and
// that object must differ from the one being edited.
TEST_F(History, ThePresentStateSharesTheEntrysElementsAndNeverTheLiveOnes)
{
    auto box = add(page(0), WidgetType::container, 10, 10, 300, 300);
    addChild(box, WidgetType::text, 5, 5, 10, 10);
    logic->touchAll();
    logic->addHistory();
    const auto a = m().history.presentState();
    const auto b = m().history.presentState();
    ASSERT_TRUE(a && b);
    const auto& ofA = a->widgetNodeList.front()->children;
    ASSERT_EQ(ofA.size(), 1u);
    EXPECT_EQ(ofA.front(), b->widgetNodeList.front()->children.front()) << "an element was copied";
    // If a state pointed at a live element, the next edit would change a state that may still be
    // waiting to be written.
    EXPECT_NE(ofA.front(), page(0)->children.front());
    EXPECT_NE(a->widgetNodeList.front(), page(0));
    // A history without entries has no present state and answers null.
    EXPECT_FALSE(edit::ProjectHistory().presentState());
}

TEST_F(History, TheFirstStateOfAFreshLibraryTakesItOverAndTheHistoryStillHoldsIt)
{
    project().hostList.front().deviceList.emplace_back(model::Device::Init{.name = QStringLiteral("Amp")});
    logic->touchAll();
    logic->addHistory(); // a new library: copied into the entry
    const QString before = project().toJsonText();
    const auto state = m().history.presentState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->toJsonText(), before);
    EXPECT_EQ(m().history.presentState()->hostList, state->hostList);
    // Taken over, not lost: the entry still brings it back, and an edit of the live library is
    // told from it.
    project().hostList.front().deviceList.clear();
    logic->touchAll();
    logic->addHistory();
    logic->handlePreviousHistory();
    EXPECT_EQ(project().toJsonText(), before);
    // The state taken before the edit is still held here; neither clearing the live device list
    // nor the undo may show through in it.
    EXPECT_EQ(state->toJsonText(), before);
}

TEST_F(History, UndoReplacesWhatTheStepChangedAndKeepsTheRest)
{
    auto moved = add(page(0), WidgetType::text, 10, 10);
    auto other = add(page(2), WidgetType::image, 5, 5);
    logic->selectNode(moved);
    logic->addHistory();
    moved->x = 300;
    // The new x was written directly to the field, so the logic is told which node changed before
    // it takes the snapshot.
    logic->touchNode(*moved);
    logic->addHistory();
    expectPresentSnapshot("moved");
    const WidgetNodePtr farPage = page(2);

    logic->handlePreviousHistory();
    expectPresentSnapshot("undo");
    const auto back = logic->findWidgetNodeWithId(moved->id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 10);
    EXPECT_NE(back, moved); // a fresh copy of the snapshot's record
    // What the step did not touch is the very object it was.
    EXPECT_EQ(page(2), farPage);
    EXPECT_EQ(logic->findWidgetNodeWithId(other->id), other);

    // A restored record is the project's own: changing it reaches no entry.
    back->x = 77;
    // The 77 is in no entry. Redo must give 300 and the undo after it 10, each read from its own
    // entry and not from the record just altered.
    logic->handleNextHistory();
    EXPECT_EQ(logic->findWidgetNodeWithId(moved->id)->x, 300);
    logic->handlePreviousHistory();
    EXPECT_EQ(logic->findWidgetNodeWithId(moved->id)->x, 10);
}

// Undo and redo keep untouched records as the same objects, yet those start afresh as a fresh
// copy would in the fields no snapshot holds: a button chosen as pressed draws released again.
TEST_F(History, WhatUndoKeepsStartsAfreshInTheFieldsNoSnapshotHolds)
{
    auto button = add(page(0), WidgetType::button, 10, 10);
    auto text = add(page(0), WidgetType::text, 100, 10);
    auto far = add(page(2), WidgetType::button, 5, 5);
    auto group = model::WidgetInteraction::create(model::TriggerEvent::click);
    far->interactionList.push_back(group);
    logic->touchNode(*far);
    logic->addHistory();
    logic->selectNode(button);
    logic->setButtonState(button->id, 1);
    button->isRadiusAll = false;
    far->buttonState = 1;
    far->isRenaming = true;
    group->isExpanded = false;
    logic->selectNode(text);
    // The step to be undone changes only this text, so both buttons belong to what undo keeps, one
    // on the same page and one on another.
    logic->setText(text->id, QStringLiteral("changed"));
    for (const bool redo : {false, true}) {
        if (redo)
            logic->handleNextHistory();
        else
            logic->handlePreviousHistory();
        // Without the same object the checks below would prove nothing, as a fresh copy has the
        // default values anyway.
        ASSERT_EQ(logic->findWidgetNodeWithId(button->id), button) << redo; // the same object
        ASSERT_EQ(logic->findWidgetNodeWithId(far->id), far) << redo;
        EXPECT_EQ(button->buttonState, 0) << redo;
        EXPECT_TRUE(button->isRadiusAll) << redo;
        EXPECT_EQ(far->buttonState, 0) << redo;
        EXPECT_FALSE(far->isRenaming) << redo;
        EXPECT_TRUE(group->isExpanded) << redo;
        // Set again so that the redo round has something to reset. The other fields are not set
        // again and must merely keep their defaults.
        button->buttonState = 1;
        far->buttonState = 1;
    }
}

TEST_F(History, UndoAlsoDropsWhatChangedWithoutASnapshot)
{
    auto a = add(page(0), WidgetType::text, 10, 10);
    auto b = add(page(1), WidgetType::text, 50, 50);
    logic->selectNode(a);
    a->y = 99;
    logic->touchNode(*a);
    logic->addHistory();
    const int index = m().historyIndex();
    // A drag in progress, and a panel's change to the selected node before its snapshot.
    logic->onWidgetPanUpdate(*b, {40, 1});
    a->backgroundColor = 0xFF0000FF;
    logic->handlePreviousHistory();
    // The unsaved changes do not become an entry of their own first: undo goes exactly one entry
    // back and they are lost.
    ASSERT_EQ(m().historyIndex(), index - 1);
    EXPECT_EQ(m().history.entry(index - 1)->toJsonText(), project().toJsonText());
    // No entry ever held b's drag, and the undone step concerned only a, yet b has to return to 50
    // as well.
    EXPECT_EQ(logic->findWidgetNodeWithId(b->id)->x, 50);
    EXPECT_EQ(logic->findWidgetNodeWithId(a->id)->y, 10);
}

TEST_F(History, ViewStateFoldsIntoThePresentEntryAndComesBackWithUndoAndRedo)
{
    auto a = add(page(0), WidgetType::text, 10, 10);
    auto b = add(page(0), WidgetType::text, 100, 10);
    logic->selectNode(a);
    // Only the selection differs from the present entry, so it is folded in. The undo further down
    // finds a selected because of this.
    EXPECT_NE(logic->addHistory(), edit::ProjectHistory::PushResult::added);
    a->x = 20;
    logic->touchNode(*a);
    EXPECT_EQ(logic->addHistory(), edit::ProjectHistory::PushResult::added);
    const int size = m().historySize();
    logic->treeRowPress(b->id, false); // a selection alone: no entry of its own
    EXPECT_EQ(m().historySize(), size);
    // Pressing the row has already brought the new selection into the present entry, so nothing is
    // left to record.
    EXPECT_EQ(logic->addHistory(), edit::ProjectHistory::PushResult::unchanged);

    logic->handlePreviousHistory();
    EXPECT_TRUE(logic->findWidgetNodeWithId(a->id)->isSelected);
    EXPECT_FALSE(logic->findWidgetNodeWithId(b->id)->isSelected);
    // Nothing changed since the undo: the redo path stays.
    EXPECT_EQ(logic->addHistory(), edit::ProjectHistory::PushResult::unchanged);
    // A snapshot taken after an undo could cut off the entries ahead; one that finds no change
    // must leave them reachable.
    ASSERT_TRUE(m().history.canRedo());
    logic->handleNextHistory();
    EXPECT_TRUE(logic->findWidgetNodeWithId(b->id)->isSelected);
    EXPECT_EQ(logic->findWidgetNodeWithId(a->id)->x, 20);
}

TEST_F(History, TheCommandLibraryIsSharedUntilItChangesAndUndoBringsItBack)
{
    model::Device device;
    for (int i = 0; i < 300; ++i)
        device.commands.emplace_back(model::CommandInfo::Init{.commandId = QString::number(i + 1),
                                                              .commandName = QStringLiteral("Command %1").arg(i)});
    project().hostList.front().deviceList.push_back(device);
    logic->touchAll();
    logic->addHistory();
    // Measured once the library is in an entry, so the growth below comes from the ten moves
    // alone.
    const size_t before = m().history.memoryBytes();
    auto n = add(page(0), WidgetType::text, 0, 0);
    for (int i = 0; i < 10; ++i) {
        n->x = i;
        logic->touchNode(*n);
        logic->addHistory();
    }
    // Ten entries together must stay under a quarter of the earlier size; a copy of the 300
    // commands in each would go far beyond that.
    EXPECT_LT(m().history.memoryBytes() - before, before / 4) << "the command library was copied with the edits";

    // The command is removed from a clone, so the live library keeps its 300 until saveCommands
    // takes in the returned text.
    Project returned = project().clone();
    returned.hostList.front().deviceList.back().commands.pop_back();
    logic->saveCommands(returned.toJsonText());
    EXPECT_EQ(project().hostList.front().deviceList.back().commands.size(), 299u);
    logic->handlePreviousHistory();
    EXPECT_EQ(project().hostList.front().deviceList.back().commands.size(), 300u);
    expectPresentSnapshot("library back");
}
