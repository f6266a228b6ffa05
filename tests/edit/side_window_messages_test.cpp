// The messages of the colour palette, the border window and the interaction window, and the edits
// of the interaction list.
#include "core/edit/interaction_logic.h"
#include "core/edit/interaction_rules.h"
#include "core/model/window_messages.h"
#include "edit_fixture.h"

#include <tuple>

using namespace edittest;
using Json = nlohmann::ordered_json;
using model::HandleEvent;
using model::TriggerEvent;
using model::WidgetInteraction;
using model::WidgetInteractionPtr;
namespace msg = model::messages;

namespace {

// Each test sends a message as JSON through the logic's window message handler, then checks three
// things: the node's fields, the modified flag and the history size. An accepted edit moves the
// last two and a refused one leaves both, so a test reads the history size before it sends and
// compares afterwards.
class SideWindowMessages : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        load();
        button = add(page(), WidgetType::button, 10, 10);
        logic->selectNode(button);
        // The undo tests step back to this snapshot and then look for the button by its id, so it
        // is taken after the button has been added and selected.
        logic->addHistory();
        // Loading and adding a widget are not what is tested; with the flag cleared here, a later
        // true comes from the message the test sent.
        m().isModified = false;
    }

    void send(const QString& method, const Json& args) { logic->handleWindowMessage(method, args); }
    // The message lists the colour first, then the node, then the type code, while this helper
    // takes node, code, colour; the braces below put them in the message's order.
    void color(qint64 nodeId, qint64 code, quint32 argb)
    {
        send(msg::kChangeColor, msg::ChangeColorMessage{argb, nodeId, code}.toJson());
    }
    // A nodeId of 0 stands for the fixture's button. showMask is true for a live message sent
    // while the window is open and false for the closing one, which is the one that takes the
    // snapshot.
    void border(const msg::BorderSides& sides, bool showMask, qint64 nodeId = 0)
    {
        send(msg::kEditBorder, msg::EditBorderMessage{nodeId ? nodeId : button->id, sides, showMask}.toJson());
    }
    // Only the node's id goes into the message, so a node that was never put on a page can be
    // passed to play one that has gone.
    void interaction(const WidgetNodePtr& node, const WidgetInteraction& action)
    {
        send(msg::kAddInteraction, msg::AddInteractionMessage::of(node->id, action).toJson());
    }
    // With id 0 the action keeps the id its constructor gave it and is received as a new one.
    // Passing the id of an action already in the list makes the same message an edit of that
    // action.
    static WidgetInteraction action(TriggerEvent t, HandleEvent h, qint64 target, qint64 id = 0)
    {
        WidgetInteraction a(t, h, target);
        if (id)
            a.id = id;
        return a;
    }
    // The node's interactions as "trigger:[action ids]" per group.
    static QStringList shape(const WidgetNode& node)
    {
        // Order counts, both of the groups and of the actions inside them: click actions 101 and
        // 102 followed by a double click 201 give "1:[101,102]" and "2:[201]". Each group must
        // have its trigger set, since it is dereferenced without a check.
        QStringList out;
        for (const auto& g : node.interactionList) {
            QStringList ids;
            for (const auto& a : g->children)
                ids << QString::number(a->id);
            out << QString::number(model::triggerEventCode(*g->triggerEventType)) + ":[" + ids.join(',') + ']';
        }
        return out;
    }
    // Good for reading until a test undoes or redoes; after that the tests look the node up again
    // by id instead of reading through this pointer.
    WidgetNodePtr button;
};

} // namespace

