// The logics of the colour palette, the border window and the interaction settings window, each in
// a window of its own on a window service of fakes.
#include "core/edit/interaction_rules.h"
#include "core/model/project_queries.h"
#include "core/model/window_messages.h"
#include "side_window_fixture.h"
#include "ui/pages/color_palette/color_palette_logic.h"
#include "ui/pages/edit_border/edit_border_logic.h"
#include "ui/pages/interaction/interaction_window_logic.h"

using namespace sidetest;
using model::HandleEvent;
using model::TriggerEvent;
using model::WidgetInteraction;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;
namespace msg = model::messages;

namespace {

// Collects the keys in the order they were inserted, which ordered_json keeps, so comparing the
// result with a list checks the order of a message's fields as well as their names. A null value
// has no keys and gives an empty list.
QStringList keys(const Json& j)
{
    QStringList out;
    for (auto it = j.begin(); it != j.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

} // namespace

// --- Colour palette -------------------------------------------------------------------------------

TEST_F(SideWindowFixture, PaletteConfirmSendsTheColourOnceThenTheWindowEnds)
{
    auto logic = start<ui::ColorPaletteLogic>(ui::ColorPaletteLogic::kTag);
    ASSERT_TRUE(logic->open(msg::ColorPaletteArguments{0x80123456, 77, 2}.toJson()));
    // Confirming without touching the picker sends the colour the window was opened with.
    logic->confirm();
    // The first confirm finishes the logic. The second one, the cancel and the window's ending
    // must then add nothing, which the single message counted below proves.
    logic->confirm();
    logic->cancel();
    logic->windowEnding(true);
    // Messages travel through the event queue, so none can be counted before delivered() has run
    // it. The result refers to the fixture's own list, not to a copy.
    auto& got = delivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "changeColor");
    EXPECT_EQ(keys(got[0].arguments), (QStringList{"backgroundColorValue", "nodeId", "selectColorTypeCode"}));
    // Read as 64 bits because the opacity sits in the top byte: 0x80123456 is 2148676694, more
    // than a signed 32-bit integer holds.
    EXPECT_EQ(got[0].arguments["backgroundColorValue"].get<qint64>(), 0x80123456);
    EXPECT_EQ(got[0].arguments["nodeId"], 77);
    EXPECT_EQ(got[0].arguments["selectColorTypeCode"], 2);
    EXPECT_TRUE(closed());
    EXPECT_FALSE(log.contains("1:hide")); // ended, not hidden
}

TEST_F(SideWindowFixture, PaletteCancelAndEveryOtherCloseSendNoArguments)
{
    struct Case {
        const char* what;
        std::function<void(ui::ColorPaletteLogic&)> close;
        // Whether the logic itself must ask the service to close window 1. It is false where
        // windowEnding(true) reports that the home window is closing its children already.
        bool endsWindow;
    };
    const Case cases[] = {
        {"cancel or the close button", [](ui::ColorPaletteLogic& l) { l.cancel(); }, true},
        {"a close by the platform", [](ui::ColorPaletteLogic& l) { l.windowEnding(false); }, true},
        {"the home window closing every child", [](ui::ColorPaletteLogic& l) { l.windowEnding(true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log and the messages belong to the fixture and outlive a pass. Left uncleared, the
        // "1:close" of the first case would make closed() true in the third, which expects false.
        log.clear();
        received.clear();
        // The first two cases close window 1, so each pass puts a new fake under that id.
        service.adoptWindow(1, std::make_unique<FakeWindow>(&log, 1));
        auto logic = std::make_shared<ui::ColorPaletteLogic>();
        // Each pass registers its logic under a tag of its own, "palette0" to "palette2". The
        // index comes from the address of c within the array, so c has to stay a reference.
        framework::registerLogic<ui::ColorPaletteLogic>(*window, QStringLiteral("palette%1").arg(&c - cases), logic);
        ASSERT_TRUE(logic->open(msg::ColorPaletteArguments{0xFF000000, 5, 0}.toJson()));
        // A colour is picked before the close, so the null arguments below show that closing drops
        // the choice instead of sending it.
        logic->setColor(0xFF00FF00);
        c.close(*logic);
        logic->confirm(); // too late: the window has finished
        auto& got = delivered();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, "changeColor");
        EXPECT_TRUE(got[0].arguments.is_null());
        EXPECT_EQ(closed(), c.endsWindow);
    }
}

TEST_F(SideWindowFixture, PaletteWithoutReadableArgumentsOnlyLetsTheHomeWindowGo)
{
    auto logic = start<ui::ColorPaletteLogic>(ui::ColorPaletteLogic::kTag);
    // These arguments hold a page name and the node id as a string, but no colour, so open returns
    // false.
    EXPECT_FALSE(logic->open(Json{{"pageName", "changeColorPage"}, {"nodeId", "7"}}));
    // Even after a failed open, confirm sends one message. Its null arguments carry no colour to
    // apply.
    logic->confirm();
    auto& got = delivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].arguments.is_null());
}

// --- Border window --------------------------------------------------------------------------------

TEST_F(SideWindowFixture, BorderChangesAreSentLiveAndTheCloseOnce)
{
    auto logic = start<ui::EditBorderLogic>(ui::EditBorderLogic::kTag);
    ASSERT_TRUE(logic->open(msg::EditBorderArguments{31, {true, true, true, true, 0}}.toJson()));
    using Side = ui::EditBorderLogic::Side;
    // The left side starts on, so the two toggles send false and then true: messages 0 and 1
    // below.
    logic->toggleSide(Side::left);
    logic->toggleSide(Side::left);
    logic->chooseStyle(1);
    logic->chooseStyle(1); // the style it already has: still sent
    logic->windowClose();
    logic->windowClose();
    logic->toggleSide(Side::top); // after the close nothing more goes out
    auto& got = delivered();
    // Two toggles, two style choices and one close make five. The second close and the late toggle
    // of the top side add none.
    ASSERT_EQ(got.size(), 5u);
    for (const auto& m : got)
        EXPECT_EQ(m.method, "editBorder");
    EXPECT_EQ(keys(got[0].arguments), (QStringList{"nodeId", "borderLeft", "borderRight", "borderTop", "borderBottom",
                                                   "borderStyle", "showMask"}));
    EXPECT_EQ(got[0].arguments["borderLeft"], false);
    EXPECT_EQ(got[1].arguments["borderLeft"], true);
    EXPECT_EQ(got[2].arguments["borderStyle"], 1);
    EXPECT_EQ(got[3].arguments["borderStyle"], 1);
    // The four live changes keep the mask on. Only the closing message, the fifth, turns it off,
    // and it still carries the node's id.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(got[i].arguments["showMask"], true);
    EXPECT_EQ(got[4].arguments["showMask"], false);
    EXPECT_EQ(got[4].arguments["nodeId"], 31);
    EXPECT_TRUE(closed());
}

TEST_F(SideWindowFixture, BorderClosedByAnyRoadSendsTheClosingValuesOnce)
{
    auto logic = start<ui::EditBorderLogic>(ui::EditBorderLogic::kTag);
    // The sides alternate between on and off, so closing values that came back all alike, or
    // inverted, would fail the comparison below.
    ASSERT_TRUE(logic->open(msg::EditBorderArguments{31, {true, false, true, false, 1}}.toJson()));
    // The first ending sends the closing values, here the ones the window was opened with. The two
    // calls after it find the logic finished.
    logic->windowEnding(true); // the home window closes every child
    logic->windowEnding(false);
    logic->windowClose();
    auto& got = delivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(msg::EditBorderMessage::fromJson(got[0].arguments)->sides, (msg::BorderSides{true, false, true, false, 1}));
    EXPECT_EQ(got[0].arguments["showMask"], false);
    EXPECT_FALSE(closed()); // it was ending already
}

// --- Interaction settings window -------------------------------------------------------------------

namespace {

// Builds a small project and opens the interaction logic on its JSON text. The logic works on what
// it reads from that text, so a test must finish changing the project before it calls open().
class InteractionWindow : public SideWindowFixture {
protected:
    // Two pages; the first holds the element, two containers and a text; the second a container.
    void SetUp() override
    {
        // The base comes first: it creates the window and the service that start() needs.
        SideWindowFixture::SetUp();
        // A new project already brings a first page, and a host with a device, so the lines below
        // take them from the front of their lists.
        project.emplace(QStringLiteral("p"), 800, 480, 0, QString(), QString());
        first = project->widgetNodeList.front();
        first->name = QStringLiteral("Home");
        // The logic takes the selected node as its element. The page gives up its selection here
        // so that the button, selected further down, is the only one.
        first->isSelected = false;
        second = WidgetNode::create(WidgetType::page, 800, 480, 0, 0, false, QStringLiteral("Lights"));
        project->widgetNodeList.push_back(second);
        element = child(first, WidgetType::button, "Go");
        menuA = child(first, WidgetType::container, "Menu A");
        child(first, WidgetType::text, "Caption");
        menuB = child(first, WidgetType::container, "Menu B");
        // A container on the other page. It must not be offered while the element lies on the
        // first page.
        child(second, WidgetType::container, "Elsewhere");
        element->isSelected = true;
        auto& device = project->hostList.front().deviceList.front();
        device.commands.push_back(model::CommandInfo({.commandId = "3", .commandName = "Power on", .uniqueCode = "9001"}));
        // The code "0777" starts with a zero, and the target list leaves this command out, so the
        // commands offered are 3 and 5.
        device.commands.push_back(model::CommandInfo({.commandId = "4", .commandName = "Odd", .uniqueCode = "0777"}));
        device.commands.push_back(model::CommandInfo({.commandId = "5", .commandName = "Power off", .uniqueCode = "9002"}));
    }
    // Links both ways, parentId upwards and children downwards. Children keep the order of the
    // calls, which is the order the tests expect in the target list.
    WidgetNodePtr child(const WidgetNodePtr& parent, WidgetType type, const char* name)
    {
        auto n = WidgetNode::create(type, 0, 0, 0, 0, false, QString::fromUtf8(name));
        n->parentId = parent->id;
        parent->children.push_back(n);
        return n;
    }
    // An interactionId of 0 asks for a new interaction. With keepId false the field is removed
    // altogether, to show that its absence reads the same way.
    std::shared_ptr<ui::InteractionWindowLogic> open(qint64 interactionId = 0, bool keepId = true)
    {
        auto logic = start<ui::InteractionWindowLogic>(ui::InteractionWindowLogic::kTag);
        msg::InteractionWindowArguments args{project->toJsonText(), interactionId};
        Json j = args.toJson();
        if (!keepId)
            j.erase("widgetInteractionId");
        EXPECT_TRUE(logic->open(j));
        return logic;
    }
    // The labels in list order. A list without targets is not empty here: it shows the single
    // entry "No data".
    static QStringList targets(const ui::InteractionWindowLogic& l)
    {
        QStringList out;
        for (const auto& t : l.value().targetChoices)
            out << ui::InteractionWindowLogic::targetLabel(t);
        return out;
    }
    static QString chosen(const ui::InteractionWindowLogic& l)
    {
        return l.value().target ? ui::InteractionWindowLogic::targetLabel(*l.value().target) : QString();
    }
    // Gives the list's size when h is not in it, one past the last valid index, so h must be among
    // the choices.
    static size_t indexOf(const std::vector<HandleEvent>& list, HandleEvent h)
    {
        return static_cast<size_t>(std::find(list.begin(), list.end(), h) - list.begin());
    }