TEST_F(SideWindowMessages, ChangeColorWritesTheFieldOfItsColourType)
{
    struct Case {
        const char* what;
        qint64 code;
        int buttonState;
        // A pointer to member, so one loop can read the same field from the node and from its
        // earlier copy.
        quint32 WidgetNode::*field; // null: nothing is written
    };
    // Several codes share a field: 0, 2 and 5 all write backgroundColor here. Code 2 is listed
    // twice because the button state picks its target: 0 gives the released background, 1 the
    // pressed one.
    const Case cases[] = {
        {"page background", 0, 0, &WidgetNode::backgroundColor},
        {"text colour", 1, 0, &WidgetNode::fontColor},
        {"button background, released", 2, 0, &WidgetNode::backgroundColor},
        {"button background, pressed", 2, 1, &WidgetNode::pressBackgroundColor},
        {"button border", 3, 0, &WidgetNode::imageBorderColor},
        {"image border", 4, 0, &WidgetNode::imageBorderColor},
        {"container background", 5, 0, &WidgetNode::backgroundColor},
        {"button text", 6, 0, &WidgetNode::fontColor},
        {"no colour type", 9, 0, nullptr},
    };
    // Raised before each send, so the first case sends 0x80102031 and no colour is used twice. A
    // repeated colour could match what an earlier case left in the same field, and would then
    // count as no edit.
    quint32 next = 0x80102030;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        button->buttonState = c.buttonState;
        // A copy by value, taken after buttonState is set, so the fields the case should leave
        // alone can be compared with what they held.
        const WidgetNode before = *button;
        const int history = m().historySize();
        m().isModified = false;
        color(button->id, c.code, ++next);
        quint32 WidgetNode::*fields[] = {&WidgetNode::backgroundColor, &WidgetNode::fontColor,
                                         &WidgetNode::imageBorderColor, &WidgetNode::pressBackgroundColor};
        // One field may take the new colour and the other three must keep theirs. For the code
        // without a type, c.field is null and equals none of the four, so all of them are compared
        // with the copy.
        for (auto f : fields)
            EXPECT_EQ((*button).*f, f == c.field ? next : before.*f);
        EXPECT_EQ(m().isModified, c.field != nullptr);
        EXPECT_EQ(m().historySize(), history + (c.field ? 1 : 0));
    }
}

TEST_F(SideWindowMessages, AColourThatChangesNothingOrNamesNoNodeOnlyRebuilds)
{
    // Sets the colour that the second message repeats; history and flag are read only after it, so
    // this first edit is not counted.
    color(button->id, 2, 0xFF112233);
    const int history = m().historySize();
    m().isModified = false;
    // The hex field left unchanged sends the same colour again.
    color(button->id, 2, 0xFF112233);
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), history);

    // A node that has gone: nothing is painted, not even the first page.
    const quint32 pageColour = page()->backgroundColor;
    // Code 0 writes backgroundColor, so a lookup that fell back to the first page would show up as
    // a changed page colour.
    color(987654321, 0, 0xFF00FF00);
    EXPECT_EQ(page()->backgroundColor, pageColour);
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), history);
}

// Five messages, each broken in one way: a value of the wrong kind twice, a missing key, a number
// out of range and text that does not parse. The state is checked once after all five, so a change
// by any of them fails the test.
TEST_F(SideWindowMessages, ArgumentsOfTheWrongKindOrMissingChangeNothing)
{
    const int history = m().historySize();
    const quint32 bg = button->backgroundColor;
    Json wrong = msg::ChangeColorMessage{0xFF00FF00, button->id, 2}.toJson();
    // The right digits but as a string: the id is not converted, although it would name the
    // button.
    wrong["nodeId"] = std::to_string(button->id);
    send(msg::kChangeColor, wrong);
    Json missing = msg::ChangeColorMessage{0xFF00FF00, button->id, 2}.toJson();
    // A missing code must not be read as 0, which is itself a valid colour type and would paint
    // the background.
    missing.erase("selectColorTypeCode");
    send(msg::kChangeColor, missing);
    Json tooLarge = msg::ChangeColorMessage{0xFF00FF00, button->id, 2}.toJson();
    // This needs 33 bits. Cut to 32 it would become 0xFFFFFFFF, a valid colour, so it has to be
    // refused rather than narrowed.
    tooLarge["backgroundColorValue"] = 0x1FFFFFFFFLL;
    send(msg::kChangeColor, tooLarge);
    Json border = msg::EditBorderMessage{button->id, {false, false, false, false, 1}, true}.toJson();
    // A number in place of a boolean. Taken as false it would remove the left border, which the
    // borderLeft check below would show.
    border["borderLeft"] = 0;
    send(msg::kEditBorder, border);
    // The interaction travels as JSON text inside the JSON message, so the outer message can be
    // well formed while the inner text is not.
    send(msg::kAddInteraction, Json{{"nodeId", button->id}, {"interaction", "{not json"}});
    EXPECT_EQ(button->backgroundColor, bg);
    EXPECT_TRUE(button->borderLeft);
    EXPECT_TRUE(button->interactionList.empty());
    EXPECT_EQ(m().historySize(), history);
    EXPECT_FALSE(m().isModified);
}

TEST_F(SideWindowMessages, LiveBorderEditsAndTheClosingMessageAreOneUndoStep)
{
    // The sides are left, right, top, bottom, then the style. These are the values the button
    // starts with, and undo must bring them back.
    const msg::BorderSides original{true, true, true, true, 0};
    const int history = m().historySize();
    border({false, true, true, true, 0}, true);
    EXPECT_FALSE(button->borderLeft); // shown at once
    border({false, false, true, true, 0}, true);
    border({false, false, true, true, 1}, true);
    EXPECT_EQ(m().historySize(), history);
    EXPECT_TRUE(m().isModified);
    // Repeats the values of the last live message, so nothing on the node changes here. The
    // snapshot is still due, because the live edits before it changed the node without taking one.
    border({false, false, true, true, 1}, false);
    EXPECT_EQ(m().historySize(), history + 1);

    logic->handlePreviousHistory();
    auto restored = logic->findWidgetNodeWithId(button->id);
    ASSERT_TRUE(restored);
    // The extra parentheses keep the commas inside the braces from being read by the preprocessor
    // as separate macro arguments.
    EXPECT_EQ((msg::BorderSides{restored->borderLeft, restored->borderRight, restored->borderTop,
                                restored->borderBottom, restored->borderStyle}),
              original);
}

TEST_F(SideWindowMessages, AClosingBorderMessageWithAChangeStillTakesItsSnapshot)
{
    // A live message that never arrived: the closing one brings the change and the snapshot.
    const int history = m().historySize();
    border({true, true, false, true, 0}, false);
    EXPECT_FALSE(button->borderTop);
    EXPECT_TRUE(m().isModified);
    EXPECT_EQ(m().historySize(), history + 1);
    // A live message that changes nothing (the same style chosen again) is no edit.
    m().isModified = false;
    border({true, true, false, true, 0}, true);
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), history + 1);
    // A border message for a node that has gone changes nothing.
    border({false, false, false, false, 1}, false, 55555555);
    EXPECT_EQ(m().historySize(), history + 1);
    EXPECT_EQ(page()->borderStyle, 0);
}

TEST_F(SideWindowMessages, AnEditedActionMovesToTheGroupOfItsNewTriggerAndTheEmptyGroupGoes)
{
    auto other = add(page(), WidgetType::container, 0, 200);
    auto a = action(TriggerEvent::click, HandleEvent::navigatorPage, page()->id);
    interaction(button, a);
    ASSERT_EQ(shape(*button), QStringList{"1:[" + QString::number(a.id) + "]"});
    const qint64 clickGroup = button->interactionList.front()->id;
    // A group has an id of its own, so a delete or a selection can name the group or the action
    // without mixing them up.
    EXPECT_NE(clickGroup, a.id);

    // Edited in place: same trigger, a new target keeps its place.
    auto b = action(TriggerEvent::click, HandleEvent::showContainer, other->id);
    interaction(button, b);
    // Carries a's id with the same trigger, so a is replaced where it stands and b stays second;
    // removing and appending it would give b, a.
    interaction(button, action(TriggerEvent::click, HandleEvent::hideContainer, other->id, a.id));
    EXPECT_EQ(shape(*button), QStringList{"1:[" + QString::number(a.id) + "," + QString::number(b.id) + "]"});
    EXPECT_EQ(*button->interactionList.front()->children.front()->handleEventType, HandleEvent::hideContainer);

    // Click -> double click: the action moves; the click group keeps b.
    interaction(button, action(TriggerEvent::doubleClick, HandleEvent::hideContainer, other->id, a.id));
    EXPECT_EQ(shape(*button), (QStringList{"1:[" + QString::number(b.id) + "]", "2:[" + QString::number(a.id) + "]"}));
    // And b follows: the click group is left empty and goes.
    const int history = m().historySize();
    // b is appended after a in the double click group. Leaving one group, dropping it and joining
    // the other is a single edit with one snapshot.
    interaction(button, action(TriggerEvent::doubleClick, HandleEvent::showContainer, other->id, b.id));
    EXPECT_EQ(shape(*button), QStringList{"2:[" + QString::number(a.id) + "," + QString::number(b.id) + "]"});
    EXPECT_EQ(m().historySize(), history + 1);
    EXPECT_TRUE(m().isModified);
}