    std::optional<model::Project> project;
    // These point to the nodes inside the project's tree, so a change made through them, such as a
    // selection, is in the text that open() writes.
    WidgetNodePtr first, second, element, menuA, menuB;
};

} // namespace

TEST_F(InteractionWindow, ChoicesFollowTheElementAndTheAction)
{
    auto logic = open(0, false); // a missing id reads as a new interaction
    auto& m = logic->value();
    EXPECT_EQ(m.node->id, element->id);
    // The choices depend on the kind of element: a button has click and double click, while a
    // slider has the slide alone. The first of them is preselected.
    EXPECT_EQ(m.triggerChoices, (std::vector{TriggerEvent::click, TriggerEvent::doubleClick}));
    EXPECT_EQ(*m.trigger, TriggerEvent::click);
    EXPECT_EQ(m.handleChoices.size(), 4u);
    EXPECT_EQ(*m.handle, HandleEvent::navigatorPage);
    // Never the page that holds the element.
    EXPECT_EQ(targets(*logic), QStringList{"Lights"});

    struct Case {
        HandleEvent handle;
        QStringList offered;
    };
    const Case cases[] = {
        // A command whose unique code is no plain decimal number is not offered.
        {HandleEvent::triggerCommand, {"3-Power on", "5-Power off"}},
        // Only the containers among the focus page's own widgets.
        {HandleEvent::showContainer, {"Menu A", "Menu B"}},
        {HandleEvent::hideContainer, {"Menu A", "Menu B"}},
        {HandleEvent::navigatorPage, {"Lights"}},
    };
    for (const auto& c : cases) {
        // Choosing an action rebuilds the target list. In this order the first entry ends up
        // chosen each time: from "Lights" to "3-Power on", then "Menu A", which hiding offers as
        // well, and back to "Lights".
        logic->chooseHandle(indexOf(m.handleChoices, c.handle));
        EXPECT_EQ(targets(*logic), c.offered) << model::handleEventCode(c.handle);
        EXPECT_EQ(chosen(*logic), c.offered.front());
    }

    // A choice stays while the new list holds it; switching the action resets it.
    logic->chooseHandle(indexOf(m.handleChoices, HandleEvent::showContainer));
    logic->chooseTarget(1);
    EXPECT_EQ(chosen(*logic), "Menu B");
    // Hiding offers the same containers as showing, so "Menu B" is still in the list and stays
    // chosen.
    logic->chooseHandle(indexOf(m.handleChoices, HandleEvent::hideContainer));
    EXPECT_EQ(chosen(*logic), "Menu B");
    // Index 1 is the double click. A new trigger leaves the target alone, and the trigger itself
    // outlasts the changes of action below, as the confirmed message shows.
    logic->chooseTrigger(1);
    EXPECT_EQ(chosen(*logic), "Menu B");
    logic->chooseHandle(indexOf(m.handleChoices, HandleEvent::triggerCommand));
    logic->chooseTarget(1);
    EXPECT_EQ(chosen(*logic), "5-Power off");
    logic->chooseHandle(indexOf(m.handleChoices, HandleEvent::navigatorPage));
    EXPECT_EQ(chosen(*logic), "Lights");
    // The earlier choice of "5-Power off" is not remembered: "Lights" is no command, so the list
    // falls back to its first entry.
    logic->chooseHandle(indexOf(m.handleChoices, HandleEvent::triggerCommand));
    EXPECT_EQ(chosen(*logic), "3-Power on");

    // A command target travels as its unique code read as an integer.
    logic->confirm();
    auto& got = delivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "addInteraction");
    EXPECT_EQ(keys(got[0].arguments), (QStringList{"nodeId", "interaction"}));
    EXPECT_EQ(got[0].arguments["nodeId"], element->id);
    // The interaction travels as JSON text inside the JSON message, so it is taken out as a string
    // first and then parsed.
    auto action = msg::readInteractionAction(QString::fromStdString(got[0].arguments["interaction"].get<std::string>()));
    ASSERT_TRUE(action);
    EXPECT_EQ(*(*action)->triggerEventType, TriggerEvent::doubleClick);
    EXPECT_EQ(*(*action)->handleEventType, HandleEvent::triggerCommand);
    // This is the unique code "9001" as a number, not the command's id, which is "3".
    EXPECT_EQ((*action)->widgetId, 9001);
    EXPECT_TRUE(closed());
}