// The limit of one applies to new actions; a message with the id of the action already there
// replaces it. Slide has trigger code 0, hence the "0:[...]" shapes.
TEST_F(SideWindowMessages, ASliderTakesOneActionAndForeignCodesAreRefusedBeforeAnythingMoves)
{
    auto slider = add(page(), WidgetType::slider, 0, 100);
    auto first = action(TriggerEvent::slide, HandleEvent::triggerCommand, 42);
    interaction(slider, first);
    ASSERT_EQ(shape(*slider).size(), 1);
    const int history = m().historySize();

    // No id is passed, so this counts as a second action: a toast is shown, and neither the list
    // nor the history changes.
    interaction(slider, action(TriggerEvent::slide, HandleEvent::triggerCommand, 43));
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("edit_project_slider_one_action"));
    EXPECT_EQ(shape(*slider), QStringList{"0:[" + QString::number(first.id) + "]"});
    EXPECT_EQ(m().historySize(), history);

    // Editing its one action is accepted.
    interaction(slider, action(TriggerEvent::slide, HandleEvent::triggerCommand, 44, first.id));
    EXPECT_EQ(slider->interactionList.front()->children.front()->widgetId, 44);
    EXPECT_EQ(ui.toasts.size(), 1);

    // A trigger or action code outside its table is refused before the old action is removed.
    for (auto [trigger, handle] : {std::pair{5, 1}, std::pair{1, 7}, std::pair{-1, 0}}) {
        Json record = first.toJson();
        record["triggerEventType"] = trigger;
        record["handleEventType"] = handle;
        send(msg::kAddInteraction, Json{{"nodeId", slider->id}, {"interaction", model::json::str(model::json::dump(record))}});
        // The record has the id of the existing action. If that were removed before the codes were
        // checked, the slider would be left with an empty list here.
        EXPECT_EQ(shape(*slider), QStringList{"0:[" + QString::number(first.id) + "]"});
    }
    // An interaction for a node that has gone changes nothing.
    interaction(WidgetNode::create(WidgetType::button), action(TriggerEvent::click, HandleEvent::navigatorPage, 1));
    // The one step is the accepted edit to target 44; the three refused records and the unknown
    // node added none.
    EXPECT_EQ(m().historySize(), history + 1);
}

// A slide action on a command of several values limits the slider when the action is saved, not
// when its panel is first shown; a command window that changes the values moves the range along.
TEST_F(SideWindowMessages, ASlideActionOnACommandOfSeveralValuesLimitsTheSliderAtOnce)
{
    auto slider = add(page(), WidgetType::slider, 0, 100);
    slider->sliderDefaultValue = 45;
    model::CommandInfo cmd;
    cmd.commandId = QStringLiteral("2");
    cmd.protocolContent = QStringLiteral("a,b,c,d,e");
    cmd.uniqueCode = QStringLiteral("777");
    // The action's target is compared with uniqueCode, so 777 below finds this command, while its
    // commandId is "2".
    project().hostList.front().deviceList.front().commands.push_back(cmd);
    // The default value was written straight to the node, so the node is touched before the
    // snapshot; the undo below expects 45 back.
    logic->touchNode(*slider);
    logic->addHistory();
    const int history = m().historySize();
    auto range = [&] {
        auto n = logic->findWidgetNodeWithId(slider->id);
        return std::tuple{n->sliderMinValue, n->sliderMaxValue, n->sliderDefaultValue};
    };

    interaction(slider, action(TriggerEvent::slide, HandleEvent::triggerCommand, 777));
    // Five values are numbered 0 to 4, so the maximum is 4, and the default of 45 comes down to
    // it.
    EXPECT_EQ(range(), std::tuple(0, 4, 4));
    EXPECT_EQ(m().historySize(), history + 1);
    // The action's one snapshot holds the range.
    logic->handlePreviousHistory();
    // A single undo takes back the action and the range together; a range set after the snapshot
    // would not be covered by this step.
    EXPECT_EQ(range(), std::tuple(0, 100, 45));
    logic->handleNextHistory();
    EXPECT_EQ(range(), std::tuple(0, 4, 4));

    // The command window hands the command back with three values: the slider takes them.
    auto returned = Project::fromJsonText(project().toJsonText());
    ASSERT_TRUE(returned);
    returned->hostList.front().deviceList.front().commands.back().protocolContent = QStringLiteral("a,b,c");
    logic->saveCommands(returned->toJsonText());
    // Three values give 0 to 2, and the default of 4 is lowered to 2.
    EXPECT_EQ(range(), std::tuple(0, 2, 2));
    // With one value the command gives no range: the slider keeps the one it has.
    returned = Project::fromJsonText(project().toJsonText());
    returned->hostList.front().deviceList.front().commands.back().protocolContent = QStringLiteral("a");
    logic->saveCommands(returned->toJsonText());
    EXPECT_EQ(range(), std::tuple(0, 2, 2));
}

TEST_F(SideWindowMessages, ASavedActionIsSelectedWhenTheListIsShown)
{
    auto a = action(TriggerEvent::click, HandleEvent::navigatorPage, page()->id);
    interaction(button, a);
    EXPECT_FALSE(button->interactionList.front()->children.front()->isSelected); // no list on screen

    // Registering this logic stands for the list being on screen; that is what makes the next
    // saved action the selected one.
    auto panel = framework::registerLogic<edit::InteractionLogic>(*context, edit::InteractionLogic::kTag,
                                                                 std::make_shared<edit::InteractionLogic>(logic.get()));
    auto b = action(TriggerEvent::click, HandleEvent::navigatorPage, page()->id);
    interaction(button, b);
    const auto& actions = button->interactionList.front()->children;
    EXPECT_FALSE(actions[0]->isSelected);
    EXPECT_TRUE(actions[1]->isSelected);
    EXPECT_FALSE(button->interactionList.front()->isSelected);
    // The panel was built on a plain pointer to the fixture's logic, so it is taken out of the
    // registry before the test ends.
    context->registry().remove<edit::InteractionLogic>(edit::InteractionLogic::kTag, panel);
}

namespace {
// Starts from two groups with fixed action ids, 101 to 103 under click and 201 under double click,
// so the expected shapes can be written out. The base set-up must run first, since it creates the
// button.
class InteractionList : public SideWindowMessages {
protected:
    void SetUp() override
    {
        SideWindowMessages::SetUp();
        // click: c1, c2, c3; double click: d1.
        for (qint64 id : {101, 102, 103})
            interaction(button, action(TriggerEvent::click, HandleEvent::navigatorPage, page()->id, id));
        interaction(button, action(TriggerEvent::doubleClick, HandleEvent::navigatorPage, page()->id, 201));
        m().isModified = false;
    }

public:
    // Group ids are given at run time and have to be looked up by position. It is public because
    // the lambdas in the case table call it through an InteractionList reference, which protected
    // access would not allow.
    qint64 group(size_t i) const { return button->interactionList.at(i)->id; }
};
} // namespace

TEST_F(InteractionList, DeletingRemovesTheItemAndPrunesEmptyGroups)
{
    struct Case {
        const char* what;
        // A function rather than a number, as the id of a group is known only once the case runs.
        std::function<qint64(InteractionList&)> id;
        QStringList after;
        bool edit;
    };
    const std::vector<Case> cases = {
        {"an action", [](InteractionList&) { return 102; }, {"1:[101,103]", "2:[201]"}, true},
        {"the last action of its group", [](InteractionList&) { return 201; }, {"1:[101,102,103]"}, true},
        {"a group with its actions", [](InteractionList& t) { return t.group(0); }, {"2:[201]"}, true},
        {"nothing with that id", [](InteractionList&) { return 999; }, {"1:[101,102,103]", "2:[201]"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies the vector but shares the group objects, so deleting 102 would also change the
        // saved list. The case therefore works on clones, and the originals are put back at its
        // end.
        const auto saved = button->interactionList;
        std::vector<WidgetInteractionPtr> copy;
        for (const auto& g : saved)
            copy.push_back(g->clone());
        button->interactionList = copy;
        const int history = m().historySize();
        m().isModified = false;
        logic->deleteInteraction(button->id, c.id(*this));
        EXPECT_EQ(shape(*button), c.after);
        EXPECT_EQ(m().isModified, c.edit);
        EXPECT_EQ(m().historySize(), history + (c.edit ? 1 : 0));
        button->interactionList = saved;
    }
}

TEST_F(InteractionList, MovingAnActionWithinItsGroup)
{
    // Gives the list that holds the action, which is what the move rules need to tell first from
    // last. For a group's id it gives null.
    auto* actions = logic->interactionActionsOf(button->id, 101);
    ASSERT_TRUE(actions);
    EXPECT_FALSE(edit::interactions::canMoveUp(101, *actions));
    EXPECT_TRUE(edit::interactions::canMoveDown(101, *actions));
    EXPECT_TRUE(edit::interactions::canMoveUp(103, *actions));
    EXPECT_FALSE(edit::interactions::canMoveDown(103, *actions));
    EXPECT_FALSE(logic->interactionActionsOf(button->id, group(0))); // a group has no Move

    const int history = m().historySize();
    // Moves past either end do nothing: no change of order, no modified flag and no snapshot.
    logic->moveUpInteraction(button->id, 101); // already first
    logic->moveDownInteraction(button->id, 201); // alone in its group
    EXPECT_EQ(shape(*button), (QStringList{"1:[101,102,103]", "2:[201]"}));
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), history);

    logic->moveDownInteraction(button->id, 101);
    EXPECT_EQ(shape(*button), (QStringList{"1:[102,101,103]", "2:[201]"}));
    EXPECT_TRUE(m().isModified);
    EXPECT_EQ(m().historySize(), history + 1);
    // Swaps with the neighbour above: 102, 101, 103 becomes 102, 103, 101. This is the step that
    // the undo below takes back.
    logic->moveUpInteraction(button->id, 103);
    EXPECT_EQ(shape(*button), (QStringList{"1:[102,103,101]", "2:[201]"}));

    // Undo brings the order back, every group expanded and nothing selected.
    logic->selectWidgetInteraction(button->id, 103);
    logic->handlePreviousHistory();
    auto restored = logic->findWidgetNodeWithId(button->id);
    EXPECT_EQ(shape(*restored), (QStringList{"1:[102,101,103]", "2:[201]"}));
    for (const auto& g : restored->interactionList) {
        EXPECT_TRUE(g->isExpanded);
        for (const auto& a : g->children)
            EXPECT_FALSE(a->isSelected);
    }
}