TEST_F(InteractionWindow, ASliderOffersTheSlideAloneAndAnEmptyListConfirmsAsCancel)
{
    element->isSelected = false;
    auto slider = child(second, WidgetType::slider, "Volume");
    slider->isSelected = true;
    // Only the slider's own page is left, and that page is never a target, so navigation has
    // nothing to offer.
    project->widgetNodeList = {second}; // a one-page project
    for (auto& device : project->hostList.front().deviceList)
        device.commands.clear();
    auto logic = open();
    auto& m = logic->value();
    EXPECT_EQ(m.triggerChoices, std::vector{TriggerEvent::slide});
    EXPECT_EQ(targets(*logic), QStringList{"No data"});
    logic->chooseHandle(indexOf(m.handleChoices, HandleEvent::triggerCommand));
    EXPECT_EQ(targets(*logic), QStringList{"No data"}); // a project without commands
    logic->chooseHandle(indexOf(m.handleChoices, HandleEvent::showContainer));
    // The same container that the button was not offered is offered here, because the slider lies
    // on its page.
    EXPECT_EQ(targets(*logic), QStringList{"Elsewhere"});
    // Back to the action whose one entry is "No data", so that confirm has no real target and
    // sends null arguments, as a cancel does.
    logic->chooseHandle(indexOf(m.handleChoices, HandleEvent::navigatorPage));
    logic->confirm();
    auto& got = delivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].arguments.is_null());
}

TEST_F(InteractionWindow, AnEditedActionIsPreselectedAndKeepsItsId)
{
    // A group holds a trigger and no action of its own. The actions are its children, and each
    // repeats the group's trigger.
    auto group = WidgetInteraction::create(TriggerEvent::click);
    // The third value is the target: a command's unique code here, the id of a node for containers
    // and pages.
    auto command = WidgetInteraction::create(TriggerEvent::click, HandleEvent::triggerCommand, 9002);
    auto container = WidgetInteraction::create(TriggerEvent::click, HandleEvent::hideContainer, menuB->id);
    // No container is meant to have this id. The action still opens as an edit, with the first
    // container, "Menu A", standing in for the lost target.
    auto gone = WidgetInteraction::create(TriggerEvent::click, HandleEvent::showContainer, 123456);
    group->children = {command, container, gone};
    auto doubleGroup = WidgetInteraction::create(TriggerEvent::doubleClick);
    auto page = WidgetInteraction::create(TriggerEvent::doubleClick, HandleEvent::navigatorPage, second->id);
    doubleGroup->children = {page};
    element->interactionList = {group, doubleGroup};

    struct Case {
        qint64 id;
        TriggerEvent trigger;
        HandleEvent handle;
        QString target;
        // Whether the id led to an action to edit. A group's id and an unknown one open the window
        // as for a new interaction.
        bool edited;
    };
    const Case cases[] = {
        {command->id, TriggerEvent::click, HandleEvent::triggerCommand, "5-Power off", true},
        {container->id, TriggerEvent::click, HandleEvent::hideContainer, "Menu B", true},
        {gone->id, TriggerEvent::click, HandleEvent::showContainer, "Menu A", true}, // its target went
        {page->id, TriggerEvent::doubleClick, HandleEvent::navigatorPage, "Lights", true},
        {group->id, TriggerEvent::click, HandleEvent::navigatorPage, "Lights", false}, // a group: as new
        {424242, TriggerEvent::click, HandleEvent::navigatorPage, "Lights", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto logic = open(c.id);
        const auto& m = logic->value();
        EXPECT_EQ(m.edited != nullptr, c.edited);
        EXPECT_EQ(*m.trigger, c.trigger);
        EXPECT_EQ(*m.handle, c.handle);
        EXPECT_EQ(chosen(*logic), c.target);
        // open() registers under the same tag each time, so the old logic leaves the registry
        // before the next pass, or the open after the loop, puts in a new one.
        window->registry().remove<ui::InteractionWindowLogic>(ui::InteractionWindowLogic::kTag, logic);
    }

    // Confirming an edit whose trigger changed keeps the id; the receiver moves it.
    auto logic = open(container->id);
    logic->chooseTrigger(1);
    logic->confirm();
    auto& got = delivered();
    // One message in all: opening and removing the six logics above sent nothing.
    ASSERT_EQ(got.size(), 1u);
    auto action = msg::readInteractionAction(QString::fromStdString(got[0].arguments["interaction"].get<std::string>()));
    ASSERT_TRUE(action);
    EXPECT_EQ((*action)->id, container->id);
    EXPECT_EQ(*(*action)->triggerEventType, TriggerEvent::doubleClick);
    EXPECT_EQ((*action)->widgetId, menuB->id);
}

TEST_F(InteractionWindow, CancelAndEveryOtherCloseSendNoArgumentsOnce)
{
    auto logic = open();
    // Counts as a cancel although "Lights" is preselected as a target: the arguments are null, and
    // the confirm and cancel that follow send nothing more.
    logic->windowEnding(false);
    logic->confirm();
    logic->cancel();
    auto& got = delivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "addInteraction");
    EXPECT_TRUE(got[0].arguments.is_null());
    EXPECT_TRUE(closed());
}