TEST_F(InteractionList, SelectingMarksOneRecordAndIsNoEdit)
{
    const int history = m().historySize();
    // Selecting a group marks the group record alone, not its actions; selecting an action next
    // clears that mark, as one record is marked at a time.
    logic->selectWidgetInteraction(button->id, group(1));
    EXPECT_TRUE(button->interactionList[1]->isSelected);
    EXPECT_FALSE(button->interactionList[1]->children[0]->isSelected);
    logic->selectWidgetInteraction(button->id, 102);
    EXPECT_FALSE(button->interactionList[1]->isSelected);
    EXPECT_TRUE(button->interactionList[0]->children[1]->isSelected);
    // Folding a group, like selecting, is a matter of display: it changes the record but neither
    // sets the modified flag nor takes a snapshot.
    logic->setInteractionExpanded(button->id, group(0), false);
    EXPECT_FALSE(button->interactionList[0]->isExpanded);
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), history);
}

TEST_F(InteractionList, TargetsShowTheirNamesAndNothingWhenTheyHaveGone)
{
    namespace ix = edit::interactions;
    auto& host = project().hostList.front();
    ASSERT_FALSE(host.deviceList.empty());
    model::CommandInfo power({.commandId = QStringLiteral("3"), .commandName = QStringLiteral("Power on"),
                              .uniqueCode = QStringLiteral("7001")});
    host.deviceList.front().commands.push_back(power);
    auto container = add(page(), WidgetType::container, 0, 0);
    container->name = QStringLiteral("Menu");

    const auto show = [&](HandleEvent h, qint64 target) {
        return ix::targetText(project(), action(TriggerEvent::click, h, target));
    };
    // The text is a space, the commandId, a dash and the name, while the command itself is found
    // by its uniqueCode, 7001.
    EXPECT_EQ(show(HandleEvent::triggerCommand, 7001), QStringLiteral(" 3-Power on"));
    EXPECT_EQ(show(HandleEvent::showContainer, container->id), QStringLiteral(" Menu"));
    EXPECT_EQ(show(HandleEvent::navigatorPage, page()->id), QStringLiteral(" ") + page()->name);
    EXPECT_EQ(show(HandleEvent::triggerCommand, 7002), QString());
    EXPECT_EQ(show(HandleEvent::hideContainer, 123456789), QString()); // not the first page's name
    // An interaction with a trigger but no action has no target to name, so the text is empty.
    EXPECT_EQ(ix::targetText(project(), WidgetInteraction(TriggerEvent::click)), QString());
    // Without an action the label comes from the trigger, and the number in the key is one above
    // the code: double click is 2 and gives 3. Once an action is set, as in the next check, the
    // label names the action instead.
    EXPECT_EQ(ix::labelKey(WidgetInteraction(TriggerEvent::doubleClick)), QStringLiteral("edit_project_page_interaction_trigger_3"));
    EXPECT_EQ(ix::labelKey(action(TriggerEvent::click, HandleEvent::showContainer, 1)),
              QStringLiteral("edit_project_page_interaction_handle_3"));
}
